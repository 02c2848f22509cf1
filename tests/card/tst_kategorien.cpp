#include "CardFixture.h"

#include "card/Dlg_seitentabellen.h"
#include "card/Kat_zuordnen_dlg.h"
#include "kit/db/Query.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextCursor>
#include <QThread>
#include <atomic>

namespace {

// Where a test trigger holds an insert into telefon, before its row is
// written, until the other user lets it go.
const QString kHalt = QStringLiteral("hv_card_groups_halt");

// Another user, from connections of its own: holds the lock the test trigger
// waits for, so a save of the card stops at its number's insert; once the
// save is there, tries to delete the number's kind without waiting for any
// row lock, then lets the save go on.
class OtherUser : public QThread
{
public:
    OtherUser(QString database, int kind) : m_database(std::move(database)), m_kind(kind) {}
    QSemaphore holding;
    std::atomic<bool> sawTheSaveWait{false};
    // The server's error for the delete; 0 when it went through.
    std::atomic<int> deleteError{0};

protected:
    void run() override
    {
        {
            QSqlDatabase holder =
                testdb::openAdminConnection(QStringLiteral("other_holder"), m_database);
            QSqlDatabase deleter =
                testdb::openAdminConnection(QStringLiteral("other_deleter"), m_database);
            QSqlQuery hold(holder);
            const bool held = hold.exec(QStringLiteral("select get_lock('%1', 0)").arg(kHalt)) &&
                              hold.next() && hold.value(0).toInt() == 1;
            holding.release();
            if (held) {
                // Until the save is at its insert: no limit of time, a bound
                // on the rounds only so that a fault cannot hang.
                QSqlQuery look(holder);
                for (int round = 0; round < 4000 && !sawTheSaveWait; ++round) {
                    // The insert shows, or the trigger's statement inside it.
                    look.exec(QStringLiteral("select count(*) from information_schema.processlist"
                                             " where db = database() and id <> connection_id()"
                                             "   and (info like 'insert into telefon%'"
                                             "        or info like '%%get_lock(%%')"));
                    if (look.next() && look.value(0).toInt() > 0)
                        sawTheSaveWait = true;
                    else
                        msleep(50);
                }
                QSqlQuery remove(deleter);
                if (sawTheSaveWait &&
                    remove.exec(QStringLiteral("set session innodb_lock_wait_timeout = 0")) &&
                    !remove.exec(
                        QStringLiteral("delete from nummer where NUMMER_PK = %1").arg(m_kind)))
                    deleteError = remove.lastError().nativeErrorCode().toInt();
                hold.exec(QStringLiteral("select release_lock('%1')").arg(kHalt));
            }
            holder.close();
            deleter.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other_holder"));
        QSqlDatabase::removeDatabase(QStringLiteral("other_deleter"));
    }

private:
    QString m_database;
    int m_kind;
};

} // namespace

// No voice group, number or remark lost or changed by a save: the card ties a
// member to its groups by key, and refuses what it could not store as typed.
class KategorienTest : public QObject
{
    Q_OBJECT

    CardFixture fx{QStringLiteral("hv_card_groups")};

    const QString kNichts =
        QStringLiteral("Es wurde nichts gespeichert, Ihre Eingaben bleiben auf der Karteikarte.");

    QStringList groupsOf(int p) const
    {
        return fx.rows(QStringLiteral("ordnung"), QStringLiteral("STIMME_FK"), p);
    }

    QString stored(int p) const
    {
        return fx.value(QStringLiteral("select concat_ws('|', NAME, VORNAME, coalesce(BEMERKUNG, "
                                       "'-')) from person where PERSON_PK = %1")
                            .arg(p)) +
               QLatin1Char(';') +
               fx.rows(QStringLiteral("telefon"), QStringLiteral("NUMMER_FK, NUMMER"), p)
                   .join(',') +
               QLatin1Char(';') + groupsOf(p).join(',');
    }

    static QStringList shownGroups(const Tf_child_form *c)
    {
        QStringList out;
        for (int i = 0; i < c->lbx_kategorie->count(); ++i)
            out << QStringLiteral("%1:%2")
                       .arg(c->lbx_kategorie->item(i)->data(Qt::UserRole).toInt())
                       .arg(c->lbx_kategorie->item(i)->text());
        return out;
    }

