/*
 * Tests the main window's member commands against a real database: empty new cards, opening a
 * member picked in the name tree or found by search, and deleting a member chosen from a list.
 * Before every test, init reseeds four members in four voice groups and builds a fresh window
 * through the fixture. Each test queues callbacks on a DialogRecorder in the order the dialogs
 * appear. Each callback sets the tree node, search text or grid row and returns the dialog's
 * answer. Results are read back as open MDI cards, recorded message boxes and row counts queried
 * with admin rights.
 */
#include "DialogRecorder.h"
#include "Grids.h"
#include "MainFormFixture.h"
#include "MemberDbFixture.h"
#include "TestDb.h"
#include "app/F_main.h"
#include "card/Dlg_delete.h"
#include "card/Dlg_name.h"
#include "card/Dlg_suche.h"
#include "card/Dlg_sucherg.h"
#include "card/F_karteikarte.h"
#include "data/Db_zugriff.h"
#include "data/Main_dm.h"
#include "kit/ui/Help.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

using namespace kit::ui;

// The member commands of the main window on the real server: new card, open
// from the member tree, search, delete.
static const QString kDb = QStringLiteral("hv_member_commands");

class MemberCommandsTest : public QObject
{
    Q_OBJECT

    MainFormFixture app{kDb};
    // Rebuilt in init and destroyed in cleanup, so no card or access object carries over from one
    // test to the next.
    std::unique_ptr<TMain_Form> form;

    // Both helpers run SQL with admin rights on kDb, outside the window's own connection; column
    // returns values as strings, so counts compare as "0", "1" and so on.
    static void exec(const QString &sql) { testdb::adminQuery(kDb, sql); }
    static QStringList column(const QString &sql) { return testdb::adminColumn(kDb, sql); }

    QList<Tf_child_form *> cards() const
    {
        // Processes queued deferred deletions first, so that windows whose deletion is pending are
        // gone before the subwindow list is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<Tf_child_form *> out;
        for (QMdiSubWindow *w : form->mdi_area->subWindowList()) {
            // Only subwindows whose widget is a Tf_child_form count as cards; any other MDI child
            // is skipped.
            if (auto *card = qobject_cast<Tf_child_form *>(w->widget()))
                out << card;
        }
        return out;
    }

    // Every card as "Tag:pnummer:caption".
    QStringList cardLines() const
    {
        QStringList out;
        for (const Tf_child_form *c : cards())
            out << QStringLiteral("%1:%2:%3").arg(c->Tag).arg(c->pnummer).arg(c->windowTitle());
        return out;
    }

private slots:
    // The database is created once for the whole test case; init only resets its rows.
    void initTestCase() { QVERIFY(app.create()); }

    void init()
    {
        exec("delete from person");
        exec("delete from stimme");
        // One voice group begins with a member's number, one has no members;
        // Anna sings in two groups and has detail rows.
        exec("insert into stimme (STIMME_PK, ART_STIMME) values (1, 'Sopran'), (2, 'Alt'), "
             "(3, 'Tenor'), (4, '7 Gäste')");
        // Sorted by name, the members run Abt, Adler, Berg, Zorn, which is the order the search
        // and delete grids are expected to show.
        exec("insert into person (PERSON_PK, NAME, VORNAME) values (5, 'Adler', 'Anna'), "
             "(6, 'Berg', 'Bernd'), (7, 'Zorn', 'Zoe'), (8, 'Abt', 'Xaver')");
        // Anna is in Sopran and Alt, Bernd in Sopran, Zoe in Alt, Xaver in '7 Gäste'; Tenor has no
        // members, and '7 Gäste' starts with 7, Zoe's number.
        exec("insert into ordnung (PERSON_FK, STIMME_FK) values (5, 1), (6, 1), (5, 2), (7, 2), "
             "(8, 4)");
        exec("insert into telefon (PERSON_FK, NUMMER_FK, NUMMER) values (5, 1, '06061 1234')");
        exec("insert into ehrung (PERSON_FK, JAHR, WARUM, WAS) values (5, 2010, '25 Jahre', "
             "'Urkunde')");
        // A new window per test keeps card_counter starting at 0.
        form = app.window(QStringLiteral("SCHREIBEN"));
    }

    void cleanup() { form.reset(); }

