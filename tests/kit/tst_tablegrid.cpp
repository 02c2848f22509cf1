/*
 * Drives a DbNavigator and a DbGrid bound to one Table over the town table, on a real server
 * database refilled before each test. Tests press navigator buttons, keys and grid cells. They
 * then check the Table's state and row, the grid's current index, which buttons are enabled and
 * what reached the server. A DialogRecorder collects each message box's text, type and buttons and
 * answers from its queue, so confirmations and error reports are checked without a user.
 */
#include "DialogRecorder.h"
#include "Grids.h"
#include "TestDb.h"
#include "kit/db/Connection.h"
#include "kit/db/Table.h"
#include "kit/ui/DbGrid.h"
#include "kit/ui/DbNavigator.h"

#include <QSignalSpy>
#include <QSqlTableModel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace kit::db;
using namespace kit::ui;
using State = Table::State;

// The grid and the navigator over the town table on the real server, as a
// side-table editor puts them together.
static const QString kDb = QStringLiteral("hv_kit_table_grid");

class TableGridTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Connection> c;
    // t refers to the connection in c, and the widgets are bound to t, so cleanup frees them in
    // the reverse order of init.
    std::unique_ptr<Table> t;
    std::unique_ptr<QWidget> form;
    // grid and nav are children of form, so resetting form deletes them too.
    DbGrid *grid = nullptr;
    DbNavigator *nav = nullptr;

    static void exec(const QString &sql) { testdb::adminQuery(kDb, sql); }
    static QStringList column(const QString &sql) { return testdb::adminColumn(kDb, sql); }

    // Enabled navigator buttons as letters: First Prior Next Last Insert
    // Delete Edit Post Cancel Refresh -> "FPNLIDEpcR".
    QString enabledButtons() const
    {
        // letters is indexed by button number, so its order must follow the Button enum from First
        // to Refresh.
        static const char letters[] = "FPNLIDEpcR";
        QString out;
        for (int i = 0; i < DbNavigator::ButtonCount; ++i) {
            if (nav->button(DbNavigator::Button(i))->isEnabled())
                out += QLatin1Char(letters[i]);
        }
        return out;
    }

