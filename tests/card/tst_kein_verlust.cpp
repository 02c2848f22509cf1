#include "CardFixture.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QSemaphore>
#include <QThread>
#include <atomic>

// No lost edits: two users on one member, a save that fails half-way, a
// remark that cannot be stored. Every save of the card is one transaction over
// the version of the member it loaded.
class KeinVerlustTest : public QObject
{
    Q_OBJECT

    CardFixture fx{QStringLiteral("hv_card_lost")};
    // The second user: a data module with a connection of its own.
    std::unique_ptr<Tdm_main> dmB;

    const QString kAnderer = QStringLiteral(
        "Die Daten dieses Mitglieds wurden inzwischen von einem anderen Benutzer geändert. Es "
        "wurde nichts gespeichert, Ihre Eingaben bleiben auf der Karteikarte. Schließen Sie die "
        "Karteikarte und öffnen Sie das Mitglied neu, um die Daten des anderen Benutzers zu "
        "sehen.");
    // What every failed write of a card's save adds: the save is one transaction.
    const QString kNichts =
        QStringLiteral(" Es wurde nichts gespeichert, Ihre Eingaben bleiben auf der Karteikarte.");

    // Runs f as the second user.
    template <typename F> void asB(F f)
    {
        Tdm_main *own = dm_main;
        dm_main = dmB.get();
        f();
        dm_main = own;
    }

    int member()
    {
        const int p = fx.person(QStringLiteral("Alt"), QStringLiteral("Anna"));
        fx.exec(QStringLiteral("insert into telefon (PERSON_FK, NUMMER_FK, NUMMER) values "
                               "(%1, 1, '111');"
                               "insert into ehrung (PERSON_FK, JAHR, WARUM, WAS) values "
                               "(%1, 1990, 'treu', 'Nadel'), (%1, 2000, 'lang', 'Urkunde');"
                               "insert into ordnung (PERSON_FK, STIMME_FK) values (%1, 1);")
                    .arg(p));
        return p;
    }

    // Everything stored of a member, for "nothing changed" checks.
    QStringList stored(int p) const
    {
        QStringList out;
        out << fx.value(QStringLiteral("select concat_ws('|', NAME, VORNAME, EINTRITSJAHR, "
                                       "coalesce(BEMERKUNG, '-')) from person where PERSON_PK = %1")
                            .arg(p));
        out << fx.rows(QStringLiteral("telefon"), QStringLiteral("TELEFON_PK, NUMMER_FK, NUMMER"),
                       p);
        out << fx.rows(QStringLiteral("ehrung"), QStringLiteral("EHRUNG_PK, JAHR, WARUM, WAS"), p);
        out << fx.rows(QStringLiteral("ordnung"), QStringLiteral("STIMME_FK"), p);
        return out;
    }

    // Focus needs an active window.
    void focus(QWidget *w)
    {
        fx.area->show();
        fx.area->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fx.area.get()));
        w->setFocus();
        QTRY_VERIFY(w->hasFocus());
    }

    static void show(Tf_child_form *c, int tab)
    {
        c->geaendert = false;
        c->Page_Child->setCurrentIndex(tab);
    }

    // The edits of one user on one tab; the first user changes stored values,
    // the second only adds rows.
    static void edit(Tf_child_form *c, int tab, bool first)
    {
        show(c, tab);
        if (tab == 0 && first) {
            c->edt_name->setText(QStringLiteral("Neuname"));
            c->edt_nummer[0]->setText(QStringLiteral("999"));
        } else if (tab == 0) {
            c->act_plusExecute();
            c->cob_nummer.last()->setCurrentIndex(1);
            c->edt_nummer.last()->setText(QStringLiteral("222"));
        } else if (first) {
            c->sgr_ehre->setCell(2, 0, QStringLiteral("Gold"));
        } else {
            c->act_plusExecute();
            c->sgr_ehre->setCell(0, 2, QStringLiteral("2010"));
            c->sgr_ehre->setCell(1, 2, QStringLiteral("neu"));
        }
        c->geaendert = true;
    }

    static QStringList shown(Tf_child_form *c, int tab)
    {
        return tab == 0 ? QStringList{c->edt_name->text()} + phoneRows(c) : gridRows(c->sgr_ehre);
    }

    // Holds a lock on the member's category rows from a connection of its own
    // and kills the connection that waits for it: the server goes away in the
    // middle of a save, between two of its statements.
    class Killer : public QThread
    {
    public:
        Killer(QString database, int person) : m_database(std::move(database)), m_person(person) {}
        QSemaphore locked;
        std::atomic<bool> killed{false};

    protected:
        void run() override
        {
            const QString name = QStringLiteral("killer");
            {
                QSqlDatabase db = testdb::openAdminConnection(name, m_database);
                if (db.isOpen()) {
                    QSqlQuery q(db);
                    q.exec(QStringLiteral("set autocommit = 0"));
                    q.exec(QStringLiteral("select * from ordnung where PERSON_FK = %1 for update")
                               .arg(m_person));
                    locked.release();
                    for (int i = 0; i < 400 && !killed; ++i) {
                        // Only the card's delete in this test's database: other
                        // test programs delete from their own ordnung meanwhile.
                        q.exec(QStringLiteral("select id from information_schema.processlist "
                                              "where info like 'delete from ordnung%' "
                                              "and db = database()"));
                        if (q.next()) {
                            QSqlQuery(db).exec(
                                QStringLiteral("kill %1").arg(q.value(0).toLongLong()));
                            killed = true;
                        } else {
                            msleep(50);
                        }
                    }
                    QSqlQuery(db).exec(QStringLiteral("rollback"));
                    db.close();
                } else {
                    locked.release();
                }
            }
            QSqlDatabase::removeDatabase(name);
        }

    private:
        QString m_database;
        int m_person;
    };

