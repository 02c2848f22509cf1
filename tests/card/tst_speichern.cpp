/*
 * Tests saving a member card one tab at a time and checks each save by reading the database back
 * through the fixture. Each test builds its member with SQL, opens a card with fx.card, edits the
 * card's widgets directly and saves, either with act_speichernExecute or with speichern(tab),
 * which returns whether the save succeeded. The tests then compare table rows, given as '|'-joined
 * text, with expected lists. Message boxes are caught by fx.boxes, so tests can check their texts,
 * types, buttons and count. Qt Test calls init and cleanup around each test function, so each test
 * starts a fresh fixture on the database created once in initTestCase.
 */
#include "CardFixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

// Saving the card, tab by tab, checked by reading the database back.
class SpeichernTest : public QObject
{
    Q_OBJECT

    CardFixture fx{QStringLiteral("hv_card_save")};

    // Exact wording of the warning a new card without any category must show;
    // newCardWithoutCategory expects it as the only box.
    const QString kKeineKategorie = QStringLiteral(
        "Daten können nicht gespeichert werden. Der Person wurde noch keine Kategorie zugeordnet.");
    // Closing sentence of every refusal message below: expected texts are built with .arg(...,
    // kNichts) after a space in the template, so this copy has no leading space.
    const QString kNichts =
        QStringLiteral("Es wurde nichts gespeichert, Ihre Eingaben bleiben auf der Karteikarte.");
    // 1984 in Arabic-Indic digits.
    const QString kArabisch = QStringLiteral("\u0661\u0669\u0668\u0664");

    // Lines as the category dialog leaves them: each group with its key.
    static void setKategorien(Tf_child_form *c, const QStringList &names)
    {
        // Cleared first so the list holds exactly the given names. The key is the 1-based position
        // in CardFixture::kStimmen, and a name not found there gets -1 + 1 = 0. The expected rows
        // show this: "Alt" is stored as 2, while the blank line "" gets key 0 and is expected not
        // to be stored.
        c->lbx_kategorie->clear();
        for (const QString &name : names)
            c->add_kategorie(name, int(CardFixture::kStimmen.indexOf(name)) + 1);
    }

    // Switches the visible tab; the tests rely on the current tab deciding what
    // act_speichernExecute writes. Tests that need an edited card set geaendert back to true after
    // calling this.
    static void showTab(Tf_child_form *c, int tab)
    {
        c->geaendert = false; // no question on the way
        c->Page_Child->setCurrentIndex(tab);
    }

    int count(const QString &table, int p) const
    {
        // The table name is pasted into the SQL text, so this helper is only fed the fixed table
        // names used below.
        return fx
            .value(QStringLiteral("select count(*) from %1 where PERSON_FK = %2").arg(table).arg(p))
            .toInt();
    }

    // What a save of a person tab may write: the person's row, its
    // categories and its phones, as texts.
    QStringList personRows(int p) const
    {
        // Reads through the admin connection, not through the card's own login. qFatal is used
        // because QVERIFY can only return from a void function, and this one returns a list.
        QSqlQuery q(testdb::adminConnection(fx.database()));
        if (!q.exec(QStringLiteral("select * from person where PERSON_PK = %1").arg(p)) ||
            !q.next())
            qFatal("personRows: %s", qPrintable(q.lastError().text()));
        QStringList cells;
        // Takes every column of the person row, so a write to any column, including ones the tab
        // does not show, breaks an equality check against an earlier copy.
        for (int i = 0; i < q.record().count(); ++i)
            cells.append(q.value(i).toString());
        // The order is fixed: the whole person row first, then the category keys, then the phones.
        // QCOMPARE between two calls depends on this order.
        return QStringList({cells.join('|')}) +
               fx.rows(QStringLiteral("ordnung"), QStringLiteral("STIMME_FK"), p) +
               fx.rows(QStringLiteral("telefon"), QStringLiteral("TELEFON_PK, NUMMER_FK, NUMMER"),
                       p);
    }

    // Gives each grid table three rows labelled A, B and C, with years 1980, 1990 and 2000, so
    // tests can name a row by its letter.
    int memberWithRows()
    {
        const int p = fx.person(QStringLiteral("Reihen"));
        fx.exec(QStringLiteral(
                    "insert into ehrung (PERSON_FK, JAHR, WARUM, WAS) values (%1, 1980, 'a', 'A'), "
                    "(%1, 1990, 'b', 'B'), (%1, 2000, 'c', 'C');"
                    "insert into chor (PERSON_FK, CHOR_VON, CHOR_BIS, CHOR_NAME) values "
                    "(%1, 1980, 1981, 'A'), (%1, 1990, 1991, 'B'), (%1, 2000, 2001, 'C');"
                    "insert into vorstand (PERSON_FK, VORSTAND_VON, VORSTAND_BIS, FUNKTION) values "
                    "(%1, 1980, 1981, 'A'), (%1, 1990, 1991, 'B'), (%1, 2000, 2001, 'C');")
                    .arg(p));
        return p;
    }

    // Ties a grid tab to its table, to the columns read back in the order the grid shows them, and
    // to accessors for the card's grid and key list. The accessors are captureless lambdas that
    // convert to plain function pointers.
    struct Grid
    {
        QString table;
        QString columns;
        kit::ui::StringGrid *(*grid)(Tf_child_form *);
        QStringList *(*keys)(Tf_child_form *);
    };