private slots:
    void initTestCase() { testdb::createMemberDb(kDb); }

    void init()
    {
        exec("delete from ort");
        exec("insert into ort (ORT_PK, PLZ, ORTNAME) values (11, 64720, 'Michelstadt'), "
             "(12, 64711, 'Erbach'), (13, 64732, 'Bad König')");
        c = testdb::connectTo(QStringLiteral("kit_grid"), kDb, testdb::adminUser(),
                              testdb::adminPassword());
        t = std::make_unique<Table>(*c, "tab_ort", "ort", "plz");
        form = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(form.get());
        nav = new DbNavigator(form.get());
        grid = new DbGrid(form.get());
        layout->addWidget(nav);
        layout->addWidget(grid);
        nav->setTable(t.get());
        // Both widgets are bound before the table opens.
        grid->setTable(t.get());
        t->open();
        form->show();
    }

    void cleanup()
    {
        // Widgets go first, then the Table they show, then the connection the Table uses.
        form.reset();
        t.reset();
        c.reset();
    }

    void navigatorEnablesWhatCanAct_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("enabled");
        // On the first row First and Prior are off. Post and Cancel come on only in Edit or
        // Insert.
        QTest::newRow("first row") << "first"
                                   << "NLIDER";
        QTest::newRow("middle row") << "middle"
                                    << "FPNLIDER";
        QTest::newRow("last row") << "last"
                                  << "FPIDER";
        // In Edit or Insert the table is still on row 0, so First and Prior stay off, and Edit
        // gives way to Post and Cancel.
        QTest::newRow("row edited") << "edit"
                                    << "NLIDpcR";
        QTest::newRow("row inserted") << "insert"
                                      << "NLIDpcR";
        // Delete and moving are off with no rows, but Edit stays on because editing an empty table
        // inserts.
        QTest::newRow("empty table") << "empty"
                                     << "IER";
        QTest::newRow("table closed") << "closed"
                                      << "";
    }

    void navigatorEnablesWhatCanAct()
    {
        QFETCH(QString, situation);
        QFETCH(QString, enabled);
        if (situation == "middle")
            t->moveTo(1);
        else if (situation == "last")
            t->last();
        else if (situation == "edit")
            t->edit();
        else if (situation == "insert")
            t->insert();
        else if (situation == "closed")
            t->close();
        else if (situation == "empty") {
            exec("delete from ort");
            // The rows are deleted on the server, and refresh makes the table see the empty
            // result.
            t->refresh();
        }
        QCOMPARE(enabledButtons(), enabled);
    }

    void gridFollowsTheNavigator()
    {
        nav->btnClick(DbNavigator::Last);
        QCOMPARE(grid->currentIndex().row(), 2);
        nav->btnClick(DbNavigator::Prior);
        QCOMPARE(grid->currentIndex().row(), 1);
        // Entering a grid cell moves the table to that row, and the buttons follow back to the
        // first-row set.
        grid->enterCell(0, 2);
        QCOMPARE(t->currentRow(), 0);
        QCOMPARE(enabledButtons(), QStringLiteral("NLIDER"));
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<bool>("fromGrid");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("keysLeft");
        // Only a yes to the confirmation deletes Michelstadt, key 11. The key is the same whether
        // Delete comes from the navigator or from Ctrl+Del in the grid.
        QTest::newRow("navigator, yes") << false << int(mrYes) << QStringList{"12", "13"};
        QTest::newRow("navigator, no") << false << int(mrNo) << QStringList{"11", "12", "13"};
        QTest::newRow("grid Ctrl+Del, yes") << true << int(mrYes) << QStringList{"12", "13"};
        QTest::newRow("grid Ctrl+Del, no") << true << int(mrNo) << QStringList{"11", "12", "13"};
    }

    void deleteAsksFirst()
    {
        QFETCH(bool, fromGrid);
        QFETCH(int, answer);
        QFETCH(QStringList, keysLeft);
        DialogRecorder boxes;
        // The queued answer is taken by the confirmation box that delete shows.
        boxes.answers.enqueue(answer);
        t->moveTo(1); // Michelstadt, key 11
        if (fromGrid)
            QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        else
            nav->btnClick(DbNavigator::Delete);
        QCOMPARE(boxes.messages.size(), 1);
        QCOMPARE(boxes.messages.first().text, QStringLiteral("Datensatz löschen?"));
        QCOMPARE(boxes.messages.first().type, MsgType::Confirmation);
        // The box offers exactly Yes and No.
        QCOMPARE(boxes.messages.first().buttons, int(mbYes | mbNo));
        QCOMPARE(column("select ORT_PK from ort order by ORT_PK"), keysLeft);
        QCOMPARE(t->recordCount(), keysLeft.size());
    }

    void postTakesTheCellStillBeingTyped()
    {
        // The text is still in the cell's editor, and Post must take it into the row before
        // writing.
        typeIntoCell(grid, 0, 2, QStringLiteral("Erbach im Odenwald"));
        nav->btnClick(DbNavigator::Post);
        QCOMPARE(column("select ORTNAME from ort where ORT_PK = 12"),
                 QStringList{"Erbach im Odenwald"});
        QCOMPARE(t->state(), State::Browse);
    }

    void refusedPostShowsTheServersReasonAndKeepsTheRow()
    {
        DialogRecorder boxes;
        nav->btnClick(DbNavigator::Insert);
        // 60 characters, too long for the name column, so the server refuses the post.
        const QString tooLong(60, QLatin1Char('x'));
        typeIntoCell(grid, 0, 2, tooLong);
        nav->btnClick(DbNavigator::Post);
        // There must be exactly one error box, whose text carries the server's reason naming the
        // column. The new row, its value and the grid's row all stay.
        QCOMPARE(boxes.messages.size(), 1);
        QCOMPARE(boxes.messages.first().type, MsgType::Error);
        QVERIFY2(boxes.messages.first().text.contains("ORTNAME"),
                 qPrintable(boxes.messages.first().text));
        QCOMPARE(t->state(), State::Insert);
        QCOMPARE(t->fieldValue(2).toString(), tooLong);
        QCOMPARE(grid->currentIndex().row(), 0);
        QCOMPARE(column("select count(*) from ort"), QStringList{"3"});
    }

    void leavingARowInTheGridPostsIt()
    {
        typeIntoCell(grid, 0, 2, QStringLiteral("Erbach (Odenwald)"));
        grid->enterCell(2, 2); // Bad König
        // Pending events are run before the checks, so the post on leaving the row has happened.
        QCoreApplication::processEvents();
        QCOMPARE(column("select ORTNAME from ort where ORT_PK = 12"),
                 QStringList{"Erbach (Odenwald)"});
        QCOMPARE(t->state(), State::Browse);
        QCOMPARE(t->fieldValue(0).toInt(), 13);
        QCOMPARE(grid->currentIndex().row(), t->currentRow());
    }

    void refusedLeaveGoesBackToTheRow()
    {
        DialogRecorder boxes;
        const QString tooLong(60, QLatin1Char('y'));
        // Row 1 is Michelstadt, key 11.
        typeIntoCell(grid, 1, 2, tooLong);
        grid->enterCell(2, 2);
        QCoreApplication::processEvents();
        QCOMPARE(boxes.messages.size(), 1);
        QCOMPARE(boxes.messages.first().type, MsgType::Error);
        // After the refused post, the table and the grid both go back to row 1, still in Edit with
        // the typed text.
        QCOMPARE(t->currentRow(), 1);
        QCOMPARE(grid->currentIndex().row(), 1);
        QCOMPARE(t->state(), State::Edit);
        QCOMPARE(t->fieldValue(2).toString(), tooLong);
        QCOMPARE(column("select ORTNAME from ort where ORT_PK = 11"), QStringList{"Michelstadt"});
    }

    void hiddenColumnStaysHiddenUntilTheTableIsOpenedAgain()
    {
        // The hidden column stays hidden when post and refresh read the rows again. Closing and
        // opening the table shows it again.
        grid->setColumnVisible(0, false);
        t->setFieldValue(2, QStringLiteral("Erbach i. Odw."));
        t->post(); // reads the rows again
        t->refresh();
        QVERIFY(grid->isColumnHidden(0));
        t->close();
        t->open();
        QVERIFY(!grid->isColumnHidden(0));
    }

    void colEnterOnlyWhenTheColumnChanges()
    {
        // colEnter fires only when the column changes: (0,1) to (1,1) gives none, then (1,2) gives
        // one and (2,1) another.
        QSignalSpy spy(grid, &DbGrid::colEnter);
        grid->enterCell(0, 1);
        spy.clear();
        grid->enterCell(1, 1);
        QCOMPARE(spy.size(), 0);
        grid->enterCell(1, 2);
        QCOMPARE(spy.size(), 1);
        grid->enterCell(2, 1);
        QCOMPARE(spy.size(), 2);
    }
};

QTEST_MAIN(TableGridTest)
#include "tst_tablegrid.moc"