private slots:
    void initTestCase() { fx.create(); }

    void init()
    {
        fx.start();
        dmB = std::make_unique<Tdm_main>(nullptr, QStringLiteral("my_mtg_b"));
        asB([this] {
            Tdb_zugriff db;
            QCOMPARE(logInAs(db, QStringLiteral("SCHREIBEN"), fx.database()), 0);
        });
    }

    void cleanup()
    {
        fx.stop();
        dmB.reset();
    }

    void secondSaveOfOneMemberIsRefused_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("aFirst");
        QTest::newRow("fields and phones, A first") << 0 << true;
        QTest::newRow("fields and phones, B first") << 0 << false;
        QTest::newRow("honour rows, A first") << 2 << true;
        QTest::newRow("honour rows, B first") << 2 << false;
    }

    // Both cards load the member; the first save goes through, the second
    // stops with a message, writes nothing and keeps its edits on screen.
    void secondSaveOfOneMemberIsRefused()
    {
        QFETCH(int, tab);
        QFETCH(bool, aFirst);
        const int p = member();
        Tf_child_form *a = fx.card(p);
        Tf_child_form *b = nullptr;
        asB([&] { b = fx.card(p); });
        Tf_child_form *first = aFirst ? a : b;
        Tf_child_form *second = aFirst ? b : a;
        auto run = [&](Tf_child_form *c, auto f) {
            if (c == b)
                asB(f);
            else
                f();
        };

        run(first, [&] {
            edit(first, tab, true);
            QVERIFY(first->speichern(tab));
        });
        QVERIFY2(fx.boxes->messages.isEmpty(), qPrintable(fx.boxes->texts().join('|')));
        const QStringList afterFirst = stored(p);
        QVERIFY(afterFirst.join(';').contains(tab == 0 ? "Neuname" : "Gold"));

        run(second, [&] {
            edit(second, tab, false);
            const QStringList typed = shown(second, tab);
            QVERIFY(!second->speichern(tab));
            QCOMPARE(shown(second, tab), typed);
        });
        QCOMPARE(fx.boxes->texts(), QStringList{kAnderer});
        QCOMPARE(fx.boxes->messages[0].type, kit::ui::MsgType::Warning);
        QVERIFY(second->geaendert);
        QCOMPARE(stored(p), afterFirst);
        QVERIFY(!dm_main->my_mtg.inTransaction());
        QVERIFY(!dmB->my_mtg.inTransaction());

        // Opened again, the card shows the first user's values and saves.
        run(second, [&] {
            Tf_child_form *again = fx.card(p);
            QCOMPARE(shown(again, tab), shown(first, tab));
            edit(again, tab, false);
            QVERIFY(again->speichern(tab));
        });
        QVERIFY(stored(p).join(';').contains(tab == 0 ? "|222" : "2010|neu"));
        QVERIFY(stored(p).join(';').contains(tab == 0 ? "Neuname" : "Gold"));
    }

    // One card saving twice, and deleting a phone row in between, never
    // stands in its own way.
    void ownSavesFollowEachOther()
    {
        const int p = member();
        Tf_child_form *c = fx.card(p);
        edit(c, 0, true);
        QVERIFY(c->speichern(0));
        edit(c, 2, true);
        QVERIFY(c->speichern(2));
        show(c, 0);
        focus(c->edt_nummer[0]);
        c->act_minusExecute();
        QVERIFY2(fx.boxes->messages.isEmpty(), qPrintable(fx.boxes->texts().join('|')));
        QCOMPARE(fx.rows(QStringLiteral("telefon"), QStringLiteral("NUMMER"), p), QStringList());
        c->edt_name->setText(QStringLiteral("Dritter"));
        QVERIFY(c->speichern(1));
        QCOMPARE(fx.value(QStringLiteral("select NAME from person where PERSON_PK = %1").arg(p)),
                 QStringLiteral("Dritter"));
    }

    // A phone row removed on a card whose member another user saved since
    // stays, in the database and on the card.
    void removedPhoneOfAChangedMemberStays()
    {
        const int p = member();
        Tf_child_form *c = fx.card(p);
        fx.exec(QStringLiteral("update person set NAME = 'Anders', VERSION = VERSION + 1 "
                               "where PERSON_PK = %1")
                    .arg(p));
        show(c, 0);
        focus(c->edt_nummer[0]);
        c->act_minusExecute();
        QCOMPARE(fx.boxes->texts(), QStringList{kAnderer});
        QCOMPARE(c->anz_telefon, 1);
        QCOMPARE(fx.rows(QStringLiteral("telefon"), QStringLiteral("NUMMER"), p),
                 QStringList{"111"});
    }

    // The server goes away between two statements of a save: nothing of it is
    // stored, the card keeps every edit, and the box carries the write's own
    // error rather than the failed rollback's.
    void serverGoneHalfWay()
    {
        const int p = member();
        const QStringList before = stored(p);
        Tf_child_form *c = fx.card(p);
        show(c, 0);
        c->edt_name->setText(QStringLiteral("Halb"));
        c->edt_nummer[0]->setText(QStringLiteral("555"));
        c->act_plusExecute();
        c->cob_nummer.last()->setCurrentIndex(0);
        c->edt_nummer.last()->setText(QStringLiteral("666"));
        c->geaendert = true;
        const QStringList typed = shown(c, 0);
        const QString title = c->windowTitle();

        Killer killer(fx.database(), p);
        killer.start();
        killer.locked.acquire();
        bool ok = true;
        try {
            ok = c->speichern(0);
        } catch (...) {
            killer.wait();
            QFAIL("an exception left the save");
        }
        killer.wait();
        QVERIFY(killer.killed);
        QVERIFY(!ok);
        QCOMPARE(fx.boxes->messages.size(), 1);
        // The box says that nothing of the save was stored, not only which
        // write met the lost connection.
        QVERIFY2(
            fx.boxes->texts()[0].endsWith(
                QStringLiteral(" Der Person können keine Kategorien zugewisen werden.") + kNichts),
            qPrintable(fx.boxes->texts()[0]));
        QCOMPARE(stored(p), before);
        QCOMPARE(shown(c, 0), typed);
        QVERIFY(c->geaendert);
        // The title still names the member as stored.
        QCOMPARE(c->windowTitle(), title);
    }

    // A grid row the server refuses, last of the save: the rows before it
    // are not written either, and the grid keeps what was typed. The card
    // itself refuses a year the column cannot hold, so a check of the table
    // refuses this one.
    void badLastGridRowWritesNothing()
    {
        const int p = member();
        const QStringList before = stored(p);
        fx.exec(
            QStringLiteral("alter table ehrung add constraint ck_test_jahr check (JAHR <> 1999)"));
        struct Drop
        {
            CardFixture &fx;
            ~Drop()
            {
                fx.exec(
                    QStringLiteral("alter table ehrung drop constraint if exists ck_test_jahr"));
            }
        } drop{fx};
        Tf_child_form *c = fx.card(p);
        show(c, 2);
        const QStringList keys = c->lst_ehrung_pk;
        c->sgr_ehre->setCell(1, 0, QStringLiteral("geändert"));
        c->act_plusExecute();
        c->sgr_ehre->setCell(0, 2, QStringLiteral("1999"));
        c->sgr_ehre->setCell(1, 2, QStringLiteral("zu spät"));
        c->geaendert = true;
        const QStringList typed = gridRows(c->sgr_ehre);
        QVERIFY(!c->speichern(2));
        QCOMPARE(fx.boxes->messages.size(), 1);
        QVERIFY2(fx.boxes->texts()[0].endsWith(
                     QStringLiteral(
                         ". Datensatz der Ehrung kann nicht in die Datenbank geschrieben werden.") +
                     kNichts),
                 qPrintable(fx.boxes->texts()[0]));
        QCOMPARE(stored(p), before);
        QCOMPARE(gridRows(c->sgr_ehre), typed);
        QCOMPARE(c->lst_ehrung_pk, keys);
        QVERIFY(c->geaendert);

        // Corrected, the same save goes through.
        c->sgr_ehre->setCell(0, 2, QStringLiteral("2009"));
        QVERIFY(c->speichern(2));
        QCOMPARE(fx.rows(QStringLiteral("ehrung"), QStringLiteral("JAHR, WARUM"), p),
                 QStringList({"1990|geändert", "2000|lang", "2009|zu spät"}));
    }

    // Fields and grid cells take no more than their columns hold.
    void fieldsTakeWhatTheirColumnsHold()
    {
        Tf_child_form *c = fx.card();
        c->act_plusExecute();
        const QList<QPair<QLineEdit *, int>> fields = {
            {c->edt_name, 50},    {c->edt_vorname, 30}, {c->edt_hnummer, 10},  {c->edt_zusatz, 50},
            {c->edt_werbung, 50}, {c->edt_jahr, 4},     {c->edt_nummer[0], 30}};
        for (const auto &[edit, length] : fields) {
            QCOMPARE(edit->maxLength(), length);
            edit->setText(QString(length + 1, QLatin1Char('9')));
            QCOMPARE(edit->text().size(), length);
        }
        QCOMPARE(c->sgr_ehre->maxLength(0), 4);
        QCOMPARE(c->sgr_ehre->maxLength(1), 50);
        QCOMPARE(c->sgr_chor->maxLength(1), 4);
        QCOMPARE(c->sgr_vorstand->maxLength(2), 50);

        // A cell editor stops at the length too.
        fx.area->show();
        QVERIFY(QTest::qWaitForWindowExposed(fx.area.get()));
        c->Page_Child->setCurrentIndex(2);
        c->sgr_ehre->setCell(1, 0, QStringLiteral("x"));
        c->sgr_ehre->editItem(c->sgr_ehre->item(0, 1));
        auto *editor = c->sgr_ehre->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        QCOMPARE(editor->maxLength(), 50);
    }

    // A new member whose phone row fails is not stored at all.
    void newMemberIsAllOrNothing()
    {
        const QString before = fx.value(QStringLiteral("select count(*) from person"));
        Tf_child_form *c = fx.card();
        c->edt_name->setText(QStringLiteral("Ganz"));
        c->add_kategorie(QStringLiteral("Alt"), 2);
        c->act_plusExecute();
        c->edt_nummer[0]->setText(QStringLiteral("1"));
        // A kind the table refuses makes the last write fail.
        fx.exec(QStringLiteral("alter table telefon add constraint ck_art check (NUMMER_FK >= 0)"));
        c->cob_nummer[0]->setProperty("Tag", -5);
        c->geaendert = true;
        QVERIFY(!c->speichern(0));
        fx.exec(QStringLiteral("alter table telefon drop constraint ck_art"));
        QCOMPARE(fx.boxes->messages.size(), 1);
        QCOMPARE(fx.value(QStringLiteral("select count(*) from person")), before);
        QVERIFY(c->pnummer < 1);
        QCOMPARE(c->edt_nummer[0]->text(), QStringLiteral("1"));
        QVERIFY(c->geaendert);
    }

    // The member was deleted by another user: the remark is not stored, the
    // card says so and still holds it as unsaved.
    void remarkOfADeletedMember()
    {
        const int p = member();
        Tf_child_form *c = fx.card(p);
        show(c, 5);
        c->mem_bemerkung->setPlainText(QStringLiteral("wichtig"));
        c->geaendert = true;
        fx.exec(QStringLiteral("delete from person where PERSON_PK = %1").arg(p));
        QVERIFY(!c->speichern(5));
        QCOMPARE(fx.boxes->messages.size(), 1);
        QVERIFY(c->geaendert);
        fx.boxes->clear();
        fx.boxes->answers.enqueue(kit::ui::mrNo);
        QVERIFY(c->query_close());
        QCOMPARE(fx.boxes->messages.size(), 1); // the question before closing
    }

    // The remark write itself fails (its table cannot take it): the card does
    // not count it as saved.
    void remarkWriteFails()
    {
        const int p = member();
        Tf_child_form *c = fx.card(p);
        show(c, 5);
        c->mem_bemerkung->setPlainText(QStringLiteral("wichtig"));
        c->geaendert = true;
        dm_main->qry_up_bemerkung.setSql(
            {QStringLiteral("update person_fehlt set bemerkung = :text where person_pk = :prn")});
        QVERIFY(!c->speichern(5));
        QCOMPARE(fx.boxes->messages.size(), 1);
        QVERIFY2(fx.boxes->texts()[0].endsWith(
                     QStringLiteral(" Bemerkungen können nicht gespeichert werden.") + kNichts),
                 qPrintable(fx.boxes->texts()[0]));
        QVERIFY(c->geaendert);
        QCOMPARE(fx.value(QStringLiteral("select coalesce(BEMERKUNG, '-') from person where "
                                         "PERSON_PK = %1")
                              .arg(p)),
                 QStringLiteral("-"));
    }
};

QTEST_MAIN(KeinVerlustTest)
#include "tst_kein_verlust.moc"