    // Maps tab 2 to ehrung and tab 3 to chor; the default branch serves tab 4, the only other tab
    // the tests pass.
    static Grid gridOf(int tab)
    {
        switch (tab) {
        case 2:
            return {QStringLiteral("ehrung"), QStringLiteral("JAHR, WARUM, WAS"),
                    [](Tf_child_form *c) { return c->sgr_ehre; },
                    [](Tf_child_form *c) { return &c->lst_ehrung_pk; }};
        case 3:
            return {QStringLiteral("chor"), QStringLiteral("CHOR_VON, CHOR_BIS, CHOR_NAME"),
                    [](Tf_child_form *c) { return c->sgr_chor; },
                    [](Tf_child_form *c) { return &c->lst_chor_pk; }};
        default:
            return {QStringLiteral("vorstand"),
                    QStringLiteral("VORSTAND_VON, VORSTAND_BIS, FUNKTION"),
                    [](Tf_child_form *c) { return c->sgr_vorstand; },
                    [](Tf_child_form *c) { return &c->lst_vorstand_pk; }};
        }
    }

    // Shared data rows for the three grid tabs, called from several _data slots so one test body
    // runs once per tab.
    static void gridTabs()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("Ehrungen") << 2;
        QTest::newRow("Verein") << 3;
        QTest::newRow("Vorstand") << 4;
    }