    void newCardsAndOpenedCardsShareTheCounter()
    {
        DialogRecorder boxes;
        // The first new card takes counter value 0 as its Tag and in its caption.
        form->act_neuExecute();
        QCOMPARE(cardLines(), QStringList{"0:0:Leere Karteikarte 0"});
        // Help context 121 is expected for an empty card, while a card opened for a member expects
        // 104.
        QCOMPARE(helpContextOf(cards().first()), 121);
        // Opening a member takes the next counter value, 1, so the following new card is numbered
        // 2 and card_counter ends at 3.
        form->open_karteikarte(7, QStringLiteral("Zorn Zoe"));
        form->act_neuExecute();
        QCOMPARE(cardLines(), (QStringList{"0:0:Leere Karteikarte 0", "1:7:Zorn Zoe",
                                           "2:0:Leere Karteikarte 2"}));
        QCOMPARE(form->card_counter, 3);
        const Tf_child_form *opened = cards().at(1);
        QCOMPARE(opened->edt_name->text(), QStringLiteral("Zorn"));
        QCOMPARE(helpContextOf(opened), 104);
        QVERIFY(boxes.messages.isEmpty());
    }

    void openFromTheTree_data()
    {
        QTest::addColumn<int>("root");
        QTest::addColumn<int>("child"); // -1: the root; -2: no node chosen
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("cards");
        // The tree's top-level order is Sopran, Alt, Tenor, '7 Gäste'; root 1 child 1 is Zoe in
        // Alt, and root 1 child 0 is Anna, who also appears under Sopran.
        QTest::newRow("member, OK") << 1 << 1 << int(mrOk) << QStringList{"0:7:Zorn Zoe"};
        QTest::newRow("member of two groups")
            << 1 << 0 << int(mrOk) << QStringList{"0:5:Adler Anna"};
        QTest::newRow("member, cancel") << 1 << 1 << int(mrCancel) << QStringList{};
        QTest::newRow("voice group") << 0 << -1 << int(mrOk) << QStringList{};
        // Root 3 is the '7 Gäste' group node itself; although its name starts with member number
        // 7, choosing it must open nothing.
        QTest::newRow("group named with a member's number")
            << 3 << -1 << int(mrOk) << QStringList{};
        // Tenor has no members, yet the test expects a child node 0 under it; choosing it opens no
        // card.
        QTest::newRow("empty node of an empty group") << 2 << 0 << int(mrOk) << QStringList{};
        QTest::newRow("no node") << 0 << -2 << int(mrOk) << QStringList{};
    }

    void openFromTheTree()
    {
        QFETCH(int, root);
        QFETCH(int, child);
        QFETCH(int, answer);
        QFETCH(QStringList, cards);
        DialogRecorder boxes;
        boxes.dialogs.enqueue([&](QDialog &d) {
            auto *dlg = qobject_cast<Tdlg_name *>(&d);
            // Other dialogs and the "no node" row return the answer without touching the
            // selection.
            if (!dlg || child == -2)
                return answer;
            QTreeWidgetItem *node = dlg->trev_name->topLevelItem(root);
            // A child of -1 selects the group node itself.
            dlg->trev_name->setCurrentItem(child >= 0 ? node->child(child) : node);
            return answer;
        });
        form->act_oeffnenExecute();
        QCOMPARE(boxes.dialogNames, QStringList{"dlg_name"});
        QCOMPARE(cardLines(), cards);
        // The counter advances only when a card really opens, so it matches the number of cards in
        // every row.
        QCOMPARE(form->card_counter, cards.size());
        QVERIFY(boxes.messages.isEmpty());
    }

    void quickAccessOpenRunsTheTreeAndTheSameMemberOpensTwice()
    {
        DialogRecorder boxes;
        for (int i = 0; i < 2; ++i) {
            // One callback per call; both pick the second child of Sopran, Bernd, and the same
            // member opens as two separate cards, Tags 0 and 1.
            boxes.dialogs.enqueue([](QDialog &d) {
                auto &dlg = static_cast<Tdlg_name &>(d);
                dlg.trev_name->setCurrentItem(dlg.trev_name->topLevelItem(0)->child(1));
                return int(mrOk);
            });
        }
        form->act_openExecute();
        form->act_openExecute();
        QCOMPARE(cardLines(), (QStringList{"0:6:Berg Bernd", "1:6:Berg Bernd"}));
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("hits"); // rows of the hit grid
        QTest::addColumn<int>("pick");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("cards");
        // "er" matches Xaver, Adler and Berg but not Zorn; grid row 2 is Berg, so member 6 opens.
        QTest::newRow("three hits, last opened")
            << "er" << QStringList{"8|Abt|Xaver", "5|Adler|Anna", "6|Berg|Bernd"} << 2 << int(mrOk)
            << QStringList{"0:6:Berg Bernd"};
        // "ZORNZ" only matches name and first name joined, and "zorn" still finds Zorn, so case
        // does not matter.
        QTest::newRow("name and first name together") << "ZORNZ" << QStringList{"7|Zorn|Zoe"} << 0
                                                      << int(mrOk) << QStringList{"0:7:Zorn Zoe"};
        QTest::newRow("hit not taken")
            << "zorn" << QStringList{"7|Zorn|Zoe"} << 0 << int(mrCancel) << QStringList{};
        // With no hit the grid still shows one row with all three cells empty; taking it opens no
        // card.
        QTest::newRow("no hit: one empty row")
            << "Quast" << QStringList{"||"} << 0 << int(mrOk) << QStringList{};
        QTest::newRow("empty text finds everyone")
            << "" << QStringList{"8|Abt|Xaver", "5|Adler|Anna", "6|Berg|Bernd", "7|Zorn|Zoe"} << 0
            << int(mrOk) << QStringList{"0:8:Abt Xaver"};
    }