    // Groups 9 and 10 anew for each case.
    void groups(const QString &name10, const QString &name9)
    {
        fx.exec(QStringLiteral("delete from ordnung where STIMME_FK in (9, 10);"
                               "delete from stimme where STIMME_PK in (9, 10)"));
        QSqlQuery q(testdb::adminConnection(fx.database()));
        q.prepare(QStringLiteral("insert into stimme (STIMME_PK, ART_STIMME) values (?, ?)"));
        for (const auto &[key, name] : {std::pair{10, name10}, std::pair{9, name9}}) {
            if (name.isEmpty())
                continue;
            q.addBindValue(key);
            q.addBindValue(name);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
    }

private slots:
    void initTestCase() { fx.create(); }
    void init() { fx.start(); }
    void cleanup() { fx.stop(); }

    // A member in groups 1 and 10; the card changes only the first name and
    // saves. The save keeps both groups, or refuses and keeps the edits.
    void saveKeepsTheGroups_data()
    {
        QTest::addColumn<QString>("name10");
        QTest::addColumn<QString>("name9");
        QTest::addColumn<QString>("meanwhile"); // what a second user does
        QTest::addColumn<bool>("onCard");       // group 10 only added on the card
        QTest::addColumn<bool>("saved");
        QTest::newRow("name outside the code page") << "Sopran Ⅱ"
                                                    << ""
                                                    << "" << false << true;
        QTest::newRow("another group of the same name") << "Chor A"
                                                        << "Chor A"
                                                        << "" << false << true;
        QTest::newRow("a name equal under the collation") << "Männerchor"
                                                          << "mannerchor"
                                                          << "" << false << true;
        QTest::newRow("renamed by another user")
            << "Frauenchor"
            << ""
            << "update stimme set ART_STIMME = 'Damenchor' where "
               "STIMME_PK = 10"
            << false << true;
        QTest::newRow("renamed to the other group's name")
            << "Frauenchor"
            << "Chor B"
            << "update stimme set ART_STIMME = 'Chor B' where "
               "STIMME_PK = 10"
            << false << true;
        QTest::newRow("assigned on the card, deleted by another user")
            << "Frauenchor"
            << ""
            << "delete from stimme where STIMME_PK = 10" << true << false;
    }

    void saveKeepsTheGroups()
    {
        QFETCH(QString, name10);
        QFETCH(QString, name9);
        QFETCH(QString, meanwhile);
        QFETCH(bool, onCard);
        QFETCH(bool, saved);
        groups(name10, name9);
        const int p = fx.person(QStringLiteral("Glied"), QStringLiteral("Anna"));
        fx.exec(QStringLiteral("insert into ordnung (PERSON_FK, STIMME_FK) values (%1, 1)%2")
                    .arg(p)
                    .arg(onCard ? QString() : QStringLiteral(", (%1, 10)").arg(p)));
        Tf_child_form *c = fx.card(p);
        const QString title = c->windowTitle();
        if (onCard)
            c->add_kategorie(name10, 10); // as the category dialog leaves it
        QCOMPARE(c->kategorie_keys(), (QList<int>{1, 10}));
        if (!meanwhile.isEmpty())
            fx.exec(meanwhile);
        const QString before = stored(p);
        c->edt_vorname->setText(QStringLiteral("Berta"));
        c->geaendert = true;
        const QStringList typed = shownGroups(c);

        QCOMPARE(c->speichern(0), saved);
        if (saved) {
            QVERIFY2(fx.boxes->messages.isEmpty(), qPrintable(fx.boxes->texts().join('|')));
            QCOMPARE(groupsOf(p), (QStringList{"1", "10"}));
            QCOMPARE(
                fx.value(QStringLiteral("select VORNAME from person where PERSON_PK = %1").arg(p)),
                QStringLiteral("Berta"));
            QCOMPARE(c->windowTitle(), QStringLiteral("Glied Berta"));
            // The card shows the groups as stored now, renamed ones by their new name.
            QCOMPARE(shownGroups(c),
                     fx.column(QStringLiteral("select concat(s.STIMME_PK, ':', s.ART_STIMME) "
                                              "from ordnung o join stimme s on s.STIMME_PK = "
                                              "o.STIMME_FK where o.PERSON_FK = %1 order by 1")
                                   .arg(p)));
            QVERIFY(!c->geaendert);
        } else {
            QCOMPARE(fx.boxes->messages.size(), 1);
            const QString box = fx.boxes->texts().first();
            QVERIFY2(box.contains(QStringLiteral("„%1“").arg(name10)) && box.endsWith(kNichts),
                     qPrintable(box));
            QCOMPARE(stored(p), before);
            QCOMPARE(shownGroups(c), typed);
            QCOMPARE(c->edt_vorname->text(), QStringLiteral("Berta"));
            QCOMPARE(c->windowTitle(), title);
            QVERIFY(c->geaendert);
        }
        QVERIFY(!dm_main->my_mtg.inTransaction());
    }

    // Of two groups of one name the dialog ticks only the member's own, and
    // OK leaves the card with the same keys.
    void dialogGoesByKey()
    {
        groups(QStringLiteral("Chor A"), QStringLiteral("Chor A"));
        const int p = fx.person(QStringLiteral("Dialog"));
        fx.exec(
            QStringLiteral("insert into ordnung (PERSON_FK, STIMME_FK) values (%1, 1), (%1, 10)")
                .arg(p));
        Tf_child_form *c = fx.card(p);
        QStringList ticked;
        fx.boxes->dialogs.enqueue([&](QDialog &d) {
            auto *dlg = qobject_cast<Tdlg_kat_zuordnen *>(&d);
            if (!dlg)
                return int(kit::ui::mrCancel);
            for (QCheckBox *box : std::as_const(dlg->chk_kategorie)) {
                if (box->isChecked())
                    ticked << QStringLiteral("%1:%2")
                                  .arg(box->property("Tag").toInt())
                                  .arg(box->text());
            }
            return int(kit::ui::mrOk);
        });
        c->spb_kategorieClick();
        QCOMPARE(ticked, (QStringList{"1:Sopran", "10:Chor A"}));
        QCOMPARE(c->kategorie_keys(), (QList<int>{1, 10}));
        QVERIFY(c->speichern(1));
        QCOMPARE(groupsOf(p), (QStringList{"1", "10"}));
    }

    // What the save could not store as typed is refused before anything is
    // written: the member, its numbers and remark stay, the card keeps the edits.
    void refusedWithNothingWritten_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("kind"); // combo position of the new number's kind, -1 none
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("says");
        QTest::newRow("number without a kind")
            << 0 << -1 << "0170 999"
            << ""
            << "Die Nummer „0170 999“ in Zeile 2 hat keine Nummerart";
        // A control character in the number shows as its sign.
        QTest::newRow("number with a TAB without a kind")
            << 0 << -1 << "0170\t999"
            << ""
            << "Die Nummer „0170\u2409999“ in Zeile 2 hat keine Nummerart";
        QTest::newRow("number with Ł") << 0 << 1 << "Łukasz"
                                       << ""
                                       << "Das Feld „Nummer“ in Zeile 2 (Handy) enthält "
                                          "Zeichen, die nicht gespeichert werden können: „Ł“";
        QTest::newRow("number with an emoji")
            << 0 << 1 << "0170 😀"
            << ""
            << "Das Feld „Nummer“ in Zeile 2 (Handy) enthält Zeichen, die nicht gespeichert "
               "werden können: „😀“";
        QTest::newRow("remark with Ł") << 5 << -1 << ""
                                       << "Łukasz😀 singt"
                                       << "Das Feld „Bemerkungen“ enthält Zeichen, die nicht "
                                          "gespeichert werden können: „Ł😀“";
    }