private slots:
    void initTestCase() { fx.create(); }
    void init() { fx.start(); }
    void cleanup() { fx.stop(); }

    void newCardWithoutCategory_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("Name/Adresse") << 0;
        QTest::newRow("Zusatzinformation") << 1;
    }

    // A new card with a name and a phone but no category must be refused without inserting a
    // person.
    void newCardWithoutCategory()
    {
        QFETCH(int, tab);
        const QString before = fx.value(QStringLiteral("select count(*) from person"));
        Tf_child_form *c = fx.card();
        // The name is typed key by key here, while the first name is set directly.
        QTest::keyClicks(c->edt_name, QStringLiteral("Neu"));
        c->edt_vorname->setText(QStringLiteral("Nina"));
        c->act_plusExecute();
        c->edt_nummer[0]->setText(QStringLiteral("0123"));
        showTab(c, tab);
        c->geaendert = true;
        c->act_speichernExecute();
        QCOMPARE(fx.boxes->texts(), QStringList({kKeineKategorie}));
        QCOMPARE(fx.boxes->messages[0].type, kit::ui::MsgType::Warning);
        // The person count is unchanged, so nothing of the new member was inserted.
        QCOMPARE(fx.value(QStringLiteral("select count(*) from person")), before);
        // The caption names the person typed, as after every save of these tabs.
        QCOMPARE(c->windowTitle(), QStringLiteral("Neu Nina"));
        // pnummer stays 0, so the card still counts as a new, unsaved member.
        QCOMPARE(c->pnummer, 0);
        QVERIFY(c->geaendert);
    }

    void newCardWithCategories_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("Name/Adresse") << 0;
        QTest::newRow("Zusatzinformation") << 1;
    }

    void newCardWithCategories()
    {
        QFETCH(int, tab);
        Tf_child_form *c = fx.card();
        c->edt_name->setText(QStringLiteral("Grünewald"));
        c->edt_vorname->setText(QStringLiteral("Sönke"));
        c->cob_strasse->setCurrentIndex(0); // Am Mühlbach, key 2
        c->cob_ort->setCurrentIndex(1);     // Erbach, key 2
        c->cob_anrede->setCurrentIndex(0);  // Herr, key 1
        c->edt_hnummer->setText(QStringLiteral("3b"));
        c->edt_zusatz->setText(QStringLiteral("bei Meier"));
        c->edt_jahr->setText(QStringLiteral("1999"));
        c->edt_werbung->setText(QStringLiteral("Jörg"));
        c->chb_ehren->setChecked(true);
        c->dtp_geburt->setChecked(true);
        c->dtp_geburt->setDate(QDate(1970, 2, 1));
        // Tenor and Alt get keys 3 and 2 from their positions in kStimmen, so the ordnung check
        // below expects "2" and "3".
        setKategorien(c, {QStringLiteral("Tenor"), QStringLiteral("Alt")});
        c->act_plusExecute();
        c->act_plusExecute();
        c->act_plusExecute(); // stays blank: not stored
        // As the expected rows show, the combo index plus one becomes NUMMER_FK: index 1 stores 2
        // and index 2 stores 3.
        c->cob_nummer[0]->setCurrentIndex(1);
        c->edt_nummer[0]->setText(QStringLiteral("0170 555"));
        c->cob_nummer[1]->setCurrentIndex(2);
        c->edt_nummer[1]->setText(QStringLiteral("s@example.org"));
        showTab(c, tab);
        c->geaendert = true;
        c->act_speichernExecute();

        QVERIFY2(fx.boxes->messages.isEmpty(), qPrintable(fx.boxes->texts().join('|')));
        // After a successful save, pnummer holds the new member's key, and the key field shows it
        // as text.
        const int p = c->pnummer;
        QVERIFY(p > 0);
        QCOMPARE(c->edt_pnummer->text(), QString::number(p));
        QCOMPARE(c->windowTitle(), QStringLiteral("Grünewald Sönke"));
        QVERIFY(!c->geaendert);
        QCOMPARE(fx.value(QStringLiteral("select concat_ws('|', NAME, VORNAME, STRASSE_FK, ORT_FK, "
                                         "ANREDE_FK, HAUS_NR, ADR_ZUSATZ, GEBURTSDATUM, "
                                         "EINTRITSJAHR, EHRENMITGLIED, GEWORBEN) from person "
                                         "where PERSON_PK = %1")
                              .arg(p)),
                 QStringLiteral("Grünewald|Sönke|2|2|1|3b|bei Meier|1970-02-01|1999|1|Jörg"));
        QCOMPARE(fx.rows(QStringLiteral("ordnung"), QStringLiteral("STIMME_FK"), p),
                 QStringList({"2", "3"}));
        QCOMPARE(fx.rows(QStringLiteral("telefon"), QStringLiteral("NUMMER_FK, NUMMER"), p),
                 QStringList({"2|0170 555", "3|s@example.org"}));
        // The rows now carry their stored keys: a second save of the first tab
        // updates them.
        QCOMPARE(c->anz_telefon, 2);
        // A positive tag on the phone field means the row now carries its stored key, so the next
        // save can update it instead of inserting it again.
        QVERIFY(tagOf(c->edt_nummer[0]) > 0);
        c->edt_nummer[0]->setText(QStringLiteral("0170 556"));
        showTab(c, 0);
        c->geaendert = true;
        c->act_speichernExecute();
        QCOMPARE(fx.rows(QStringLiteral("telefon"), QStringLiteral("NUMMER_FK, NUMMER"), p),
                 QStringList({"2|0170 556", "3|s@example.org"}));
        // Exactly one person at or above p shows that the second save updated the member instead
        // of inserting another one.
        QCOMPARE(
            fx.value(QStringLiteral("select count(*) from person where PERSON_PK >= %1").arg(p)),
            QStringLiteral("1"));
    }

    void phonesOfAStoredMember()
    {
        const int p = fx.person(QStringLiteral("Telefon"));
        Tf_child_form *c = fx.card(p);
        QCOMPARE(c->anz_telefon, 1); // the blank row of an empty result
        c->cob_nummer[0]->setCurrentIndex(0);
        c->edt_nummer[0]->setText(QStringLiteral("111"));
        c->act_plusExecute();
        c->cob_nummer[1]->setCurrentIndex(1);
        c->edt_nummer[1]->setText(QStringLiteral("222"));
        // geaendert is not set here, and the save still writes the phones.
        c->act_speichernExecute();
        QCOMPARE(fx.rows(QStringLiteral("telefon"), QStringLiteral("NUMMER_FK, NUMMER"), p),
                 QStringList({"1|111", "2|222"}));
        c->edt_nummer[1]->setText(QStringLiteral("333"));
        c->cob_nummer[0]->setCurrentIndex(2);
        // Saved twice in a row: the second save must not duplicate rows, and the card keeps
        // exactly two phone rows.
        c->act_speichernExecute();
        c->act_speichernExecute();
        QCOMPARE(fx.rows(QStringLiteral("telefon"), QStringLiteral("NUMMER_FK, NUMMER"), p),
                 QStringList({"2|333", "3|111"}));
        QCOMPARE(phoneRows(c).size(), 2);
        QVERIFY(fx.boxes->messages.isEmpty());
    }

    void tab1WritesPersonAndCategoriesButNoPhones()
    {
        const int p = fx.person(QStringLiteral("Zusatz"));
        // One phone row and category 1 are stored beforehand, so the tab-1 save can be seen
        // leaving the phone alone while replacing the category.
        fx.exec(QStringLiteral("insert into telefon (PERSON_FK, NUMMER_FK, NUMMER) values (%1, 1, "
                               "'alt'); insert into ordnung values (%1, 1)")
                    .arg(p));
        Tf_child_form *c = fx.card(p);
        c->edt_nummer[0]->setText(QStringLiteral("neu"));
        c->edt_name->setText(QStringLiteral("Zusatz2"));
        setKategorien(c, {QStringLiteral("Bass")});
        showTab(c, 1);
        // On tab 1 the name and categories are written but the edited phone is not: telefon still
        // holds 'alt', and Bass is stored as its key 4.
        c->act_speichernExecute();
        QCOMPARE(fx.rows(QStringLiteral("telefon"), QStringLiteral("NUMMER"), p),
                 QStringList({"alt"}));
        QCOMPARE(fx.value(QStringLiteral("select NAME from person where PERSON_PK = %1").arg(p)),
                 QStringLiteral("Zusatz2"));
        QCOMPARE(fx.rows(QStringLiteral("ordnung"), QStringLiteral("STIMME_FK"), p),
                 QStringList({"4"}));
    }

    void categoriesAreReplaced_data()
    {
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("stored");
        // Each row lists the names on the card and the keys expected afterwards. Both stored keys,
        // 2 and 4, must go in every case.
        QTest::newRow("other two") << QStringList{"Tenor", "Sopran"} << QStringList{"1", "3"};
        QTest::newRow("none") << QStringList{} << QStringList{};
        QTest::newRow("blank line only") << QStringList{""} << QStringList{};
        QTest::newRow("blank line and one") << QStringList{"", "Alt"} << QStringList{"2"};
    }

    void categoriesAreReplaced()
    {
        QFETCH(QStringList, shown);
        QFETCH(QStringList, stored);
        const int p = fx.person(QStringLiteral("Kategorie"));
        // Positional insert into ordnung: the values are PERSON_FK and STIMME_FK, as the other
        // inserts here name them.
        fx.exec(QStringLiteral("insert into ordnung values (%1, 2), (%1, 4)").arg(p));
        Tf_child_form *c = fx.card(p);
        setKategorien(c, shown);
        c->act_speichernExecute();
        QVERIFY2(fx.boxes->messages.isEmpty(), qPrintable(fx.boxes->texts().join('|')));
        QCOMPARE(fx.rows(QStringLiteral("ordnung"), QStringLiteral("STIMME_FK"), p), stored);
    }

    void gridRowsRemovedAddedChanged_data() { gridTabs(); }

    void gridRowsRemovedAddedChanged()
    {
        QFETCH(int, tab);
        const Grid g = gridOf(tab);
        const int p = memberWithRows();
        Tf_child_form *c = fx.card(p);
        kit::ui::StringGrid *grid = g.grid(c);
        const QStringList keys = *g.keys(c);
        showTab(c, tab);
        // setCurrentCell takes the row first, while setCell takes the column first, as the
        // expected rows below show: row 1, B, is the one removed.
        grid->setCurrentCell(1, 0); // row B
        c->act_minusExecute();
        QCOMPARE(gridRows(grid).size(), 2);
        // Removing a row leaves the key list untouched until the save, so the stored row is
        // deleted only when the tab is saved.
        QCOMPARE(*g.keys(c), keys);
        grid->setCell(2, 0, QStringLiteral("A2"));
        // The added row lands at index 2, after the two that are left. For ehrung this writes
        // "2011" into WARUM, giving "2010|2011|D".
        c->act_plusExecute();
        grid->setCell(0, 2, QStringLiteral("2010"));
        grid->setCell(1, 2, QStringLiteral("2011"));
        grid->setCell(2, 2, QStringLiteral("D"));
        c->act_speichernExecute();
        QVERIFY2(fx.boxes->messages.isEmpty(), qPrintable(fx.boxes->texts().join('|')));
        const QStringList expected =
            tab == 2 ? QStringList{"1980|a|A2", "2000|c|C", "2010|2011|D"}
                     : QStringList{"1980|1981|A2", "2000|2001|C", "2010|2011|D"};
        QCOMPARE(fx.rows(g.table, g.columns, p), expected);
        // The grid shows what is stored, with the stored keys.
        QCOMPARE(gridRows(grid), expected);
        QCOMPARE(g.keys(c)->size(), 3);
        // After the save the grid's tag is expected to equal 3, the number of rows now stored.
        QCOMPARE(grid->tag(), 3);
        QVERIFY(!c->geaendert);
        // A save with nothing changed leaves the rows as they are, with no second insert of the
        // new row.
        c->act_speichernExecute();
        QCOMPARE(fx.rows(g.table, g.columns, p), expected);
    }

    // Types into the last cell of row 0 with its editor open, as a user does
    // right before clicking a tool-bar button; the editor keeps the focus.
    static void typeIntoOpenCell(kit::ui::StringGrid *grid, const QString &text)
    {
        // The grid gets focus first so the editor opened by edit() is a live line edit that can
        // take key clicks.
        grid->setFocus();
        const QModelIndex cell = grid->model()->index(0, 2);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        // While an editor is open, indexWidget returns it for that cell; without one the QVERIFY
        // fails.
        auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(cell));
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        // Still only in the editor, not yet in the grid.
        QVERIFY(grid->indexWidget(cell));
        // The typed text is still only in the editor, so each action tried next has to commit the
        // open editor before it acts.
        QVERIFY(grid->cell(2, 0) != text);
    }

    void cellStillBeingEdited_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("how");
        // Four actions times three grid tabs give twelve data rows.
        for (const char *how : {"save command", "close question", "add row", "remove row"}) {
            QTest::addRow("Ehrungen, %s", how) << 2 << how;
            QTest::addRow("Verein, %s", how) << 3 << how;
            QTest::addRow("Vorstand, %s", how) << 4 << how;
        }
    }

    void cellStillBeingEdited()
    {
        QFETCH(int, tab);
        QFETCH(QString, how);
        const Grid g = gridOf(tab);
        const int p = memberWithRows();
        QPointer<Tf_child_form> c = fx.card(p);
        // The editor needs keyboard focus, and focus needs an active window.
        fx.area->show();
        fx.area->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fx.area.get()));
        showTab(c, tab);
        kit::ui::StringGrid *grid = g.grid(c);
        typeIntoOpenCell(grid, QStringLiteral("Getippt"));
        QStringList expected = fx.rows(g.table, g.columns, p);
        // The expected first row keeps its first two fields and takes the typed text as the third;
        // section(0, 1) cuts at the second '|'.
        expected[0] = expected[0].section('|', 0, 1) + QStringLiteral("|Getippt");
        if (how == "save command") {
            // trigger() goes through the QAction, as a tool-bar click does, rather than calling
            // the Execute method directly.
            c->act_speichern->trigger();
        } else if (how == "close question") {
            // The Yes answer is queued before closing, so the question about unsaved data is
            // answered with a save.
            fx.boxes->answers.enqueue(kit::ui::mrYes);
            QVERIFY(c->frame()->close());
            QCOMPARE(fx.boxes->texts(),
                     QStringList({"Es wurden noch Daten gefunden welche noch nicht gespeichert "
                                  "wurden! Sollen sie gespeichert werden?"}));
        } else if (how == "add row") {
            c->act_plus->trigger();
            // Adding a row committed the open editor, and the grid now has the three stored rows
            // plus the new one.
            QCOMPARE(grid->cell(2, 0), QStringLiteral("Getippt"));
            QCOMPARE(grid->rowCount(), 4);
            c->act_speichern->trigger();
        } else {
            // The row being edited goes, the typed text with it.
            grid->setCurrentCell(0, 2);
            c->act_minus->trigger();
            // Removing the row also closes its editor, and row 0 now shows the former row 1's
            // third field, such as "B".
            QVERIFY(!grid->indexWidget(grid->model()->index(0, 2)));
            QCOMPARE(grid->cell(2, 0), expected[1].section('|', 2));
            c->act_speichern->trigger();
            // The removed row is deleted on save, so it drops out of the expected rows.
            expected.removeFirst();
        }
        QCOMPARE(fx.rows(g.table, g.columns, p), expected);
    }

    void gridEmptiedAndRefilled_data() { gridTabs(); }

    void gridEmptiedAndRefilled()
    {
        QFETCH(int, tab);
        const Grid g = gridOf(tab);
        const int p = memberWithRows();
        Tf_child_form *c = fx.card(p);
        kit::ui::StringGrid *grid = g.grid(c);
        showTab(c, tab);
        // Three removals take out all stored rows, leaving one blank row, "||", and a tag of 0.
        for (int i = 0; i < 3; ++i)
            c->act_minusExecute();
        QCOMPARE(gridRows(grid), QStringList({"||"}));
        QCOMPARE(grid->tag(), 0);
        // Rows added after emptying are written, the stored ones deleted.
        c->act_plusExecute();
        // The text goes into row 1 after the blank row 0, yet only "2020|2021|Neu" is stored and
        // shown, so the blank row is dropped.
        grid->setCell(0, 1, QStringLiteral("2020"));
        grid->setCell(1, 1, QStringLiteral("2021"));
        grid->setCell(2, 1, QStringLiteral("Neu"));
        c->act_speichernExecute();
        const QString neu = QStringLiteral("2020|2021|Neu");
        QCOMPARE(fx.rows(g.table, g.columns, p), QStringList({neu}));
        QCOMPARE(gridRows(grid), QStringList({neu}));
        QCOMPARE(grid->tag(), 1);

        // Emptied and saved: nothing stored, one blank row and no junk row.
        c->act_minusExecute();
        // Emptied and saved: the table holds nothing, the grid shows one blank row, and the tag
        // stays 1.
        c->act_speichernExecute();
        QCOMPARE(fx.rows(g.table, g.columns, p), QStringList());
        QCOMPARE(gridRows(grid), QStringList({"||"}));
        QCOMPARE(grid->tag(), 1);
        // Saving the empty grid again must not add a row, for example one made from the blank
        // line.
        c->act_speichernExecute();
        QCOMPARE(fx.rows(g.table, g.columns, p), QStringList());
        // Filling the blank row and saving stores exactly one row.
        grid->setCell(2, 0, QStringLiteral("wieder"));
        c->act_speichernExecute();
        QCOMPARE(fx.rows(g.table, g.columns, p).size(), 1);
    }

    void textLength_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("length");
        // Fifty characters are accepted and fifty-one refused, for each of the four text columns.
        QTest::addColumn<QString>("wording"); // the refusal's own sentences, kept whole
        const QString warum = QStringLiteral(
            "Der Text in der Spalte WARUM ist zulange. Er darf maximal 50 Zeichen lang sein.");
        const QString was = QStringLiteral(
            "Der Text in der Spalte WAS ist zulange. Er darf maximal 50 Zeichen lang sein.");
        const QString chor =
            QStringLiteral("Der Name des Chor ist zulange. Er darf maximal 50 Zeichen lang sein.");
        const QString funktion =
            QStringLiteral("Der Funktionsname ist zulange. Er darf maximal 50 Zeichen lang sein.");
        QTest::newRow("warum 50") << 2 << 1 << 50 << QString();
        QTest::newRow("warum 51") << 2 << 1 << 51 << warum;
        QTest::newRow("was 50") << 2 << 2 << 50 << QString();
        QTest::newRow("was 51") << 2 << 2 << 51 << was;
        QTest::newRow("chor 50") << 3 << 2 << 50 << QString();
        QTest::newRow("chor 51") << 3 << 2 << 51 << chor;
        QTest::newRow("funktion 50") << 4 << 2 << 50 << QString();
        QTest::newRow("funktion 51") << 4 << 2 << 51 << funktion;
    }

    void textLength()
    {
        QFETCH(int, tab);
        QFETCH(int, column);
        QFETCH(int, length);
        QFETCH(QString, wording);
        const Grid g = gridOf(tab);
        const int p = memberWithRows();
        const QStringList before = fx.rows(g.table, g.columns, p);
        Tf_child_form *c = fx.card(p);
        kit::ui::StringGrid *grid = g.grid(c);
        showTab(c, tab);
        // A change before the long row and a removal: nothing of it may be written.
        grid->setCell(0, 0, QStringLiteral("1111"));
        grid->setCurrentCell(0, 0);
        c->act_plusExecute();
        // The text uses 'ä', which takes two bytes in UTF-8, so the limit is checked in
        // characters. The final 'E' shows whether the text was cut short.
        const QString text = QString(length - 1, QChar(u'ä')) + QLatin1Char('E');
        // The long text goes into row 3, the row just added.
        grid->setCell(column, 3, text);
        grid->setCurrentCell(2, 0);
        c->act_minusExecute();
        // Marked as edited so the save runs even though only cells were set.
        c->geaendert = true;
        c->act_speichernExecute();
        if (wording.isEmpty()) {
            QVERIFY2(fx.boxes->messages.isEmpty(), qPrintable(fx.boxes->texts().join('|')));
            // The whole text is stored, ending in its 'E'.
            QVERIFY(fx.rows(g.table, g.columns, p).join('\n').contains(text));
            // Three stored rows plus one added minus one removed leave three.
            QCOMPARE(fx.rows(g.table, g.columns, p).size(), 3);
            QVERIFY(!c->geaendert);
        } else {
            // The long text stands in the third row once the first is removed;
            // the row is told after the wording, in a sentence of its own.
            QCOMPARE(fx.boxes->texts(),
                     QStringList({wording + QStringLiteral(" Er steht in Zeile 3.")}));
            QCOMPARE(fx.boxes->messages[0].type, kit::ui::MsgType::Error);
            // The refusal is an error box with an OK button only.
            QCOMPARE(fx.boxes->messages[0].buttons, int(kit::ui::mbOK));
            // No part of the tab was written: neither the 1111 change, the removal nor the new
            // row.
            QCOMPARE(fx.rows(g.table, g.columns, p), before);
            // The user's input stays to be shortened.
            QCOMPARE(grid->cell(column, 2), text);
            QVERIFY(c->geaendert);
        }
    }

    // A year cell takes a whole number, with blanks around it or not, or
    // nothing, which is stored as 0. Anything else is refused before anything
    // of the tab is written: stored as 0, it would wipe out the year it replaced.
    void yearCell_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("year");    // as stored, empty when refused
        QTest::addColumn<QString>("message"); // the refusal, empty when saved
        const struct
        {
            int tab, column;
            const char *spalte, *seite;
        } cells[] = {
            {2, 0, "Jahr", "Ehrungen"}, {3, 0, "von", "Verein"},   {3, 1, "bis", "Verein"},
            {4, 0, "von", "Vorstand"},  {4, 1, "bis", "Vorstand"},
        };
        // The text as the message quotes it.
        const QList<std::pair<QString, QString>> wrong{
            {QStringLiteral("19x4"), QStringLiteral("19x4")},
            {QStringLiteral("-"), QStringLiteral("-")},
            {QStringLiteral("19 4"), QStringLiteral("19 4")},
            {QStringLiteral("19\t4"), QStringLiteral("19\u24094")},
            {QStringLiteral("1.984"), QStringLiteral("1.984")},
            {QStringLiteral("1e3"), QStringLiteral("1e3")},
            {kArabisch, kArabisch},
        };
        // Each of the five year cells gets thirteen rows: seven refused texts, two out of range,
        // two at the bounds, one with blanks around it and one empty.
        for (const auto &cell : cells) {
            // The message names row 2 because the test writes into the grid's row index 1.
            const QString where =
                QStringLiteral("In Zeile 2, Spalte „%1“ der Seite „%2“")
                    .arg(QString::fromUtf8(cell.spalte), QString::fromUtf8(cell.seite));
            for (const auto &[text, shown] : wrong)
                QTest::addRow("%s %s, %s", cell.seite, cell.spalte, qPrintable(shown))
                    << cell.tab << cell.column << text << QString()
                    << QStringLiteral("%1 steht „%2“; dort gehört eine Jahreszahl hin. %3")
                           .arg(where, shown, kNichts);
            // Beyond the column's range: the server would refuse the write
            // without saying which cell.
            for (const QString &text : {QStringLiteral("32768"), QStringLiteral("-32769")})
                QTest::addRow("%s %s, %s", cell.seite, cell.spalte, qPrintable(text))
                    << cell.tab << cell.column << text << QString()
                    << QStringLiteral("%1 steht „%2“; die Zahl liegt nicht im Bereich von -32768 "
                                      "bis 32767. %3")
                           .arg(where, text, kNichts);
            // -32768 and 32767, the signed 16-bit bounds, are accepted and stored as typed.
            for (const QString &text : {QStringLiteral("32767"), QStringLiteral("-32768")})
                QTest::addRow("%s %s, %s", cell.seite, cell.spalte, qPrintable(text))
                    << cell.tab << cell.column << text << text << QString();
            // Blanks around a number are trimmed, so " 1984 " is stored as 1984.
            QTest::addRow("%s %s, blanks around", cell.seite, cell.spalte)
                << cell.tab << cell.column << QStringLiteral(" 1984 ") << QStringLiteral("1984")
                << QString();
            // An empty cell is stored as 0.
            QTest::addRow("%s %s, empty", cell.seite, cell.spalte)
                << cell.tab << cell.column << QString() << QStringLiteral("0") << QString();
        }
    }

    void yearCell()
    {
        QFETCH(int, tab);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, year);
        QFETCH(QString, message);
        const Grid g = gridOf(tab);
        const int p = memberWithRows();
        const QStringList before = fx.rows(g.table, g.columns, p);
        Tf_child_form *c = fx.card(p);
        kit::ui::StringGrid *grid = g.grid(c);
        showTab(c, tab);
        // A change in the row before: written only with the year.
        grid->setCell(2, 0, QStringLiteral("neu"));
        grid->setCell(column, 1, text);
        c->geaendert = true;
        // speichern returns the result, so a refused save can be checked directly.
        const bool saved = c->speichern(tab);
        const QStringList stored = fx.rows(g.table, g.columns, p);
        if (message.isEmpty()) {
            QVERIFY(saved);
            QVERIFY2(fx.boxes->messages.isEmpty(), qPrintable(fx.boxes->texts().join('|')));
            QStringList expected = before;
            // The expected rows start from the stored ones: row 0 gets "neu" in field 2, and row 1
            // gets the year in the tested field. For example, ehrung "1990|b|B" becomes
            // "1984|b|B".
            QStringList first = expected[0].split('|');
            first[2] = QStringLiteral("neu");
            expected[0] = first.join('|');
            QStringList second = expected[1].split('|');
            second[column] = year;
            expected[1] = second.join('|');
            // Both lists are sorted, so the check does not depend on the order the rows are read
            // back.
            expected.sort();
            QStringList got = stored;
            got.sort();
            QCOMPARE(got, expected);
            QVERIFY(!c->geaendert);
        } else {
            QVERIFY(!saved);
            QCOMPARE(fx.boxes->texts(), QStringList({message}));
            QCOMPARE(fx.boxes->messages[0].type, kit::ui::MsgType::Error);
            // The whole table is unchanged, including row 0's "neu", because the check runs before
            // anything of the tab is written.
            QCOMPARE(stored, before);
            // The typed year stays to be mended.
            QCOMPARE(grid->cell(column, 1), text);
            QCOMPARE(grid->cell(2, 0), QStringLiteral("neu"));
            QVERIFY(c->geaendert);
        }
    }

    // The entry year is refused as a year cell is, naming its field and tab,
    // by a save of either person tab: stored as 0, it would wipe out the year
    // it replaced and count the member wrong in the year statistics.
    void entryYear_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");  // the field's text: it takes four characters
        QTest::addColumn<QString>("year");   // as stored, empty when refused
        QTest::addColumn<QString>("reason"); // the refusal's reason, empty when saved
        const QString keine = QStringLiteral("dort gehört eine Jahreszahl hin.");
        const QString x = QStringLiteral("19x4");
        QTest::newRow("19x4") << 1 << x << x << QString() << keine;
        QTest::newRow("19x4, saved on Name/Adresse") << 0 << x << x << QString() << keine;
        QTest::newRow("Arabic-Indic digits") << 1 << kArabisch << kArabisch << QString() << keine;
        // The field takes only four characters, so "1.984" shows and is quoted as "1.98".
        QTest::newRow("1.984") << 1 << QStringLiteral("1.984") << QStringLiteral("1.98")
                               << QString() << keine;
        QTest::newRow("1e3") << 1 << QStringLiteral("1e3") << QStringLiteral("1e3") << QString()
                             << keine;
        QTest::newRow("-") << 0 << QStringLiteral("-") << QStringLiteral("-") << QString() << keine;
        QTest::newRow("empty") << 1 << QString() << QString() << QStringLiteral("0") << QString();
        QTest::newRow("empty, saved on Name/Adresse")
            << 0 << QString() << QString() << QStringLiteral("0") << QString();
        QTest::newRow("1984") << 1 << QStringLiteral("1984") << QStringLiteral("1984")
                              << QStringLiteral("1984") << QString();
        // "-12" is stored, so only the form of the number is checked, not whether it is a
        // plausible year.
        QTest::newRow("-12") << 0 << QStringLiteral("-12") << QStringLiteral("-12")
                             << QStringLiteral("-12") << QString();
    }

    void entryYear()
    {
        QFETCH(int, tab);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, year);
        QFETCH(QString, reason);
        const int p = fx.full_member();
        // A stored year of 1975 makes an overwrite with 0 visible in the person row.
        fx.exec(
            QStringLiteral("update person set EINTRITSJAHR = 1975 where PERSON_PK = %1").arg(p));
        const QStringList before = personRows(p);
        Tf_child_form *c = fx.card(p);
        showTab(c, tab);
        c->edt_name->setText(QStringLiteral("Meier"));
        // Typed key by key over the stored year, as a user does.
        c->edt_jahr->selectAll();
        // Delete after selectAll clears the stored year before the new text is typed.
        QTest::keyClick(c->edt_jahr, Qt::Key_Delete);
        // Each character is sent as its own key event carrying that text, so the field's length
        // limit applies as it does to typing.
        for (const QChar ch : typed)
            QTest::sendKeyEvent(QTest::Click, c->edt_jahr, Qt::Key_unknown, QString(ch),
                                Qt::NoModifier);
        QCOMPARE(c->edt_jahr->text(), shown);
        // Typing alone marks the card as edited; the test does not set geaendert here.
        QVERIFY(c->geaendert);
        const bool saved = c->speichern(tab);
        if (reason.isEmpty()) {
            QVERIFY(saved);
            QVERIFY2(fx.boxes->messages.isEmpty(), qPrintable(fx.boxes->texts().join('|')));
            QCOMPARE(fx.value(QStringLiteral("select concat(NAME, '|', EINTRITSJAHR) from person "
                                             "where PERSON_PK = %1")
                                  .arg(p)),
                     QStringLiteral("Meier|") + year);
            QVERIFY(!c->geaendert);
        } else {
            QVERIFY(!saved);
            // The message names the field and the Zusatzinformation tab even when the save is made
            // from Name/Adresse.
            QCOMPARE(fx.boxes->texts(),
                     QStringList({QStringLiteral("Im Feld „Eintritsjahr“ der Seite "
                                                 "„Zusatzinformation“ steht „%1“; %2 %3")
                                      .arg(shown, reason, kNichts)}));
            QCOMPARE(fx.boxes->messages[0].type, kit::ui::MsgType::Error);
            // The person row, its categories and its phones are unchanged, so the name change to
            // Meier was not written either.
            QCOMPARE(personRows(p), before);
            // The edits stay to be mended.
            QCOMPARE(c->edt_jahr->text(), shown);
            QCOMPARE(c->edt_name->text(), QStringLiteral("Meier"));
            QVERIFY(c->geaendert);
        }
    }

    void remarks()
    {
        const int p = fx.person(QStringLiteral("Bemerkung"));
        Tf_child_form *c = fx.card(p);
        showTab(c, 5);
        // Several lines with umlauts, ß, an en dash, the euro sign, an empty line and leading
        // spaces.
        const QString text = QStringLiteral("Erste Zeile\nÄÖÜ äöü ß – 5 €\n\n  eingerückt");
        c->mem_bemerkung->setPlainText(text);
        c->act_speichernExecute();
        // Line breaks are stored as CRLF, and a newly loaded card shows plain newlines again.
        QCOMPARE(
            fx.value(QStringLiteral("select BEMERKUNG from person where PERSON_PK = %1").arg(p)),
            QString(text).replace(QLatin1String("\n"), QLatin1String("\r\n")));
        QVERIFY(!c->geaendert);
        Tf_child_form *again = fx.card(p);
        QCOMPARE(again->mem_bemerkung->toPlainText(), text);
    }

    void blankMemberSavedWithoutJunkRows()
    {
        const int p = fx.person(QStringLiteral("Leer"));
        Tf_child_form *c = fx.card(p);
        // Saves each of the six tabs of a member with nothing filled in.
        for (int tab = 0; tab < 6; ++tab) {
            showTab(c, tab);
            c->act_speichernExecute();
        }
        QVERIFY2(fx.boxes->messages.isEmpty(), qPrintable(fx.boxes->texts().join('|')));
        // No detail table gets a row from the blank lines the card shows.
        for (const QString &table : QStringList{"telefon", "ehrung", "chor", "vorstand", "ordnung"})
            QVERIFY2(count(table, p) == 0, qPrintable(table));
        // The card still shows one blank phone row and one blank honour row.
        QCOMPARE(c->anz_telefon, 1);
        QCOMPARE(gridRows(c->sgr_ehre), QStringList({"||"}));
    }

    void aReaderNeverWrites()
    {
        const int p = memberWithRows();
        fx.exec(QStringLiteral("insert into ordnung values (%1, 1)").arg(p));
        // Opened with the LESEN login.
        Tf_child_form *c = fx.card(p, QStringLiteral("LESEN"));
        c->edt_name->setText(QStringLiteral("Geändert"));
        c->sgr_ehre->setCell(2, 0, QStringLiteral("X"));
        c->mem_bemerkung->setPlainText(QStringLiteral("X"));
        c->lbx_kategorie->clear();
        for (int tab = 0; tab < 6; ++tab) {
            c->geaendert = true;
            // Each of the six tabs refuses the save, even with geaendert set.
            QVERIFY(!c->speichern(tab));
        }
        c->geaendert = true;
        // Closing asks nothing and succeeds, so a reader's edits are not offered for saving.
        QVERIFY(c->query_close());
        QVERIFY(fx.boxes->messages.isEmpty());
        QCOMPARE(fx.value(QStringLiteral("select NAME from person where PERSON_PK = %1").arg(p)),
                 QStringLiteral("Reihen"));
        QCOMPARE(fx.rows(QStringLiteral("ehrung"), QStringLiteral("WAS"), p),
                 QStringList({"A", "B", "C"}));
        // The category row is still there, although the card's category list was cleared.
        QCOMPARE(count(QStringLiteral("ordnung"), p), 1);
        QCOMPARE(fx.value(QStringLiteral("select coalesce(BEMERKUNG, '') from person where "
                                         "PERSON_PK = %1")
                              .arg(p)),
                 QString());
    }

    void aCardWhoseLoadFailedNeverSaves()
    {
        const int p = memberWithRows();
        // The renamed column makes the card's load fail. It is renamed back before the saves, so
        // those saves could work against the table, and the refusal below comes from the failed
        // load.
        fx.exec(QStringLiteral("alter table person rename column GEWORBEN to GEWORBEN_weg"));
        Tf_child_form *c = fx.card(p);
        fx.exec(QStringLiteral("alter table person rename column GEWORBEN_weg to GEWORBEN"));
        // The boxes from the failed load are cleared, so the count below covers only the six
        // saves.
        fx.boxes->clear();
        c->edt_name->setText(QStringLiteral("Leer überschrieben"));
        for (int tab = 0; tab < 6; ++tab) {
            c->geaendert = true;
            QVERIFY(!c->speichern(tab));
            QVERIFY(c->geaendert);
        }
        // One box for each refused save.
        QCOMPARE(fx.boxes->messages.size(), 6);
        QCOMPARE(fx.value(QStringLiteral("select NAME from person where PERSON_PK = %1").arg(p)),
                 QStringLiteral("Reihen"));
        QCOMPARE(count(QStringLiteral("ehrung"), p), 3);
    }

    void detailTabsOfANewCardAreRefused_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("Ehrungen") << 2;
        QTest::newRow("Bemerkungen") << 5;
    }

    void detailTabsOfANewCardAreRefused()
    {
        QFETCH(int, tab);
        Tf_child_form *c = fx.card();
        // Edits on the honour grid and on the remarks, tabs that need a stored member.
        c->sgr_ehre->setCell(2, 0, QStringLiteral("X"));
        c->mem_bemerkung->setPlainText(QStringLiteral("X"));
        showTab(c, tab);
        c->geaendert = true;
        c->act_speichernExecute();
        QCOMPARE(fx.boxes->messages.size(), 1);
        QVERIFY(c->geaendert);
        // pnummer stays 0, so no member was created as a side effect of saving a detail tab.
        QCOMPARE(c->pnummer, 0);
        QCOMPARE(fx.value(QStringLiteral("select count(*) from ehrung where WAS = 'X'")),
                 QStringLiteral("0"));
    }
};

QTEST_MAIN(SpeichernTest)
#include "tst_speichern.moc"
