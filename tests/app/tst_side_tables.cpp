/*
 * Qt test cases drive the main form's table-editor commands against a test database. Each modal
 * editor is answered by a queued DialogRecorder handler that works the editor's grid, navigator
 * and close button and then returns Cancel as the result. Each case gets a fresh form in init, and
 * cleanup frees it and closes the shared connection. The connection's generation count, read
 * before and after a command, shows whether it reconnected, and admin queries through column
 * confirm what reached the database.
 */
#include "DialogRecorder.h"
#include "Grids.h"
#include "MainFormFixture.h"
#include "MemberDbFixture.h"
#include "TestDb.h"
#include "app/F_main.h"
#include "card/Dlg_tabelle.h"
#include "card/F_karteikarte.h"
#include "data/Db_zugriff.h"
#include "data/Main_dm.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlQuery>
#include <QtTest>

using namespace kit::ui;

// The side-table commands of the main window on the real server: each shows
// its editor, then closes and reopens the connection.
static const QString kDb = QStringLiteral("hv_side_tables");

namespace {

using Command = void (TMain_Form::*)();

// Types a text into the first visible cell of the editor's current row.
void typeIntoCurrentRow(Tdlg_tabelle &editor, const QString &text)
{
    // The grid is found under the editor, and the table's current row is used, so an Insert must
    // already have made the new row current.
    typeIntoCell(editor.findChild<DbGrid *>(), editor.table().currentRow(), 1, text);
}

// Matches the caption exactly, accelerator and trailing blank included; returns nullptr when no
// button has it.
QPushButton *closeButtonOf(QDialog &d)
{
    for (QPushButton *b : d.findChildren<QPushButton *>()) {
        if (b->text() == QStringLiteral("&Schliessen "))
            return b;
    }
    return nullptr;
}

} // namespace

// Registers the member-function pointer type so QTest data columns and QFETCH can carry it.
Q_DECLARE_METATYPE(Command)

class SideTablesTest : public QObject
{
    Q_OBJECT

    MainFormFixture app{kDb};
    std::unique_ptr<TMain_Form> form;

    static QStringList column(const QString &sql) { return testdb::adminColumn(kDb, sql); }

    // Shared data: each row pairs a command with the object name the recorder should log for the
    // editor it shows.
    static void addCommands()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("editor");
        QTest::newRow("Kategorie") << &TMain_Form::act_stimmeExecute << "dlg_stimme";
        QTest::newRow("Nummer") << &TMain_Form::act_nummerExecute << "dlg_nummer";
        QTest::newRow("Anrede") << &TMain_Form::act_anredeExecute << "dlg_anrede";
        QTest::newRow("Strasse") << &TMain_Form::act_strasseExecute << "dlg_strasse";
        QTest::newRow("Ort") << &TMain_Form::atc_ortExecute << "dlg_ort";
    }