    void refusedWithNothingWritten()
    {
        QFETCH(int, tab);
        QFETCH(int, kind);
        QFETCH(QString, number);
        QFETCH(QString, remark);
        QFETCH(QString, says);
        const int p = fx.person(QStringLiteral("Zeichen"));
        fx.exec(QStringLiteral("insert into ordnung (PERSON_FK, STIMME_FK) values (%1, 2);"
                               "insert into telefon (PERSON_FK, NUMMER_FK, NUMMER) values "
                               "(%1, 1, '111'); update person set BEMERKUNG = 'alt' where "
                               "PERSON_PK = %1")
                    .arg(p));
        Tf_child_form *c = fx.card(p);
        c->Page_Child->setCurrentIndex(tab);
        c->edt_name->setText(QStringLiteral("Neuname"));
        if (tab == 0) {
            c->act_plusExecute();
            if (kind >= 0)
                c->cob_nummer.last()->setCurrentIndex(kind);
            c->edt_nummer.last()->setText(number);
        } else {
            c->mem_bemerkung->setPlainText(remark);
        }
        c->geaendert = true;
        const QStringList phones = phoneRows(c);
        const QString before = stored(p);

        QVERIFY(!c->speichern(tab));
        QCOMPARE(fx.boxes->messages.size(), 1);
        const QString box = fx.boxes->texts().first();
        QVERIFY2(box.startsWith(says) && box.endsWith(kNichts), qPrintable(box));
        QCOMPARE(fx.boxes->messages.first().type, kit::ui::MsgType::Warning);
        QCOMPARE(stored(p), before);
        QVERIFY(!stored(p).contains(QLatin1Char('?')));
        QCOMPARE(phoneRows(c), phones);
        QCOMPARE(c->mem_bemerkung->toPlainText(), tab == 5 ? remark : QStringLiteral("alt"));
        QCOMPARE(c->edt_name->text(), QStringLiteral("Neuname"));
        QVERIFY(c->geaendert);
    }

