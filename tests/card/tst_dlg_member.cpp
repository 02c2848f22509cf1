/*
 * Checks the member tree, search, hit list and delete dialogs against a test database of their
 * own, which initTestCase fills with four voice groups, four people and their assignments before
 * it builds the data module and logs in. Most slots pair a _data table with a slot that fetches
 * each row, builds the named dialog and compares captions, buttons, hints, help contexts and the
 * close box. The tree tests flatten the tree with treeOf and compare it with kBaum. Tests that
 * change tables put them back before their checks, so later slots see the fixture again. The grid
 * tests use gridDialog, so one body covers both the hit list and the delete list.
 */
#include "DialogRecorder.h"
#include "MemberDbFixture.h"
#include "TestDb.h"
#include "card/Dlg_delete.h"
#include "card/Dlg_name.h"
#include "card/Dlg_suche.h"
#include "card/Dlg_sucherg.h"
#include "data/Db_zugriff.h"
#include "data/Main_dm.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/Help.h"
#include "kit/ui/Hints.h"

#include <QtTest>

using namespace kit::ui;

// The member tree, search, hit list and delete dialogs. The tree reads a
// database of its own on the real server.
static const QString kDb = QStringLiteral("hv_dlg_member");

class DlgMemberTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Tdm_main> dm;

    // Runs one statement on kDb through testdb::adminQuery. The tests use it to seed, alter and
    // restore the tables around the dialogs.
    static void exec(const QString &sql) { testdb::adminQuery(kDb, sql); }

    // The tree of the fixture, as treeOf writes it.
    const QStringList kBaum{
        "Sopran #0",       "  5 Adler Anna #5", "  6 Berg Bernd #6", "Alt #0", "  5 Adler Anna #5",
        "  7 Zorn Zoe #7", "Tenor #0",
        "   #0", // a group without members: one empty node
        "7 Gäste #0",      "  8 Abt Xaver #8",
    };

    // The tree as lines: roots as they stand, children indented with their key.
    static QStringList treeOf(const Tdlg_name &d)
    {
        // Roots get " #" and their key appended, and children get two leading spaces as well. For
        // example, root "Sopran" with key 0 becomes "Sopran #0", and its child "5 Adler Anna" with
        // key 5 becomes "  5 Adler Anna #5". Only roots and their direct children are walked.
        QStringList out;
        for (int i = 0; i < d.trev_name->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *root = d.trev_name->topLevelItem(i);
            // pnummer_of is read for roots too, so each group shows #0, even "7 Gäste", whose name
            // begins with a member's number.
            out << root->text(0) + QStringLiteral(" #%1").arg(Tdlg_name::pnummer_of(root));
            for (int j = 0; j < root->childCount(); ++j) {
                const QTreeWidgetItem *node = root->child(j);
                out << QStringLiteral("  ") + node->text(0) +
                           QStringLiteral(" #%1").arg(Tdlg_name::pnummer_of(node));
            }
        }
        return out;
    }

    // The delete list or the hit list.
    static std::unique_ptr<QDialog> gridDialog(bool deleteDialog)
    {
        // Both dialogs are returned as QDialog. Callers then find the grid and header by their
        // object names, stg_delete and hct_delete.
        if (deleteDialog)
            return std::make_unique<Tdlg_delete>();
        return std::make_unique<Tdlg_sucherg>();
    }

    // Widths are read left to right. Comparing the whole list catches a change in any column, not
    // only the one resized.
    static QList<int> columnWidths(const kit::ui::StringGrid *grid)
    {
        QList<int> out;
        for (int k = 0; k < grid->columnCount(); ++k)
            out << grid->columnWidth(k);
        return out;
    }