private slots:
    void initTestCase() { QVERIFY(app.create(true)); }

    void init() { form = app.window(QStringLiteral("ERWEITERT")); }

    void cleanup()
    {
        // The form is freed first, then the shared connection is closed, so every case starts from
        // a closed connection.
        form.reset();
        dm_main->my_mtg.close();
    }

    void closingAnUnchangedEditorStillReconnects_data() { addCommands(); }

    void closingAnUnchangedEditorStillReconnects()
    {
        QFETCH(Command, command);
        QFETCH(QString, editor);
        DialogRecorder boxes;
        kit::db::Table *table = nullptr;
        bool openWhileShown = false;
        // Records whether the editor's table is open while shown, then closes through the button
        // and answers the modal call with Cancel.
        boxes.dialogs.enqueue([&](QDialog &d) {
            auto &e = dynamic_cast<Tdlg_tabelle &>(d);
            table = &e.table();
            e.show();
            openWhileShown = table->active();
            closeButtonOf(e)->click();
            return int(mrCancel);
        });
        const quint64 before = dm_main->my_mtg.generation();
        (form.get()->*command)();
        QCOMPARE(boxes.dialogNames, QStringList{editor});
        QVERIFY(openWhileShown);
        // Even with nothing changed, the command reconnects exactly once, so the generation rises
        // by one.
        QCOMPARE(dm_main->my_mtg.generation(), before + 1);
        QVERIFY(dm_main->my_mtg.connected());
        // Freed with the command, so its table is closed.
        QVERIFY(!table->active());
        QVERIFY(boxes.messages.isEmpty());
        // The access object still reads the five rows after the reconnect.
        QCOMPARE(form->db_zugriff->list_stimme().size(), 5);
    }

    void withoutAccessObjectTheConnectionIsLeftAlone_data() { addCommands(); }

    void withoutAccessObjectTheConnectionIsLeftAlone()
    {
        QFETCH(Command, command);
        QFETCH(QString, editor);
        // Without the access object the command still shows its editor but leaves the generation
        // unchanged.
        form->db_zugriff.reset();
        DialogRecorder boxes;
        const quint64 before = dm_main->my_mtg.generation();
        (form.get()->*command)();
        QCOMPARE(boxes.dialogNames, QStringList{editor});
        QCOMPARE(dm_main->my_mtg.generation(), before);
    }

    void aNewStreetReachesOnlyCardsOpenedAfterwards()
    {
        DialogRecorder boxes;
        // One card opens before the street is added, and act_neuExecute opens a second afterwards.
        // Only the later card's street list should contain the new name.
        form->open_karteikarte(1, QStringLiteral("vorher"));
        boxes.dialogs.enqueue([](QDialog &d) {
            auto &e = dynamic_cast<Tdlg_tabelle &>(d);
            e.show();
            e.findChild<DbNavigator *>()->btnClick(DbNavigator::Insert);
            typeIntoCurrentRow(e, QStringLiteral("Zur Neuen Gasse"));
            // Closed with the row still being typed: it is posted.
            closeButtonOf(e)->click();
            return int(mrCancel);
        });
        form->act_strasseExecute();
        QCOMPARE(column("select count(*) from strasse where STR_NAME = 'Zur Neuen Gasse'"),
                 QStringList{"1"});
        form->act_neuExecute();
        QList<Tf_child_form *> cards;
        // subWindowList defaults to creation order, so cards[0] is the card opened first.
        for (QMdiSubWindow *w : form->mdi_area->subWindowList())
            cards << qobject_cast<Tf_child_form *>(w->widget());
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards[0]->cob_strasse->findText("Zur Neuen Gasse"), -1);
        QVERIFY(cards[1]->cob_strasse->findText("Zur Neuen Gasse") >= 0);
        QVERIFY(boxes.messages.isEmpty());
    }

    // A name refused because another row has it says what to do; the box
    // shows that alone, without the sentence about a fault of the program.
    void aRefusalThatExplainsItselfStandsAlone_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("says");
        QTest::newRow("voice group of another's name")
            << &TMain_Form::act_stimmeExecute << 1 << "ALT"
            << "Eine Kategorie „ALT“ gibt es schon (Groß- und Kleinschreibung und Akzente zählen "
               "dabei nicht). Mitglieder zweier Kategorien gleichen Namens wären in Listen und "
               "Exporten nicht zu unterscheiden; bitte wählen Sie einen anderen Namen.";
        // Uppercased to match the name quoted in the expected refusal.
        const QString account = testdb::userFor(QStringLiteral("LESEN")).toUpper();
        QTest::newRow("right of a name that has one")
            << &TMain_Form::act_rechteExecute << 0 << account
            << QStringLiteral("Für \"%1\" ist schon ein Recht eingetragen.").arg(account);
    }

    void aRefusalThatExplainsItselfStandsAlone()
    {
        QFETCH(Command, command);
        QFETCH(int, column);
        QFETCH(QString, name);
        QFETCH(QString, says);
        DialogRecorder boxes;
        QStringList shown;
        boxes.dialogs.enqueue([&](QDialog &d) {
            d.show();
            auto *grid = d.findChild<DbGrid *>();
            auto *navigator = d.findChild<DbNavigator *>();
            navigator->btnClick(DbNavigator::Insert);
            // The column data picks the name's cell: 1 for the category editor, 0 for the account
            // in the rights editor.
            typeIntoCell(grid, grid->table()->currentRow(), column, name);
            // A right for the name, so that only the name is at stake.
            if (column == 0)
                typeIntoCell(grid, grid->table()->currentRow(), 1, QStringLiteral("LESEN"));
            navigator->btnClick(DbNavigator::Post);
            // Texts are captured right after Post, before Cancel abandons the refused row so the
            // editor can close.
            shown = boxes.texts();
            navigator->btnClick(DbNavigator::Cancel);
            return int(mrCancel);
        });
        (form.get()->*command)();
        QCOMPARE(shown, QStringList{says});
        QCOMPARE(boxes.messages.first().type, MsgType::Error);
    }

    void refusedRowIsReportedAndTheEditorStaysUntilCancelled()
    {
        DialogRecorder boxes;
        bool stayedOpen = false;
        boxes.dialogs.enqueue([&](QDialog &d) {
            auto &e = dynamic_cast<Tdlg_tabelle &>(d);
            e.show();
            e.findChild<DbNavigator *>()->btnClick(DbNavigator::Insert);
            // Twenty characters into a column of fifteen make the post fail when the close button
            // is clicked.
            typeIntoCurrentRow(e, QString(20, QLatin1Char('S'))); // the column holds 15
            closeButtonOf(e)->click();
            // The refusal keeps the editor visible with the row still in editing, so a second
            // Cancel and close are needed.
            stayedOpen = e.isVisible() && e.table().editing();
            e.findChild<DbNavigator *>()->btnClick(DbNavigator::Cancel);
            closeButtonOf(e)->click();
            return int(mrCancel);
        });
        const quint64 before = dm_main->my_mtg.generation();
        form->act_stimmeExecute();
        QVERIFY(stayedOpen);
        QCOMPARE(boxes.messages.size(), 1);
        const QString text = boxes.messages.first().text;
        // The error names the column and ends with the program-fault sentence, unlike the refusals
        // that explain themselves.
        QVERIFY2(text.contains("ART_STIMME"), qPrintable(text));
        QVERIFY(text.endsWith(". Es ist ein Fehler in der Applikation aufgetreten."));
        // The refused row never reached the table, which still holds five rows.
        QCOMPARE(column("select count(*) from stimme"), QStringList{"5"});
        // Only the final close reconnects, so the generation rises by one.
        QCOMPARE(dm_main->my_mtg.generation(), before + 1);
    }
};

QTEST_MAIN(SideTablesTest)
#include "tst_side_tables.moc"