    // A stored number whose kind is gone (an upgraded database holds such
    // rows) shows without a kind and is in no export: the save asks for a kind
    // as for a new number, and stores it once one is chosen.
    void storedNumberOfAKindThatIsGone()
    {
        const int p = fx.person(QStringLiteral("Artlos"));
        fx.exec(QStringLiteral("insert into ordnung (PERSON_FK, STIMME_FK) values (%1, 2);"
                               "insert into telefon (PERSON_FK, NUMMER_FK, NUMMER) values "
                               "(%1, 99, '06062 99')")
                    .arg(p));
        Tf_child_form *c = fx.card(p);
        QCOMPARE(c->cob_nummer.size(), 1);
        QCOMPARE(c->cob_nummer.first()->currentIndex(), -1);
        c->edt_name->setText(QStringLiteral("Neuname"));
        c->geaendert = true;
        const QString before = stored(p);

        QVERIFY(!c->speichern(0));
        QCOMPARE(fx.boxes->messages.size(), 1);
        const QString box = fx.boxes->texts().first();
        QVERIFY2(box.startsWith(QStringLiteral("Die Nummer „06062 99“ in Zeile 1 hat keine "
                                               "Nummerart")) &&
                     box.endsWith(kNichts),
                 qPrintable(box));
        QCOMPARE(stored(p), before);
        QVERIFY(c->geaendert);

        c->cob_nummer.first()->setCurrentIndex(1);
        QVERIFY(c->speichern(0));
        QCOMPARE(fx.rows(QStringLiteral("telefon"), QStringLiteral("NUMMER_FK, NUMMER"), p),
                 QStringList{QStringLiteral("2|06062 99")});
    }

    // A kind that another user deletes while the card is open stops the save:
    // the number would be in no list or export. The kind is locked while the
    // save reads it, so it cannot go between the check and the write.
    void kindDeletedWhileTheCardIsOpen()
    {
        const int p = fx.person(QStringLiteral("Faxer"));
        fx.exec(QStringLiteral("insert into ordnung (PERSON_FK, STIMME_FK) values (%1, 2);"
                               "insert into nummer (NUMMER_PK, ART_NUMMER) values (77, 'Fax')")
                    .arg(p));
        Tf_child_form *c = fx.card(p);
        c->act_plusExecute();
        const int fax = c->cob_nummer.last()->findText(QStringLiteral("Fax"));
        QVERIFY(fax >= 0);
        c->cob_nummer.last()->setCurrentIndex(fax);
        c->edt_nummer.last()->setText(QStringLiteral("06062 77"));
        c->geaendert = true;
        fx.exec(QStringLiteral("delete from nummer where NUMMER_PK = 77"));
        const QString before = stored(p);

        QVERIFY(!c->speichern(0));
        QCOMPARE(fx.boxes->messages.size(), 1);
        const QString box = fx.boxes->texts().first();
        QVERIFY2(box.startsWith(QStringLiteral("Die Nummerart Nr. 77 gibt es nicht mehr")) &&
                     box.endsWith(kNichts),
                 qPrintable(box));
        QCOMPARE(stored(p), before);
        QCOMPARE(c->edt_nummer.last()->text(), QStringLiteral("06062 77"));
        QVERIFY(c->geaendert);
    }

