/*
 * Exercises the five side-table editors (stimme, nummer, anrede, strasse, ort) against a real
 * database that is built once per run and reseeded before every test function and data row.
 * initTestCase creates the member database, publishes a Tdm_main through the global dm_main and
 * logs in with the ERWEITERT right, so every test starts with an open connection on my_mtg. Most
 * tests are data-driven over kinds: they build the dialog with make, drive it through its
 * navigator and grid, and then check both the dialog's table state and the stored rows read back
 * over the admin connection. A DialogRecorder captures every message box and answers confirmations
 * from its queued answers.
 */
#include "DialogRecorder.h"
#include "Grids.h"
#include "MemberDbFixture.h"
#include "TestDb.h"
#include "card/Dlg_seitentabellen.h"
#include "data/Db_zugriff.h"
#include "data/Main_dm.h"
#include "kit/core/Step.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/Help.h"
#include "kit/ui/Hints.h"

#include <QSqlTableModel>
#include <QToolButton>
#include <QtTest>

using namespace kit::ui;
using State = kit::db::Table::State;

// The five side-table editors on the real server, logged in as a user with
// every right.
static const QString kDb = QStringLiteral("hv_dlg_tabelle");

namespace {

// One row per editor. name is both the data tag and the key for make; table and column name the
// stored table and its text column, which are spliced into SQL; gridColumn is the grid column that
// shows that text.
struct Kind
{
    const char *name;
    const char *table;
    const char *column; // the text column the tests type into
    // 2 only for ort, because its grid column 1 holds PLZ, as the tests that set or type a post
    // code into column 1 show.
    int gridColumn;
};

// The order here is the row order of every test that uses addKinds, and kindOf searches it in this
// order.
const Kind kinds[] = {
    {"stimme", "stimme", "ART_STIMME", 1},  {"nummer", "nummer", "ART_NUMMER", 1},
    {"anrede", "anrede", "ANREDE_NAME", 1}, {"strasse", "strasse", "STR_NAME", 1},
    {"ort", "ort", "ORTNAME", 2},
};

// Linear search by name. An unknown name stops the run in qFatal and does not return, so callers
// can keep the reference without checking it.
const Kind &kindOf(const QString &name)
{
    for (const Kind &k : kinds) {
        if (name == QLatin1String(k.name))
            return k;
    }
    qFatal("no editor %s", qPrintable(name));
}

// Maps a kind name to its concrete dialog. A name that matches none of the first four, typos
// included, falls through to Tdlg_ort, so callers pass only names taken from kinds.
std::unique_ptr<Tdlg_tabelle> make(const QString &kind)
{
    if (kind == "stimme")
        return std::make_unique<Tdlg_stimme>();
    if (kind == "nummer")
        return std::make_unique<Tdlg_nummer>();
    if (kind == "anrede")
        return std::make_unique<Tdlg_anrede>();
    if (kind == "strasse")
        return std::make_unique<Tdlg_strasse>();
    return std::make_unique<Tdlg_ort>();
}

// Shared body of the _data functions: a single kind column and one row per entry of kinds, tagged
// with its name, so the five-way tests stay in step with the table.
void addKinds()
{
    QTest::addColumn<QString>("kind");
    for (const Kind &k : kinds)
        QTest::newRow(k.name) << QString::fromLatin1(k.name);
}

} // namespace

// Owns the data module for the whole run. cleanupTestCase releases it after all test functions
// have run, and each dialog a test makes is destroyed before that test returns.
class DlgTabelleTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Tdm_main> dm;

    // Both helpers use the admin connection rather than the dialog's, so rows written here appear
    // only once the editor reads afresh, and counts read here show only what the editor has
    // actually posted.
    static void exec(const QString &sql) { testdb::adminQuery(kDb, sql); }
    static QStringList column(const QString &sql) { return testdb::adminColumn(kDb, sql); }