private slots:
    void initTestCase()
    {
        // Group keys 1 to 4 and person keys 5 to 8 do not overlap, so a non-zero #n in kBaum can
        // only be a person.
        testdb::createMemberDb(kDb);
        // Voice groups in key order: one whose name begins with a member's
        // number, one without members. Anna sings in two groups.
        exec("insert into stimme (STIMME_PK, ART_STIMME) values (1, 'Sopran'), (2, 'Alt'), "
             "(3, 'Tenor'), (4, '7 Gäste')");
        exec("insert into person (PERSON_PK, NAME, VORNAME) values (5, 'Adler', 'Anna'), "
             "(6, 'Berg', 'Bernd'), (7, 'Zorn', 'Zoe'), (8, 'Abt', 'Xaver')");
        // Anna (5) is in Sopran and Alt. Tenor (3) gets no rows, so it shows one empty node. Xaver
        // (8) is the only member of '7 Gäste'.
        exec("insert into ordnung (PERSON_FK, STIMME_FK) values (5, 1), (6, 1), (5, 2), (7, 2), "
             "(8, 4)");
        dm = std::make_unique<Tdm_main>();
        dm_main = dm.get();
        Tdb_zugriff db;
        // If logInAs returns anything but 0, initTestCase fails and QtTest skips every later slot.
        QCOMPARE(logInAs(db, "LESEN", kDb), 0);
    }

    void cleanupTestCase() { dm.reset(); }

    void forms_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("helpContext");
        QTest::addColumn<QStringList>("buttons"); // object name=text
        QTest::addColumn<bool>("closeBox");
        // Trailing spaces in expected texts such as "&Hilfe " are part of the text and compared
        // exactly. closeBox is true where the window keeps its close button.
        QTest::newRow("tree") << "dlg_name"
                              << "Namenliste" << 103
                              << QStringList{"btn_ok=OK", "btn_cancel=&Abbrechen",
                                             "btn_hilfe=&Hilfe "}
                              << true;
        QTest::newRow("search") << "dlg_suche"
                                << "Suche Mitglied" << 103
                                << QStringList{"btn_ok=OK", "btn_cancel=&Abbrechen",
                                               "btn_help=&Hilfe "}
                                << false;
        QTest::newRow("hits") << "dlg_sucherg"
                              << "Mitglied anzeigen" << 104
                              << QStringList{"btn_ja=OK", "btn_nein=&Abbrechen",
                                             "btn_hilfe=&Hilfe "}
                              << true;
        QTest::newRow("delete") << "dlg_delete"
                                << "Mitglied Löschen?" << 122
                                << QStringList{"btn_ja=&Ja ", "btn_nein=&Nein ",
                                               "btn_hilfe=&Hilfe "}
                                << false;
    }

    void forms()
    {
        QFETCH(QString, form);
        QFETCH(QString, caption);
        QFETCH(int, helpContext);
        QFETCH(QStringList, buttons);
        QFETCH(bool, closeBox);
        std::unique_ptr<QDialog> d;
        // Any form name other than the first three builds Tdlg_delete, so a misspelt row would
        // silently test the delete dialog.
        if (form == "dlg_name")
            d = std::make_unique<Tdlg_name>();
        else if (form == "dlg_suche")
            d = std::make_unique<Tdlg_suche>();
        else if (form == "dlg_sucherg")
            d = std::make_unique<Tdlg_sucherg>();
        else
            d = std::make_unique<Tdlg_delete>();
        QCOMPARE(d->objectName(), form);
        QCOMPARE(d->windowTitle(), caption);
        QCOMPARE(helpContextOf(d.get()), helpContext);
        for (const QString &b : buttons) {
            // The object name is everything before the first '='. section('=', 1) takes everything
            // after it, so a button text could itself contain '='.
            const QString name = b.section('=', 0, 0);
            auto *button = d->findChild<QPushButton *>(name);
            QVERIFY2(button, qPrintable(name));
            QCOMPARE(button->text(), b.section('=', 1));
        }
        // A dialog counts as having a close box when it does not customize its window hints at
        // all, or when it customizes them and keeps WindowCloseButtonHint. For example,
        // CustomizeWindowHint without the close hint gives false, as the search and delete rows
        // expect.
        const bool hasCloseBox = !d->windowFlags().testFlag(Qt::CustomizeWindowHint) ||
                                 d->windowFlags().testFlag(Qt::WindowCloseButtonHint);
        QCOMPARE(hasCloseBox, closeBox);
    }

    // The tree's OK and cancel buttons ask for help context 1; the delete
    // list's buttons have no hints.
    void buttonHintsAndHelp_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("helpContext");
        QTest::newRow("tree OK") << "dlg_name"
                                 << "btn_ok"
                                 << "OK|Daten speichern" << 1;
        QTest::newRow("tree cancel") << "dlg_name"
                                     << "btn_cancel"
                                     << "Abbrechen|Daten verwerfen" << 1;
        QTest::newRow("tree help") << "dlg_name"
                                   << "btn_hilfe"
                                   << "Hilfe|Hilfe aufrufen" << 103;
        QTest::newRow("hits OK") << "dlg_sucherg"
                                 << "btn_ja"
                                 << "OK|Daten speichern" << 104;
        QTest::newRow("hits cancel") << "dlg_sucherg"
                                     << "btn_nein"
                                     << "Abbrechen|Daten verwerfen" << 104;
        QTest::newRow("hits help") << "dlg_sucherg"
                                   << "btn_hilfe"
                                   << "Hilfe|Hilfe aufrufen" << 104;
        QTest::newRow("delete yes") << "dlg_delete"
                                    << "btn_ja" << QString() << 122;
        QTest::newRow("delete no") << "dlg_delete"
                                   << "btn_nein" << QString() << 122;
        QTest::newRow("delete help") << "dlg_delete"
                                     << "btn_hilfe" << QString() << 122;
    }

    void buttonHintsAndHelp()
    {
        QFETCH(QString, form);
        QFETCH(QString, button);
        QFETCH(QString, hint);
        QFETCH(int, helpContext);
        // Kept for the slot's length so that message boxes raised while the dialog is built are
        // recorded in boxes.messages.
        DialogRecorder boxes;
        std::unique_ptr<QDialog> d;
        if (form == "dlg_name")
            d = std::make_unique<Tdlg_name>();
        else
            d = gridDialog(form == "dlg_delete");
        // findChild matches the object name, so a renamed button fails here rather than at the
        // hint compare.
        auto *b = d->findChild<QPushButton *>(button);
        QVERIFY(b);
        QCOMPARE(hintOf(b), hint);
        // The tooltip must equal the hint's part before '|', so "OK|Daten speichern" gives "OK".
        // For the delete buttons the hint is a null QString, so the tooltip must be empty.
        QCOMPARE(b->toolTip(), hint.section('|', 0, 0));
        QCOMPARE(helpContextOf(b), helpContext);
    }

    void treeListsEveryGroupWithItsMembers()
    {
        DialogRecorder boxes;
        Tdlg_name d;
        // The label text, including its trailing colon and space, is compared exactly.
        QCOMPARE(d.lbl_wer->text(), QStringLiteral("Karteikarte anzeigen Für :"));
        QCOMPARE(treeOf(d), kBaum);
        QVERIFY(boxes.messages.isEmpty());
        // After reading, the tree dialog holds no db_zugriff, has gelesen set, and starts with
        // every group collapsed.
        QVERIFY(!d.db_zugriff);
        QVERIFY(d.gelesen);
        for (int i = 0; i < d.trev_name->topLevelItemCount(); ++i)
            QVERIFY(!d.trev_name->topLevelItem(i)->isExpanded());
    }

    // Groups go by key: two whose names compare equal keep their own members,
    // and a member assigned twice to a group (older versions did so) is there
    // once.
    void treeKeepsGroupsOfEqualNamesApart()
    {
        // Adds 'ALT' beside 'Alt' and a second 'Sopran'. It also repeats Anna's existing (5, 1)
        // row and gives Zoe (7, 6) twice.
        exec("insert into stimme (STIMME_PK, ART_STIMME) values (5, 'ALT'), (6, 'Sopran')");
        exec("insert into ordnung (PERSON_FK, STIMME_FK) values (6, 5), (5, 1), (7, 6), (7, 6)");
        DialogRecorder boxes;
        QStringList tree;
        {
            // The dialog lives only in this block. Its tree is copied out first, and the tables
            // are restored after the dialog is gone.
            Tdlg_name d;
            QVERIFY(d.gelesen);
            tree = treeOf(d);
        }
        // This removes both (5, 1) rows, the fixture's and the duplicate, so the next line puts
        // back exactly one.
        exec("delete from ordnung where STIMME_FK in (5, 6) or (PERSON_FK = 5 and STIMME_FK = 1)");
        exec("insert into ordnung (PERSON_FK, STIMME_FK) values (5, 1)");
        exec("delete from stimme where STIMME_PK in (5, 6)");
        // The new groups follow kBaum in key order: ALT (5) with Bernd, then the second Sopran (6)
        // with Zoe shown once despite two rows.
        const QStringList expected =
            kBaum + QStringList{"ALT #0", "  6 Berg Bernd #6", "Sopran #0", "  7 Zorn Zoe #7"};
        // Compared only after restoring, because a failing QCOMPARE returns at once and would
        // otherwise leave the extra rows for later slots.
        QCOMPARE(tree, expected);
        QVERIFY(boxes.messages.isEmpty());
    }

    // A read that fails has said so in its box; the tree is not worth showing.
    void treeOfAFailedRead_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("says");
        QTest::newRow("groups") << "stimme"
                                << ". Die Stimmen können nicht ausgelesen werden.";
        QTest::newRow("members") << "ordnung"
                                 << " Die Namen können nicht aus der Datenbank gelesen werden";
    }

    void treeOfAFailedRead()
    {
        QFETCH(QString, table);
        QFETCH(QString, says);
        DialogRecorder boxes;
        // Renaming makes the dialog's query fail without losing data. The name is restored before
        // any check, since a failed check returns and would leave the table renamed.
        exec(QStringLiteral("rename table %1 to %1_weg").arg(table));
        bool gelesen = true;
        {
            Tdlg_name d;
            gelesen = d.gelesen;
        }
        exec(QStringLiteral("rename table %1_weg to %1").arg(table));
        QVERIFY(!gelesen);
        // Exactly one message must appear, ending with the row's text. On failure, QVERIFY2 prints
        // every recorded text joined by '|'.
        QCOMPARE(boxes.messages.size(), 1);
        QVERIFY2(boxes.messages.first().text.endsWith(says), qPrintable(boxes.texts().join('|')));
        // A fresh dialog built after the rename back reads again, so the failure left nothing
        // behind.
        Tdlg_name d;
        QVERIFY(d.gelesen);
    }

    void chosenNodeGivesNumberAndCaption_data()
    {
        QTest::addColumn<int>("root");
        QTest::addColumn<int>("child"); // -1: the root itself
        QTest::addColumn<int>("pnummer");
        QTest::addColumn<QString>("caption");
        // Roots by index are Sopran 0, Alt 1, Tenor 2 and "7 Gäste" 3. Alt's second child is Zoe,
        // whose text "7 Zorn Zoe" gives the caption "Zorn Zoe" without the number.
        QTest::newRow("member") << 1 << 1 << 7 << "Zorn Zoe";
        QTest::newRow("member in a second group") << 1 << 0 << 5 << "Adler Anna";
        QTest::newRow("voice group") << 0 << -1 << 0 << "Sopran";
        // Not member 7, although the text begins with "7 ".
        QTest::newRow("group named with a number") << 3 << -1 << 0 << "Gäste";
        // Tenor's lone empty node yields key 0 and an empty caption.
        QTest::newRow("empty node of an empty group") << 2 << 0 << 0 << "";
    }

    void chosenNodeGivesNumberAndCaption()
    {
        QFETCH(int, root);
        QFETCH(int, child);
        QFETCH(int, pnummer);
        QFETCH(QString, caption);
        Tdlg_name d;
        QTreeWidgetItem *node = d.trev_name->topLevelItem(root);
        if (child >= 0)
            node = node->child(child);
        // Setting the current item is enough here, because pnummer_of and caption_of read the item
        // they are given.
        d.trev_name->setCurrentItem(node);
        QCOMPARE(Tdlg_name::pnummer_of(d.trev_name->currentItem()), pnummer);
        QCOMPARE(Tdlg_name::caption_of(d.trev_name->currentItem()), caption);
    }

    void treeExpandsOnlyTheChosenBranch()
    {
        Tdlg_name d;
        QTreeWidget *tree = d.trev_name;
        // Choosing Bernd expands Sopran. Choosing Alt then expands Alt and collapses Sopran, and
        // choosing Anna inside Alt keeps Alt open.
        tree->setCurrentItem(tree->topLevelItem(0)->child(1));
        QVERIFY(tree->topLevelItem(0)->isExpanded());
        tree->setCurrentItem(tree->topLevelItem(1));
        QVERIFY(tree->topLevelItem(1)->isExpanded());
        QVERIFY(!tree->topLevelItem(0)->isExpanded());
        tree->setCurrentItem(tree->topLevelItem(1)->child(0));
        QVERIFY(tree->topLevelItem(1)->isExpanded());
    }

    void treeIsReadOnlyAndDoubleClickChooses()
    {
        Tdlg_name d;
        // The dialog must be shown for focusWidget to report the tree and for the double click to
        // close a visible window.
        d.show();
        QCOMPARE(d.focusWidget(), d.trev_name);
        QCOMPARE(d.trev_name->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(d.trev_name->indentation(), 19);
        d.trev_name->setCurrentItem(d.trev_name->topLevelItem(0)->child(0));
        // Without a position, QTest clicks the viewport's centre. The checks then expect
        // acceptance with Anna (5) still current.
        QTest::mouseDClick(d.trev_name->viewport(), Qt::LeftButton);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(Tdlg_name::pnummer_of(d.trev_name->currentItem()), 5);
    }

    void searchEditStartsEmptyAndKeepsWhatIsTyped()
    {
        Tdlg_suche d;
        QCOMPARE(d.led_suchname->text(), QString());
        QCOMPARE(d.led_suchname_label->text(), QStringLiteral("Name :"));
        QCOMPARE(d.led_suchname_label->buddy(), d.led_suchname);
        // Leading and trailing spaces are typed and must survive unchanged in the edit.
        QTest::keyClicks(d.led_suchname, QStringLiteral("  ad "));
        QCOMPARE(d.led_suchname->text(), QStringLiteral("  ad "));
        QCOMPARE(hintOf(d.btn_ok), QStringLiteral("OK|Daten speichern"));
        QCOMPARE(hintOf(d.btn_cancel), QStringLiteral("Abbrechen|Daten verwerfen"));
        QCOMPARE(hintOf(d.btn_help), QStringLiteral("Hilfe|Hilfe aufrufen"));
    }

    void gridDialogsStartWithFourEmptyRows_data()
    {
        QTest::addColumn<bool>("deleteDialog");
        QTest::addColumn<QStringList>("sections");
        QTest::newRow("hits") << false << QStringList{"ID", "Name", "Vorname"};
        QTest::newRow("delete") << true << QStringList{"ID", "Name", "Vorname", "Kategorie"};
    }

    void gridDialogsStartWithFourEmptyRows()
    {
        QFETCH(bool, deleteDialog);
        QFETCH(QStringList, sections);
        const std::unique_ptr<QDialog> d = gridDialog(deleteDialog);
        // Both grid dialogs use the object names stg_delete and hct_delete, which is what lets one
        // test body cover both.
        auto *grid = d->findChild<kit::ui::StringGrid *>("stg_delete");
        auto *header = d->findChild<kit::ui::HeaderControl *>("hct_delete");
        QStringList texts;
        for (int i = 0; i < header->count(); ++i)
            texts << header->model()->headerData(i, Qt::Horizontal).toString();
        QCOMPARE(texts, sections);
        QCOMPARE(grid->columnCount(), sections.size());
        // Four rows are expected, but only cell (0, 0) is checked for being empty.
        QCOMPARE(grid->rowCount(), 4);
        QCOMPARE(grid->cell(0, 0), QString());
        QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(helpContextOf(grid), 18);
    }

    void gridColumnsFollowTheHeader_data()
    {
        QTest::addColumn<bool>("deleteDialog");
        QTest::addColumn<int>("section"); // -1: as created
        QTest::addColumn<int>("dragTo");
        QTest::addColumn<QList<int>>("widths");
        // A grid column is 2 pixels narrower than its section for ID and Name, and 1 pixel
        // narrower for Vorname and Kategorie. ID is capped at 100 and Vorname at 500, so ID
        // dragged to 150 gives 98 and Vorname dragged to 800 gives 499.
        QTest::newRow("hits as created") << false << -1 << 0 << QList<int>{48, 148, 149};
        QTest::newRow("delete as created") << true << -1 << 0 << QList<int>{48, 148, 149, 149};
        QTest::newRow("Name to 300") << true << 1 << 300 << QList<int>{48, 298, 149, 149};
        QTest::newRow("ID stops at 100") << true << 0 << 150 << QList<int>{98, 148, 149, 149};
        QTest::newRow("ID narrower") << false << 0 << 30 << QList<int>{28, 148, 149};
        QTest::newRow("Vorname stops at 500") << false << 2 << 800 << QList<int>{48, 148, 499};
        QTest::newRow("Kategorie to 80") << true << 3 << 80 << QList<int>{48, 148, 149, 79};
    }

    void gridColumnsFollowTheHeader()
    {
        QFETCH(bool, deleteDialog);
        QFETCH(int, section);
        QFETCH(int, dragTo);
        QFETCH(QList<int>, widths);
        const std::unique_ptr<QDialog> d = gridDialog(deleteDialog);
        auto *grid = d->findChild<kit::ui::StringGrid *>("stg_delete");
        auto *header = d->findChild<kit::ui::HeaderControl *>("hct_delete");
        if (section >= 0)
            header->resizeSection(section, dragTo); // as the user's drag does
        QCOMPARE(columnWidths(grid), widths);
    }

    void doubleClickAnywhereInTheGridChooses_data()
    {
        QTest::addColumn<bool>("deleteDialog");
        QTest::addColumn<int>("result");
        QTest::newRow("hits: OK") << false << int(mrOk);
        QTest::newRow("delete: Yes") << true << int(mrYes);
    }

    void doubleClickAnywhereInTheGridChooses()
    {
        QFETCH(bool, deleteDialog);
        QFETCH(int, result);
        const std::unique_ptr<QDialog> d = gridDialog(deleteDialog);
        auto *grid = d->findChild<kit::ui::StringGrid *>("stg_delete");
        // Two rows with row 1 current. The click at y = 200 falls below both, and the chosen row
        // must still be 1 afterwards.
        grid->setRows(2);
        grid->setCurrentCell(1, 0);
        d->show();
        // Below the last row, where no cell is.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(10, 200));
        QVERIFY(!d->isVisible());
        const int code = d->result();
        // The hit list may close with QDialog::Accepted, which is mapped to mrOk so one result
        // column serves both rows. The delete list must give mrYes itself.
        QCOMPARE(code == QDialog::Accepted ? int(mrOk) : code, result);
        QCOMPARE(grid->row(), 1);
    }

    void deleteButtonsAnswerYesAndNo()
    {
        Tdlg_delete d;
        d.show();
        d.btn_ja->click();
        QCOMPARE(d.result(), int(mrYes));
        // Clicking a button closes the dialog, so it is shown again before the second click, and
        // the result is read after each click.
        d.show();
        d.btn_nein->click();
        QCOMPARE(d.result(), int(mrNo));
    }
};

QTEST_MAIN(DlgMemberTest)
#include "tst_dlg_member.moc"