    // Another user deletes a number's kind while a save of the card is
    // between reading that kind and writing the number: the kind is locked
    // from the read to the end of the save, so the delete is refused at once
    // and the number is stored with a kind that is there.
    void kindDeletedWhileTheSaveRuns()
    {
        const int p = fx.person(QStringLiteral("Pager"));
        fx.exec(QStringLiteral("insert into ordnung (PERSON_FK, STIMME_FK) values (%1, 2);"
                               "insert into nummer (NUMMER_PK, ART_NUMMER) values (78, 'Pager')")
                    .arg(p));
        Tf_child_form *c = fx.card(p);
        c->act_plusExecute();
        const int pager = c->cob_nummer.last()->findText(QStringLiteral("Pager"));
        QVERIFY(pager >= 0);
        c->cob_nummer.last()->setCurrentIndex(pager);
        c->edt_nummer.last()->setText(QStringLiteral("06062 78"));
        c->geaendert = true;

        // The save's insert of the number waits here for the other user.
        fx.exec(QStringLiteral("create trigger tr_test_halt before insert on telefon for each row "
                               "set @halt = get_lock('%1', 600), @halt = release_lock('%1')")
                    .arg(kHalt));
        struct Drop
        {
            CardFixture &fx;
            ~Drop() { fx.exec(QStringLiteral("drop trigger if exists tr_test_halt")); }
        } drop{fx};

        OtherUser other(fx.database(), 78);
        other.start();
        QVERIFY(other.holding.tryAcquire(1, 600000));
        const bool saved = c->speichern(0);
        QVERIFY(other.wait(600000));

        QVERIFY2(other.sawTheSaveWait, "the save never came to the number's insert");
        // Refused for the save's lock (lock wait timeout), not for anything else.
        QVERIFY2(other.deleteError != 0, "the kind was deleted while the save ran");
        QCOMPARE(int(other.deleteError), 1205);
        QVERIFY(saved);
        QVERIFY2(fx.boxes->messages.isEmpty(), qPrintable(fx.boxes->texts().join('|')));
        QCOMPARE(fx.rows(QStringLiteral("telefon"), QStringLiteral("NUMMER_FK, NUMMER"), p),
                 QStringList{QStringLiteral("78|06062 78")});
        QCOMPARE(fx.value(QStringLiteral("select ART_NUMMER from nummer where NUMMER_PK = 78")),
                 QStringLiteral("Pager"));
    }

    // The voice-group editor refuses a name another group has, as the server
    // compares names, and one the code page cannot hold; the row stays as typed.
    void editorRefusesNames_data()
    {
        QTest::addColumn<int>("row"); // key of the row renamed; -1: a new row
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("says");
        QTest::newRow("new, same name") << -1 << "Alt"
                                        << "Eine Kategorie „Alt“ gibt es schon";
        QTest::newRow("new, other case and accents") << -1 << "tÉnor"
                                                     << "Eine Kategorie „tÉnor“ gibt es schon";
        QTest::newRow("new, outside the code page")
            << -1 << "Sopran Ⅱ"
            << "Das Feld „Kategorie“ enthält Zeichen, die nicht gespeichert werden können: „Ⅱ“";
        QTest::newRow("renamed to another's name") << 1 << "BASS"
                                                   << "Eine Kategorie „BASS“ gibt es schon";
        QTest::newRow("new, a name of its own") << -1 << "Chor Neu"
                                                << "";
        QTest::newRow("renamed, its own name in capitals") << 1 << "SOPRAN"
                                                           << "";
    }