private slots:
    // Tests later reach the module through dm_main to close, kill, redirect or reopen my_mtg.
    // logInAs returning 0 is taken as a successful login.
    void initTestCase()
    {
        testdb::createMemberDb(kDb);
        dm = std::make_unique<Tdm_main>();
        dm_main = dm.get();
        Tdb_zugriff db;
        QCOMPARE(logInAs(db, "ERWEITERT", kDb), 0);
    }

    // Emptied first because valueInUseIsNotDeleted adds a member whose references keep side-table
    // rows from being deleted. Leftovers from a failed run would otherwise break the deletes
    // below.
    void init()
    {
        exec("delete from person");
        exec("delete from stimme");
        // Key 2 is inserted before key 1, so the expected "as served" order is read from the
        // server instead of assumed to follow the keys.
        exec("insert into stimme (STIMME_PK, ART_STIMME) values (2, 'Alt'), (1, 'Sopran')");
        exec("delete from nummer");
        exec("insert into nummer (NUMMER_PK, ART_NUMMER) values (1, 'Privat'), (2, 'Mobil')");
        exec("delete from anrede");
        exec("insert into anrede (ANREDE_PK, ANREDE_NAME) values (1, 'Herr'), (2, 'Frau')");
        exec("delete from strasse");
        exec("insert into strasse (STRASSE_PK, STR_NAME) values (1, 'Hauptstraße'), "
             "(2, 'Am Mühlbach'), (3, 'Bergweg')");
        exec("delete from ort");
        // Post codes 64720, 64711 and 64732 against keys 1, 2 and 3: sorted by PLZ this gives
        // Erbach, Michelstadt, Bad König, the order keyHiddenRowsInTheTablesOrder expects.
        exec("insert into ort (ORT_PK, PLZ, ORTNAME) values (1, 64720, 'Michelstadt'), "
             "(2, 64711, 'Erbach'), (3, 64732, 'Bad König')");
    }

    void cleanupTestCase() { dm.reset(); }

    // Per editor: object name, caption, help context, grid, navigator and close-button names,
    // close hint and fixed size. The close button has a different object name in each dialog, so
    // it is looked up per row.
    void forms_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("helpContext");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("navigator");
        QTest::addColumn<QString>("closeButton");
        QTest::addColumn<QString>("closeHint");
        QTest::addColumn<QSize>("size");
        QTest::newRow("stimme") << "stimme"
                                << "dlg_stimme"
                                << "Kategorie" << 117 << "dbg_stimme"
                                << "dbn_stimme"
                                << "btn_clos"
                                << "Schliessen|Fenster schliessen" << QSize(309, 400);
        QTest::newRow("nummer") << "nummer"
                                << "dlg_nummer"
                                << "Nummer" << 117 << "dbg_nummer"
                                << "dbn_nummer"
                                << "btn_nummer"
                                << "Schliessen|Fenster schliessen" << QSize(309, 400);
        QTest::newRow("anrede") << "anrede"
                                << "dlg_anrede"
                                << "Anrede" << 117 << "dbg_anrede"
                                << "dbn_anrede"
                                << "btn_close"
                                << "Schliessen|Fenster schliessen" << QSize(309, 388);
        QTest::newRow("strasse") << "strasse"
                                 << "dlg_strasse"
                                 << "Strassen" << 102 << "dbg_strasse"
                                 << "dbn_strasse"
                                 << "btn_strasse"
                                 << "Schliessen|Fenster schliessen" << QSize(292, 573);
        QTest::newRow("ort") << "ort"
                             << "dlg_ort"
                             << "Postleitzahl und Ort" << 117 << "dbg_ort"
                             << "dbn_ort"
                             << "btn_close"
                             << "Schliessen|Fensterschliessen" << QSize(292, 573);
    }

    // The close button is found by its per-dialog name, while the help button is btn_hilfe in all
    // five dialogs and carries the same help context as the dialog.
    void forms()
    {
        QFETCH(QString, kind);
        QFETCH(QString, form);
        QFETCH(QString, caption);
        QFETCH(int, helpContext);
        QFETCH(QString, grid);
        QFETCH(QString, navigator);
        QFETCH(QString, closeButton);
        QFETCH(QString, closeHint);
        QFETCH(QSize, size);
        auto d = make(kind);
        QCOMPARE(d->objectName(), form);
        QCOMPARE(d->windowTitle(), caption);
        QCOMPARE(helpContextOf(d.get()), helpContext);
        QCOMPARE(d->size(), size);
        QVERIFY(d->findChild<DbGrid *>(grid));
        QVERIFY(d->findChild<DbNavigator *>(navigator));
        auto *close = d->findChild<QPushButton *>(closeButton);
        QVERIFY(close);
        QCOMPARE(close->text(), QStringLiteral("&Schliessen "));
        QCOMPARE(hintOf(close), closeHint);
        auto *help = d->findChild<QPushButton *>("btn_hilfe");
        QVERIFY(help);
        QCOMPARE(help->text(), QStringLiteral("&Hilfe "));
        QCOMPARE(hintOf(help), QStringLiteral("Hilfe|Hilfe aufrufen"));
        QCOMPARE(helpContextOf(help), helpContext);
        // Help asked in the street editor's grid is about the grid.
        QCOMPARE(helpContextOf(d->grid()), kind == "strasse" ? 10 : helpContext);
        // With the customize hint set and the close hint cleared, the title bar has no close
        // button, so leaving the dialog goes through its own close button.
        QVERIFY(d->windowFlags().testFlag(Qt::CustomizeWindowHint));
        QVERIFY(!d->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    }

    // For example, "010" means the table is closed right after construction, opened by show and
    // closed again by done. "111" means it is already open in the constructor and stays open after
    // the dialog is hidden.
    void tableIsOpenWhileTheEditorNeedsIt_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("openAfter"); // create, show, close; destroy always closes
        QTest::newRow("stimme") << "stimme"
                                << "111";
        QTest::newRow("anrede") << "anrede"
                                << "111";
        QTest::newRow("nummer") << "nummer"
                                << "010";
        QTest::newRow("strasse") << "strasse"
                                 << "010";
        QTest::newRow("ort") << "ort"
                             << "010";
    }

    // The three samples of t.active() are gathered into one string and compared as a whole, so a
    // failure shows at which step the state differed.
    void tableIsOpenWhileTheEditorNeedsIt()
    {
        QFETCH(QString, kind);
        QFETCH(QString, openAfter);
        auto d = make(kind);
        kit::db::Table &t = d->table();
        QString open;
        open += t.active() ? '1' : '0';
        d->show();
        open += t.active() ? '1' : '0';
        d->done(QDialog::Rejected);
        QVERIFY(!d->isVisible());
        open += t.active() ? '1' : '0';
        QCOMPARE(open, openAfter);
        d.reset();
        QVERIFY(!t.active());
    }

    // An empty list means the expected order is the text column exactly as a plain select returns
    // it, without an order by.
    void keyHiddenRowsInTheTablesOrder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("rows");
        // Empty: without an order, in the server's own order.
        QTest::newRow("stimme: as served") << "stimme" << QStringList();
        QTest::newRow("nummer: as served") << "nummer" << QStringList();
        QTest::newRow("anrede: as served") << "anrede" << QStringList();
        QTest::newRow("strasse: by name")
            << "strasse" << QStringList{"Am Mühlbach", "Bergweg", "Hauptstraße"};
        QTest::newRow("ort: by post code")
            << "ort" << QStringList{"Erbach", "Michelstadt", "Bad König"};
    }

    void keyHiddenRowsInTheTablesOrder()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, rows);
        const Kind &k = kindOf(kind);
        if (rows.isEmpty())
            rows = column(QStringLiteral("select %1 from %2").arg(k.column, k.table));
        auto d = make(kind);
        d->show();
        DbGrid *grid = d->grid();
        // Column 0 holds the key and stays hidden. The text sits at k.gridColumn, which for ort is
        // 2.
        QVERIFY(grid->isColumnHidden(0));
        QVERIFY(!grid->isColumnHidden(1));
        QCOMPARE(gridColumn(grid, k.gridColumn), rows);
        // After show, the first row is current, not whichever row the table last stood on.
        QCOMPARE(grid->currentIndex().row(), 0);
        d->done(QDialog::Rejected);
    }

    void insertEditDeleteRoundTrip_data() { addKinds(); }

    void insertEditDeleteRoundTrip()
    {
        QFETCH(QString, kind);
        const Kind &k = kindOf(kind);
        // Only %1 and %2 are filled here; %3 is left for the later count.arg(...), so for strasse
        // the query becomes "select count(*) from strasse where STR_NAME = '%3'".
        const QString count =
            QStringLiteral("select count(*) from %1 where %2 = '%3'").arg(k.table, k.column);
        DialogRecorder boxes;
        auto d = make(kind);
        d->show();
        DbGrid *grid = d->grid();
        DbNavigator *nav = d->navigator();
        kit::db::Table &t = d->table();

        // Insert, type, then Post. Reading the field back through fieldValue(k.gridColumn) relies
        // on field indexes matching grid columns, with the key at 0 in both.
        nav->btnClick(DbNavigator::Insert);
        typeIntoCell(grid, t.currentRow(), k.gridColumn, QStringLiteral("Neu"));
        nav->btnClick(DbNavigator::Post);
        QCOMPARE(column(count.arg("Neu")), QStringList{"1"});
        QCOMPARE(t.fieldValue(k.gridColumn).toString(), QStringLiteral("Neu"));

        // The row is edited by typing alone, with no Edit button. The Post that follows must both
        // replace "Neu" and leave exactly one "Geändert".
        typeIntoCell(grid, t.currentRow(), k.gridColumn, QStringLiteral("Geändert"));
        nav->btnClick(DbNavigator::Post);
        QCOMPARE(column(count.arg("Neu")), QStringList{"0"});
        QCOMPARE(column(count.arg("Geändert")), QStringList{"1"});

        // The answer is queued before the click because the confirmation is asked inside btnClick.
        // Exactly one confirmation text is expected.
        boxes.answers.enqueue(mrYes);
        nav->btnClick(DbNavigator::Delete);
        QCOMPARE(boxes.texts(), QStringList{"Datensatz löschen?"});
        QCOMPARE(column(count.arg("Geändert")), QStringList{"0"});
        // Comparing the server's count with recordCount shows that the deleted row is also gone
        // from the dialog's own rows.
        QCOMPARE(column(QStringLiteral("select count(*) from %1").arg(k.table)),
                 QStringList{QString::number(t.recordCount())});
        d->done(QDialog::Rejected);
    }

    // Only strasse and ort turn an empty key into "0" on entering a column. The other three leave
    // it empty.
    void emptyKeyOfANewRowBecomesZero_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::newRow("stimme: no rule") << "stimme"
                                         << "";
        QTest::newRow("nummer: no rule") << "nummer"
                                         << "";
        QTest::newRow("anrede: no rule") << "anrede"
                                         << "";
        QTest::newRow("strasse") << "strasse"
                                 << "0";
        QTest::newRow("ort") << "ort"
                             << "0";
    }

    void emptyKeyOfANewRowBecomesZero()
    {
        QFETCH(QString, kind);
        QFETCH(QString, key);
        auto d = make(kind);
        d->show();
        kit::db::Table &t = d->table();
        d->navigator()->btnClick(DbNavigator::Insert);
        // The signal is emitted directly to stand in for the user moving to a column. The state
        // must still be Insert afterwards, so filling in the key does not post the row.
        emit d->grid()->colEnter();
        QCOMPARE(t.fieldValue(0).toString(), key);
        QCOMPARE(t.state(), State::Insert);
        d->navigator()->btnClick(DbNavigator::Cancel);
        d->done(QDialog::Rejected);
    }

    // Entering cells of an existing row leaves its key at 1 and the table in Browse, so moving
    // around alone never counts as an edit.
    void townRowGetsKeyZeroBetweenItsColumnsAndAKeyOnPost()
    {
        auto d = std::make_unique<Tdlg_ort>();
        d->show();
        kit::db::Table &t = d->table();
        DbGrid *grid = d->grid();
        // An existing row keeps its key and is not edited by moving around.
        grid->enterCell(1, 2);
        grid->enterCell(1, 1);
        QCOMPARE(t.fieldValue(0).toInt(), 1);
        QCOMPARE(t.state(), State::Browse);

        // The new row stands in the post-code column.
        d->navigator()->btnClick(DbNavigator::Insert);
        const int row = t.currentRow();
        QCOMPARE(grid->currentIndex(), grid->model()->index(row, 1));
        // The key is still empty while the cursor stays in the post-code column; it becomes "0"
        // only on entering the town column.
        QVERIFY(t.fieldValue(0).toString().isEmpty());
        t.setFieldValue(1, 10115);
        grid->enterCell(row, 2);
        QCOMPARE(t.fieldValue(0).toString(), QStringLiteral("0"));
        typeIntoCell(grid, row, 2, QStringLiteral("Berlin"));
        d->navigator()->btnClick(DbNavigator::Post);
        const QStringList keys = column("select ORT_PK from ort where ORTNAME = 'Berlin'");
        QCOMPARE(keys.size(), 1);
        // The server assigns the stored key on Post. Being above the seeded 3 shows that the
        // placeholder 0 was not written.
        QVERIFY(keys.first().toInt() > 3);
        QCOMPARE(t.currentRow(), 0); // first by post code
        d->done(QDialog::Rejected);
    }

    void refusedRowStaysTypedAndKeepsTheEditorOpen()
    {
        DialogRecorder boxes;
        auto d = std::make_unique<Tdlg_ort>();
        d->show();
        kit::db::Table &t = d->table();
        // Sixty letters are too long for ORTNAME, as the expected message confirms. The first
        // message starts with the German sentence and then carries the column name from the
        // server's text.
        const QString tooLong(60, QLatin1Char('z'));
        d->navigator()->btnClick(DbNavigator::Insert);
        typeIntoCell(d->grid(), t.currentRow(), 2, tooLong);
        d->navigator()->btnClick(DbNavigator::Post);
        QCOMPARE(boxes.messages.size(), 1);
        QCOMPARE(boxes.messages.first().type, MsgType::Error);
        QVERIFY2(boxes.messages.first().text.contains("ORTNAME"),
                 qPrintable(boxes.messages.first().text));
        QVERIFY2(boxes.messages.first().text.startsWith(
                     QStringLiteral("Der Wert ist zu lang für diese Spalte. Daten zu lang")),
                 qPrintable(boxes.messages.first().text));

        // Closing tries the row again and stays open when it is refused.
        d->close_button()->click();
        // A second error with the dialog still visible, Insert state and the typed value intact
        // shows the close was refused and nothing was thrown away.
        QCOMPARE(boxes.messages.size(), 2);
        QVERIFY(d->isVisible());
        QVERIFY(t.active());
        QCOMPARE(t.state(), State::Insert);
        QCOMPARE(t.fieldValue(2).toString(), tooLong);

        // Only after Cancel does the close go through and the table close. ort still has its three
        // seeded rows.
        d->navigator()->btnClick(DbNavigator::Cancel);
        d->close_button()->click();
        QVERIFY(!d->isVisible());
        QVERIFY(!t.active());
        QCOMPARE(column("select count(*) from ort"), QStringList{"3"});
    }

    void rowStillBeingTypedIsPostedOnClose_data() { addKinds(); }

    // An unposted row is posted on close without any message, for every kind.
    void rowStillBeingTypedIsPostedOnClose()
    {
        QFETCH(QString, kind);
        const Kind &k = kindOf(kind);
        DialogRecorder boxes;
        auto d = make(kind);
        d->show();
        d->navigator()->btnClick(DbNavigator::Insert);
        typeIntoCell(d->grid(), d->table().currentRow(), k.gridColumn, QStringLiteral("Zuletzt"));
        d->close_button()->click();
        QVERIFY(!d->isVisible());
        QVERIFY(boxes.messages.isEmpty());
        QCOMPARE(column(QStringLiteral("select count(*) from %1 where %2 = 'Zuletzt'")
                            .arg(k.table, k.column)),
                 QStringList{"1"});
    }

    void tableThatCannotBeOpenedIsReported_data() { addKinds(); }

    void tableThatCannotBeOpenedIsReported()
    {
        QFETCH(QString, kind);
        DialogRecorder boxes;
        // Closing the shared connection makes the editor's table fail to open on show. It must
        // report exactly one error and disable Insert.
        dm_main->my_mtg.close();
        {
            auto d = make(kind);
            d->show();
            QCOMPARE(boxes.messages.size(), 1);
            QCOMPARE(boxes.messages.first().type, MsgType::Error);
            QVERIFY(!d->table().active());
            QCOMPARE(d->navigator()->button(DbNavigator::Insert)->isEnabled(), false);
            d->done(QDialog::Rejected);
            QVERIFY(!d->isVisible());
        }
        // Still one message after the dialog is destroyed: the teardown reports nothing further.
        QCOMPARE(boxes.messages.size(), 1);
        // Reopened because every later test uses the same connection.
        dm_main->my_mtg.open();
    }

    // A value that members still use stays, and the editor says why; the
    // same for all five tables.
    void valueInUseIsNotDeleted_data() { addKinds(); }

    void valueInUseIsNotDeleted()
    {
        QFETCH(QString, kind);
        const Kind &k = kindOf(kind);
        // Member 90 refers to key 1 of strasse, ort and anrede directly, and the telefon and
        // ordnung rows refer to key 1 of nummer and stimme, so key 1 is in use for all five kinds.
        exec("insert into person (PERSON_PK, NAME, STRASSE_FK, ORT_FK, ANREDE_FK) "
             "values (90, 'Nutzer', 1, 1, 1)");
        exec("insert into telefon (PERSON_FK, NUMMER_FK, NUMMER) values (90, 1, '1')");
        exec("insert into ordnung (PERSON_FK, STIMME_FK) values (90, 1)");
        DialogRecorder boxes;
        auto d = make(kind);
        d->show();
        kit::db::Table &t = d->table();
        // Moves through the rows until key 1 is current. moveTo comes before the next check, so
        // the loop stops on the row that holds key 1.
        for (int r = 0; r < t.recordCount() && t.fieldValue(0).toInt() != 1; ++r)
            t.moveTo(r);
        QCOMPARE(t.fieldValue(0).toInt(), 1);
        boxes.answers.enqueue(mrYes);
        d->navigator()->btnClick(DbNavigator::Delete);
        // Two messages: the confirmation answered with mrYes, then the refusal that says why the
        // value cannot be removed.
        QCOMPARE(boxes.messages.size(), 2);
        QVERIFY2(boxes.messages[1].text.contains(QStringLiteral("kann nicht entfernt werden")),
                 qPrintable(boxes.messages[1].text));
        QCOMPARE(column(QStringLiteral("select count(*) from %1 where %1_PK = 1").arg(k.table)),
                 QStringList{"1"});
        // The seeds hold 2 rows for stimme, nummer and anrede and 3 for strasse and ort. An
        // unchanged count shows the refused row also stays in the dialog.
        QCOMPARE(t.recordCount(), kind == "stimme" || kind == "nummer" || kind == "anrede" ? 2 : 3);

        // Unused, it goes.
        exec("delete from person where PERSON_PK = 90");
        boxes.answers.enqueue(mrYes);
        d->navigator()->btnClick(DbNavigator::Delete);
        // A third message, the confirmation alone, and the row gone for every kind: with the
        // member deleted, neither its own references nor its telefon and ordnung rows stop the
        // delete.
        QCOMPARE(boxes.messages.size(), 3);
        QCOMPARE(column(QStringLiteral("select count(*) from %1 where %1_PK = 1").arg(k.table)),
                 QStringList{"0"});
        d->done(QDialog::Rejected);
    }

    // Letters are no post code: the row is refused as typed, nothing stored.
    void postCodeTakesOnlyNumbers()
    {
        DialogRecorder boxes;
        auto d = std::make_unique<Tdlg_ort>();
        d->show();
        kit::db::Table &t = d->table();
        d->navigator()->btnClick(DbNavigator::Insert);
        typeIntoCell(d->grid(), t.currentRow(), 2, QStringLiteral("Buchstabenhausen"));
        typeIntoCell(d->grid(), t.currentRow(), 1, QStringLiteral("abc"));
        d->navigator()->btnClick(DbNavigator::Post);
        // Exactly one message, naming the value typed and the PLZ column. The table stays in
        // Insert, so the row remains as typed, and ort still holds 3 rows.
        QCOMPARE(boxes.texts(),
                 QStringList{QStringLiteral(
                     "„abc“ ist keine ganze Zahl. Die Spalte PLZ nimmt nur ganze Zahlen auf.")});
        QCOMPARE(t.state(), State::Insert);
        QCOMPARE(column("select count(*) from ort"), QStringList{"3"});

        // Same row, digits now. Post succeeds without adding a message and stores PLZ 64750.
        typeIntoCell(d->grid(), t.currentRow(), 1, QStringLiteral("64750"));
        d->navigator()->btnClick(DbNavigator::Post);
        QCOMPARE(boxes.messages.size(), 1);
        QCOMPARE(column("select PLZ from ort where ORTNAME = 'Buchstabenhausen'"),
                 QStringList{"64750"});
        d->done(QDialog::Rejected);
    }

    // A connection the server dropped is named as such, the server's text after it.
    void lostConnectionIsSaidInGerman()
    {
        DialogRecorder boxes;
        // Dropped, and not to be opened again: the server it holds is away.
        testdb::killConnection(dm_main->my_mtg);
        const QString server = dm_main->my_mtg.server();
        // The real server address is kept in server, and the connection is pointed at port 1 on
        // the local host so no reconnect can succeed while the editor opens.
        dm_main->my_mtg.setServer(QStringLiteral("127.0.0.1:1"));
        {
            auto d = make("stimme");
            d->show();
            QCOMPARE(boxes.messages.size(), 1);
            // The German lost-connection sentence comes first, followed by the server's text. The
            // driver text "Unable to find table" must not appear.
            QVERIFY2(boxes.messages[0].text.startsWith(
                         QStringLiteral("Die Verbindung zur Datenbank ist unterbrochen. ")),
                     qPrintable(boxes.messages[0].text));
            QVERIFY(!boxes.messages[0].text.contains(QStringLiteral("Unable to find table")));
            d->done(QDialog::Rejected);
        }
        kit::endStep();
        // The real server is restored, then close and open give later tests a fresh connection.
        dm_main->my_mtg.setServer(server);
        dm_main->my_mtg.close();
        dm_main->my_mtg.open();
    }

    // Dropped while the editor was closed: it opens on a new connection.
    void editorAfterADroppedConnection()
    {
        // The connection is killed while no editor is open. Opening the editor must then raise no
        // message and end in Browse.
        DialogRecorder boxes;
        testdb::killConnection(dm_main->my_mtg);
        auto d = make("stimme");
        d->show();
        QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join('|')));
        QCOMPARE(d->table().state(), State::Browse);
        d->done(QDialog::Rejected);
    }

    // The card lists towns through the 8-bit code page: a name it cannot hold
    // would show there with "?", so the editor refuses it as typed.
    void townOutsideTheCodePageIsRefused()
    {
        DialogRecorder boxes;
        auto d = std::make_unique<Tdlg_ort>();
        d->show();
        kit::db::Table &t = d->table();
        d->navigator()->btnClick(DbNavigator::Insert);
        typeIntoCell(d->grid(), t.currentRow(), 1, QStringLiteral("97000"));
        // Only Ł and ź are named in the message. ó passes, as the accepted "Lódz" later confirms,
        // so the check is done per character.
        typeIntoCell(d->grid(), t.currentRow(), 2, QStringLiteral("Łódź"));
        d->navigator()->btnClick(DbNavigator::Post);
        QCOMPARE(boxes.messages.size(), 1);
        QVERIFY2(boxes.texts().first().startsWith(QStringLiteral(
                     "Das Feld „Ort“ enthält Zeichen, die nicht gespeichert werden können: „Łź“")),
                 qPrintable(boxes.texts().first()));
        QCOMPARE(t.state(), State::Insert);
        QCOMPARE(column("select count(*) from ort"), QStringList{"3"});

        typeIntoCell(d->grid(), t.currentRow(), 2, QStringLiteral("Lódz"));
        d->navigator()->btnClick(DbNavigator::Post);
        // Still one message in total: the second Post stored the row, with PLZ 97000.
        QCOMPARE(boxes.messages.size(), 1);
        QCOMPARE(column("select PLZ from ort where ORTNAME = 'Lódz'"), QStringList{"97000"});
        d->done(QDialog::Rejected);
    }

    void showingAgainReadsTheTableAfresh()
    {
        Tdlg_ort d;
        d.show();
        // Leaves row 2 current before closing, so the checks after the reshow show that the
        // position is reset and not kept.
        d.grid()->enterCell(2, 2);
        d.done(QDialog::Rejected);
        // Inserted over the admin connection while the dialog is hidden. With PLZ 64739, above
        // 64732, Höchst must appear last once the table is read again.
        exec("insert into ort (PLZ, ORTNAME) values (64739, 'Höchst')");
        d.show();
        QCOMPARE(gridColumn(d.grid(), 2),
                 (QStringList{"Erbach", "Michelstadt", "Bad König", "Höchst"}));
        QCOMPARE(d.table().currentRow(), 0);
        QCOMPARE(d.grid()->currentIndex().row(), 0);
        QVERIFY(d.grid()->isColumnHidden(0));
        d.done(QDialog::Rejected);
    }
};

// Provides main for the test runner. The moc include is needed because the Q_OBJECT class is
// declared in this source file.
QTEST_MAIN(DlgTabelleTest)
#include "tst_dlg_tabelle.moc"