    void search()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, hits);
        QFETCH(int, pick);
        QFETCH(int, answer);
        QFETCH(QStringList, cards);
        DialogRecorder boxes;
        boxes.dialogs.enqueue([&](QDialog &d) {
            // The first dialog is the search box, the second the hit list, as the queue order
            // requires.
            static_cast<Tdlg_suche &>(d).led_suchname->setText(text);
            return int(mrOk);
        });
        QStringList shown;
        boxes.dialogs.enqueue([&](QDialog &d) {
            auto &erg = static_cast<Tdlg_sucherg &>(d);
            // The rows are captured before the pick changes the current cell.
            shown = gridRows(erg.stg_delete);
            erg.stg_delete->setCurrentCell(pick, 0);
            return answer;
        });
        form->act_suchenExecute();
        QCOMPARE(boxes.dialogNames, (QStringList{"dlg_suche", "dlg_sucherg"}));
        QCOMPARE(shown, hits);
        QCOMPARE(cardLines(), cards);
        QVERIFY(boxes.messages.isEmpty());
    }

    void searchCancelledOrWithoutAccessObjectShowsNoHits_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<int>("answer");
        QTest::newRow("cancel") << true << int(mrCancel);
        QTest::newRow("no access object") << false << int(mrOk);
    }

    void searchCancelledOrWithoutAccessObjectShowsNoHits()
    {
        QFETCH(bool, loggedIn);
        QFETCH(int, answer);
        // Without the access object the search returns after the search box; the hit list is never
        // shown.
        if (!loggedIn)
            form->db_zugriff.reset();
        DialogRecorder boxes;
        boxes.dialogs.enqueue([&](QDialog &d) {
            static_cast<Tdlg_suche &>(d).led_suchname->setText("Adler");
            return answer;
        });
        form->act_searchExecute();
        QCOMPARE(boxes.dialogNames, QStringList{"dlg_suche"});
        QVERIFY(cards().isEmpty());
    }

    void deleteAsksThenDeletesWithDetailRows_data()
    {
        QTest::addColumn<int>("listAnswer");
        QTest::addColumn<int>("questionAnswer");
        QTest::addColumn<bool>("deleted");
        // Only two Yes answers delete; the confirmation is asked only when the list dialog returns
        // Yes.
        QTest::newRow("Yes, Yes") << int(mrYes) << int(mrYes) << true;
        QTest::newRow("Yes, No") << int(mrYes) << int(mrNo) << false;
        QTest::newRow("No") << int(mrNo) << int(mrYes) << false;
        QTest::newRow("cancelled") << int(mrCancel) << int(mrYes) << false;
    }

    void deleteAsksThenDeletesWithDetailRows()
    {
        QFETCH(int, listAnswer);
        QFETCH(int, questionAnswer);
        QFETCH(bool, deleted);
        DialogRecorder boxes;
        QStringList listed;
        boxes.dialogs.enqueue([&](QDialog &d) {
            auto &dlg = static_cast<Tdlg_delete &>(d);
            listed = gridRows(dlg.stg_delete);
            // Grid row 1 is Adler/Sopran; a member on two rows is still deleted as a whole, with
            // all of her detail rows.
            dlg.stg_delete->setCurrentCell(1, 0); // Anna's second row
            return listAnswer;
        });
        // This answer goes to the confirmation message box, not to a dialog.
        boxes.answers.enqueue(questionAnswer);
        form->act_loeschenExecute();
        // By name and first name; a member in two groups on two rows.
        QCOMPARE(listed,
                 (QStringList{"8|Abt|Xaver|7 Gäste", "5|Adler|Anna|Sopran", "5|Adler|Anna|Alt",
                              "6|Berg|Bernd|Sopran", "7|Zorn|Zoe|Alt"}));
        if (listAnswer == mrYes) {
            QCOMPARE(boxes.messages.size(), 1);
            const Message &q = boxes.messages.first();
            QCOMPARE(q.text, QStringLiteral("Soll das Mitglied 'Adler Anna' wirklich gelöscht "
                                            "werden?"));
            QCOMPARE(q.type, MsgType::Confirmation);
            QCOMPARE(q.buttons, int(mbYes | mbNo));
            // The confirmation is expected to carry help context 18 and only Yes and No buttons.
            QCOMPARE(q.helpContext, 18);
        } else {
            QVERIFY(boxes.messages.isEmpty());
        }
        // Anna had one telefon row and one ehrung row, so "left" is 1 when she stays; ordnung held
        // two rows.
        const QString left = deleted ? "0" : "1";
        QCOMPARE(column("select count(*) from person where PERSON_PK = 5"), QStringList{left});
        QCOMPARE(column("select count(*) from ordnung where PERSON_FK = 5"),
                 QStringList{deleted ? "0" : "2"});
        QCOMPARE(column("select count(*) from telefon where PERSON_FK = 5"), QStringList{left});
        QCOMPARE(column("select count(*) from ehrung where PERSON_FK = 5"), QStringList{left});
        // Four members were seeded; only Anna may go.
        QCOMPARE(column("select count(*) from person"), QStringList{deleted ? "3" : "4"});
    }

    void deletingAMemberClosesItsOpenCardsOnly()
    {
        DialogRecorder boxes;
        form->open_karteikarte(5, QStringLiteral("Adler Anna"));
        form->open_karteikarte(6, QStringLiteral("Berg Bernd"));
        form->open_karteikarte(5, QStringLiteral("Adler Anna"));
        // The marked change must neither be saved nor prompt a save question: the only message is
        // the delete question.
        cards().first()->geaendert = true; // a change that must not be saved
        boxes.dialogs.enqueue([](QDialog &d) {
            // Grid row 2 is Adler/Alt, so Anna is the member deleted.
            static_cast<Tdlg_delete &>(d).stg_delete->setCurrentCell(2, 0);
            return int(mrYes);
        });
        boxes.answers.enqueue(mrYes);
        form->act_loeschenExecute();
        QCOMPARE(boxes.texts(),
                 QStringList{"Soll das Mitglied 'Adler Anna' wirklich gelöscht werden?"});
        // Both of Anna's cards, Tags 0 and 2, close; Bernd's card keeps its Tag 1.
        QCOMPARE(cardLines(), QStringList{"1:6:Berg Bernd"});
        QCOMPARE(column("select count(*) from person where PERSON_PK = 5"), QStringList{"0"});
    }

    void deleteWithoutMembersNamesABlankAndDeletesNothing()
    {
        // Removes every member after init's seed, so the list has nothing to show.
        exec("delete from person");
        DialogRecorder boxes;
        QStringList listed;
        boxes.dialogs.enqueue([&](QDialog &d) {
            listed = gridRows(static_cast<Tdlg_delete &>(d).stg_delete);
            return int(mrYes);
        });
        boxes.answers.enqueue(mrYes);
        form->act_loeschenExecute();
        // An empty list still shows one row with all four cells empty.
        QCOMPARE(listed, QStringList{"|||"});
        // Only the question: no error box of a delete that had nothing to do.
        QCOMPARE(boxes.texts(), QStringList{"Soll das Mitglied ' ' wirklich gelöscht werden?"});
    }

    void deleteWithoutAccessObjectListsOneEmptyRow()
    {
        // Without the access object the list is empty, and even two Yes answers delete no row.
        form->db_zugriff.reset();
        DialogRecorder boxes;
        QStringList listed;
        boxes.dialogs.enqueue([&](QDialog &d) {
            listed = gridRows(static_cast<Tdlg_delete &>(d).stg_delete);
            return int(mrYes);
        });
        boxes.answers.enqueue(mrYes);
        form->act_loeschenExecute();
        QCOMPARE(listed, QStringList{"|||"});
        QCOMPARE(column("select count(*) from person"), QStringList{"4"});
    }
};

// QTEST_MAIN supplies the main function that runs every private slot as a test.
QTEST_MAIN(MemberCommandsTest)
#include "tst_member_commands.moc"