    void editorRefusesNames()
    {
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(QString, says);
        groups(QString(), QString());
        fx.exec(QStringLiteral("update stimme set ART_STIMME = 'Sopran' where STIMME_PK = 1;"
                               "delete from stimme where STIMME_PK > 4"));
        // The editor is reached with the right ERWEITERT only.
        fx.stop();
        static_cast<MemberDbFixture &>(fx).start(QStringLiteral("ERWEITERT"));
        const QStringList before =
            fx.column(QStringLiteral("select ART_STIMME from stimme order by STIMME_PK"));
        Tdlg_stimme d;
        d.show();
        kit::db::Table &t = d.table();
        if (row < 0) {
            d.navigator()->btnClick(kit::ui::DbNavigator::Insert);
        } else {
            // The rows come in the server's order, not by key.
            for (int i = 0; i < t.recordCount() && t.fieldValue(0).toInt() != row; ++i)
                t.moveTo(i);
            QCOMPARE(t.fieldValue(0).toInt(), row);
        }
        typeIntoCell(d.grid(), t.currentRow(), 1, name);
        d.navigator()->btnClick(kit::ui::DbNavigator::Post);
        const QStringList after =
            fx.column(QStringLiteral("select ART_STIMME from stimme order by STIMME_PK"));
        if (says.isEmpty()) {
            QVERIFY2(fx.boxes->messages.isEmpty(), qPrintable(fx.boxes->texts().join('|')));
            QVERIFY(after.contains(name));
        } else {
            QCOMPARE(fx.boxes->messages.size(), 1);
            QVERIFY2(fx.boxes->texts().first().startsWith(says),
                     qPrintable(fx.boxes->texts().first()));
            QCOMPARE(after, before);
            QVERIFY(t.editing());
            QCOMPARE(t.fieldValue(1).toString(), name);
            t.cancel();
        }
    }

    // Older versions stored an assignment twice where two groups had one
    // name. The card shows the group once, and a save stores it once.
    void groupAssignedTwiceIsStoredOnce_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("Name/Adresse") << 0;
        QTest::newRow("Zusatzinformation") << 1;
    }

    void groupAssignedTwiceIsStoredOnce()
    {
        QFETCH(int, tab);
        const int p = fx.person(QStringLiteral("Doppelt"));
        fx.exec(QStringLiteral(
                    "insert into ordnung (PERSON_FK, STIMME_FK) values (%1, 4), (%1, 2), (%1, 2)")
                    .arg(p));
        Tf_child_form *c = fx.card(p);
        QCOMPARE(shownGroups(c), (QStringList{"2:Alt", "4:Bass"}));
        c->edt_vorname->setText(QStringLiteral("Doris"));
        c->geaendert = true;
        QVERIFY(c->speichern(tab));
        QVERIFY2(fx.boxes->messages.isEmpty(), qPrintable(fx.boxes->texts().join('|')));
        QCOMPARE(groupsOf(p), (QStringList{"2", "4"}));
        QCOMPARE(shownGroups(c), (QStringList{"2:Alt", "4:Bass"}));
    }

    // The remarks column holds Windows-1252 bytes; a no-break space (0xA0,
    // common in pasted text) stays one, whether the remark was changed or not.
    void remarkKeepsNoBreakSpaces_data()
    {
        QTest::addColumn<QString>("typed"); // appended on the card
        QTest::addColumn<QString>("hex");   // the column afterwards
        QTest::newRow("unchanged") << ""
                                   << "41A0420D0A43A0";
        QTest::newRow("a line added") << "\nD\u00A0E"
                                      << "41A0420D0A43A00D0A44A045";
    }

    void remarkKeepsNoBreakSpaces()
    {
        QFETCH(QString, typed);
        QFETCH(QString, hex);
        const int p = fx.person(QStringLiteral("Leerzeichen"));
        fx.exec(QStringLiteral("insert into ordnung (PERSON_FK, STIMME_FK) values (%1, 1);"
                               "update person set BEMERKUNG = x'41A0420D0A43A0' "
                               "where PERSON_PK = %1")
                    .arg(p));
        Tf_child_form *c = fx.card(p);
        if (!typed.isEmpty()) {
            QTextCursor end(c->mem_bemerkung->document());
            end.movePosition(QTextCursor::End);
            end.insertText(typed);
        }
        c->geaendert = true;
        QVERIFY(c->speichern(5));
        QVERIFY2(fx.boxes->messages.isEmpty(), qPrintable(fx.boxes->texts().join('|')));
        QCOMPARE(
            fx.value(
                QStringLiteral("select hex(BEMERKUNG) from person where PERSON_PK = %1").arg(p)),
            hex);
    }
};

QTEST_MAIN(KategorienTest)
#include "tst_kategorien.moc"
