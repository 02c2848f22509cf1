/*
 * Runs kit::db::Table against a real server database, which is built once with the member schema
 * and refilled before each test with three towns and two voice groups. Each test opens a Table on
 * one of these tables and moves, edits, inserts, posts, cancels or removes rows. It then checks
 * the Table's state, current row and field values against what admin queries read back from the
 * server. The cases cover keys made by the server, rows followed to their new place after the
 * order changes, and posts that happen on leaving a row. They also cover refused writes that keep
 * what was typed, and rows that another connection changed or deleted in the meantime.
 */
#include "TestDb.h"
#include "kit/db/Connection.h"
#include "kit/db/DatabaseError.h"
#include "kit/db/Table.h"

#include <QSqlTableModel>
#include <QtTest>

using namespace kit::db;
using State = Table::State;

// A side table edited row by row on the real server: the town table (ordered
// by post code, key 0 turned into a new key by the server) and the voice-group
// table (a name of at most 15 characters).
static const QString kDb = QStringLiteral("hv_kit_table");

class TableTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Connection> c;

    // exec and column go through testdb's admin access instead of the Table's connection, so they
    // see what the server really holds.
    static void exec(const QString &sql) { testdb::adminQuery(kDb, sql); }
    static QStringList column(const QString &sql) { return testdb::adminColumn(kDb, sql); }

    std::unique_ptr<Connection> connectAs(const QString &user, const QString &password)
    {
        return testdb::connectTo(QStringLiteral("kit_table_") + user, kDb, user, password);
    }

    // Post codes of the rows as the table holds them, in its order.
    static QStringList plzOf(const Table &t)
    {
        // Reads column 1 of the model directly, so the result shows the model's row order,
        // including unposted rows.
        QStringList out;
        for (int r = 0; r < t.recordCount(); ++r)
            out << t.model()->data(t.model()->index(r, 1)).toString();
        return out;
    }

private slots:
    // Builds the test database once for all tests; init only refills its rows.
    void initTestCase() { testdb::createMemberDb(kDb); }

    void init()
    {
        // The fixed keys 11 to 13 have post codes out of key order, so post-code order (12, 11,
        // 13) differs from key order. The row positions the tests expect depend on this.
        exec("delete from ort");
        exec("insert into ort (ORT_PK, PLZ, ORTNAME) values (11, 64720, 'Michelstadt'), "
             "(12, 64711, 'Erbach'), (13, 64732, 'Bad König')");
        exec("delete from stimme");
        exec("insert into stimme (STIMME_PK, ART_STIMME) values (1, 'Sopran'), (2, 'Alt')");
        // Each test gets a fresh admin connection, which cleanup drops.
        c = connectAs(testdb::adminUser(), testdb::adminPassword());
    }

    void cleanup() { c.reset(); }

    void opensOnFirstRowInOrder()
    {
        // Before open the table is Inactive and has no current row, -1.
        Table t(*c, "tab_ort", "ort", "plz");
        QCOMPARE(t.state(), State::Inactive);
        QCOMPARE(t.currentRow(), -1);
        t.open();
        QCOMPARE(t.state(), State::Browse);
        QCOMPARE(plzOf(t), (QStringList{"64711", "64720", "64732"}));
        QCOMPARE(t.currentRow(), 0);
        // Row 0 gives bof, and after last the table gives eof on Bad König, the highest post code.
        QVERIFY(t.bof());
        t.last();
        QVERIFY(t.eof());
        QCOMPARE(t.fieldValue(2).toString(), QStringLiteral("Bad König"));
    }

    void newRowGetsServerKeyAndStaysCurrent_data()
    {
        QTest::addColumn<QVariant>("key");
        // An empty key and key 0 must both lead the server to make a new key.
        QTest::newRow("empty key") << QVariant();
        QTest::newRow("key 0") << QVariant(0);
    }

    void newRowGetsServerKeyAndStaysCurrent()
    {
        QFETCH(QVariant, key);
        Table t(*c, "tab_ort", "ort", "plz");
        t.open();
        t.last();
        // The new row counts at once, so recordCount is 4 before it is posted.
        t.insert();
        QCOMPARE(t.state(), State::Insert);
        QCOMPARE(t.recordCount(), 4);
        if (key.isValid())
            t.setFieldValue(0, key);
        t.setFieldValue(1, 10115);
        t.setFieldValue(2, QStringLiteral("Berlin"));
        t.post();
        QCOMPARE(t.state(), State::Browse);
        const QStringList keys = column("select ORT_PK from ort where ORTNAME = 'Berlin'");
        QCOMPARE(keys.size(), 1);
        // The new key is above 13, the highest fixed key, so it came from the server and not from
        // the row.
        QVERIFY(keys.first().toInt() > 13);
        // Read again in post-code order, and the new row is the current one.
        QCOMPARE(plzOf(t), (QStringList{"10115", "64711", "64720", "64732"}));
        // After the post the rows are read again in order. Post code 10115 sorts first, so the new
        // row is found at row 0 and stays current.
        QCOMPARE(t.currentRow(), 0);
        QCOMPARE(t.fieldValue(0).toString(), keys.first());
    }

    void editedRowIsWrittenAndFollowedToItsPlace()
    {
        Table t(*c, "tab_ort", "ort", "plz");
        t.open();
        t.setFieldValue(1, 99999); // Erbach, first by post code, goes last
        // Setting a field while in Browse switches the table into Edit by itself.
        QCOMPARE(t.state(), State::Edit);
        QVERIFY(t.modified());
        t.post();
        QCOMPARE(column("select PLZ from ort where ORT_PK = 12"), QStringList{"99999"});
        // 99999 sorts last of the three, so the edited row, key 12, moves from row 0 to row 2 and
        // stays current.
        QCOMPARE(t.currentRow(), 2);
        QCOMPARE(t.fieldValue(0).toInt(), 12);
    }

    void leavingARowPostsIt()
    {
        Table t(*c, "tab_ort", "ort", "plz");
        t.open();
        t.setFieldValue(2, QStringLiteral("Erbach (Odenwald)"));
        // Moving away in Edit posts the row first. moveTo(2) then lands on Bad König, key 13.
        t.moveTo(2);
        QCOMPARE(t.state(), State::Browse);
        QCOMPARE(column("select ORTNAME from ort where ORT_PK = 12"),
                 QStringList{"Erbach (Odenwald)"});
        QCOMPARE(t.fieldValue(0).toInt(), 13);
    }

    void leavingAnEmptyNewRowDropsIt_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("landsOnKey");
        // The new row stands before row "from"; "to" counts with it.
        QTest::newRow("down past it") << 0 << 3 << 13;
        // From 2, the new row sits between Michelstadt and Bad König, and row 0 is Erbach (12).
        QTest::newRow("up from the end") << 2 << 0 << 12;
        // From 1, row 2 is Michelstadt (11), the row directly after the new one.
        QTest::newRow("to the next row") << 1 << 2 << 11;
    }

    void leavingAnEmptyNewRowDropsIt()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, landsOnKey);
        Table t(*c, "tab_ort", "ort", "plz");
        t.open();
        t.moveTo(from);
        t.insert();
        QCOMPARE(t.currentRow(), from);
        t.moveTo(to);
        QCOMPARE(t.state(), State::Browse);
        // The empty new row was neither posted nor kept: there are three rows both in the table
        // and on the server.
        QCOMPARE(t.recordCount(), 3);
        QCOMPARE(column("select count(*) from ort"), QStringList{"3"});
        QCOMPARE(t.fieldValue(0).toInt(), landsOnKey);
    }

    void cancelGivesBackTheRowAsStored()
    {
        Table t(*c, "tab_ort", "ort", "plz");
        t.open();
        t.setFieldValue(2, QStringLiteral("Ebach"));
        // cancel in Edit gives back the stored value. Later, cancel in Insert drops the new row
        // entirely.
        t.cancel();
        QCOMPARE(t.state(), State::Browse);
        QCOMPARE(t.fieldValue(2).toString(), QStringLiteral("Erbach"));
        t.insert();
        t.setFieldValue(2, QStringLiteral("Neustadt"));
        t.cancel();
        QCOMPARE(t.recordCount(), 3);
        // Neither cancelled value reached the server.
        QCOMPARE(column("select count(*) from ort where ORTNAME in ('Ebach', 'Neustadt')"),
                 QStringList{"0"});
    }

    void refusedPostKeepsWhatWasTyped()
    {
        // The voice-group table, opened without an order column.
        Table t(*c, "tab_stimme", "stimme");
        t.open();
        t.insert();
        // 22 characters against the column's 15, so the server refuses the row.
        const QString tooLong = QStringLiteral("Mezzosopran-Alt-Ersatz");
        t.setFieldValue(1, tooLong);
        try {
            t.post();
            QFAIL("a name longer than its column was posted");
        } catch (const DatabaseError &e) {
            // The error names the refused column, so the user can tell which field is at fault.
            QVERIFY2(e.message().contains("ART_STIMME"), qPrintable(e.message()));
        }
        // After the refusal the row stays in Insert with the typed value and still counts as the
        // third row.
        QCOMPARE(t.state(), State::Insert);
        QCOMPARE(t.fieldValue(1).toString(), tooLong);
        QCOMPARE(t.recordCount(), 3);
        // Corrected, the same row goes in.
        t.setFieldValue(1, QStringLiteral("Mezzosopran"));
        t.post();
        // Ordered by key, the corrected row comes third, and only one new row exists, so the
        // refused post left nothing behind.
        QCOMPARE(column("select ART_STIMME from stimme order by STIMME_PK"),
                 (QStringList{"Sopran", "Alt", "Mezzosopran"}));
        QCOMPARE(t.fieldValue(1).toString(), QStringLiteral("Mezzosopran"));
    }

    void refusedMoveStaysOnTheRow()
    {
        Table t(*c, "tab_stimme", "stimme");
        t.open();
        t.setFieldValue(1, QStringLiteral("Sopran und noch mehr"));
        // next must post before it moves. The post is refused at 20 characters, so next throws and
        // the table stays on row 0 in Edit.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, t.next());
        QCOMPARE(t.currentRow(), 0);
        QCOMPARE(t.state(), State::Edit);
        QCOMPARE(t.fieldValue(1).toString(), QStringLiteral("Sopran und noch mehr"));
        QCOMPARE(column("select ART_STIMME from stimme where STIMME_PK = 1"),
                 QStringList{"Sopran"});
    }

    void removeDeletesTheCurrentRow()
    {
        Table t(*c, "tab_ort", "ort", "plz");
        t.open();
        t.moveTo(1);
        // Removing Michelstadt (row 1) leaves Bad König at row 1. Removing that puts the current
        // row back on 0, and removing the last row leaves -1.
        t.remove();
        QCOMPARE(column("select ORT_PK from ort order by ORT_PK"), (QStringList{"12", "13"}));
        QCOMPARE(t.recordCount(), 2);
        QCOMPARE(t.currentRow(), 1);
        QCOMPARE(t.fieldValue(0).toInt(), 13);
        t.remove();
        QCOMPARE(t.currentRow(), 0);
        t.remove();
        QVERIFY(t.isEmpty());
        QCOMPARE(t.currentRow(), -1);
    }

    void refusedRemoveKeepsTheRow()
    {
        // A second connection as the user testdb gives for "LESEN", whose DELETE the server
        // refuses.
        auto reader = connectAs(testdb::userFor("LESEN"), testdb::passwordFor("LESEN"));
        Table t(*reader, "tab_ort", "ort", "plz");
        t.open();
        t.moveTo(1);
        try {
            t.remove();
            QFAIL("a reader deleted a row");
        } catch (const DatabaseError &e) {
            QVERIFY2(e.message().contains("DELETE"), qPrintable(e.message()));
        }
        QCOMPARE(t.recordCount(), 3);
        QCOMPARE(t.currentRow(), 1);
        QCOMPARE(t.state(), State::Browse);
        // The refused delete leaves no pending change in the model, and the table stays on the
        // same row in Browse.
        QVERIFY(!t.model()->isDirty());
        QCOMPARE(column("select count(*) from ort"), QStringList{"3"});
    }

    void refreshShowsTheServersRowsAndKeepsTheKey()
    {
        Table t(*c, "tab_ort", "ort", "plz");
        t.open();
        t.moveTo(1); // Michelstadt
        // Inserted past the Table with post code 10115, which sorts before all the others.
        exec("insert into ort (PLZ, ORTNAME) values (10115, 'Berlin')");
        t.refresh();
        QCOMPARE(t.recordCount(), 4);
        QCOMPARE(t.fieldValue(0).toInt(), 11);
        // refresh keeps the current row by its key: Michelstadt (11) moves from row 1 to row 2
        // because Berlin now comes first.
        QCOMPARE(t.currentRow(), 2);
    }

    void closeDropsARowNotPosted()
    {
        Table t(*c, "tab_ort", "ort", "plz");
        t.open();
        t.insert();
        t.setFieldValue(2, QStringLiteral("Nirgendwo"));
        // close drops the unposted row together with the model. Reopening reads only the three
        // stored rows.
        t.close();
        QCOMPARE(t.state(), State::Inactive);
        QVERIFY(!t.model());
        t.open();
        QCOMPARE(t.recordCount(), 3);
        QCOMPARE(column("select count(*) from ort"), QStringList{"3"});
    }

    void anotherUsersSavedChangeIsNotOverwritten()
    {
        Table t(*c, "tab_ort", "ort", "plz");
        t.open();
        t.moveTo(1); // Michelstadt, read before the other user's save
        // Another connection saves the row after the Table read it. The Table's post must then be
        // refused, and its German message must name the other user.
        exec("update ort set ORTNAME = 'Michelstadt (Odw.)' where ORT_PK = 11");
        t.setFieldValue(2, QStringLiteral("Michelstadt i. O."));
        try {
            t.post();
            QFAIL("the other user's change was overwritten");
        } catch (const DatabaseError &e) {
            QVERIFY2(e.message().contains("anderen Benutzer"), qPrintable(e.message()));
        }
        // The refused post keeps Edit and the typed text, and the other user's value stays on the
        // server.
        QCOMPARE(t.state(), State::Edit);
        QCOMPARE(t.fieldValue(2).toString(), QStringLiteral("Michelstadt i. O."));
        QCOMPARE(column("select ORTNAME from ort where ORT_PK = 11"),
                 QStringList{"Michelstadt (Odw.)"});
        // Read again, the row can be changed.
        t.cancel();
        // After cancel leaves Edit, refresh reads the other user's value, so the next post matches
        // the row on the server.
        t.refresh();
        QCOMPARE(t.fieldValue(2).toString(), QStringLiteral("Michelstadt (Odw.)"));
        t.setFieldValue(2, QStringLiteral("Michelstadt i. O."));
        t.post();
        QCOMPARE(column("select ORTNAME from ort where ORT_PK = 11"),
                 QStringList{"Michelstadt i. O."});
    }

    void removeOfARowChangedOrGoneIsRefused_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("left");
        // In both rows remove must throw and the table keeps three rows. left is 1 when the row
        // was only changed and 0 when it was deleted.
        QTest::newRow("changed") << "update ort set PLZ = 64721 where ORT_PK = 11"
                                 << "1";
        QTest::newRow("deleted") << "delete from ort where ORT_PK = 11"
                                 << "0";
    }

    void removeOfARowChangedOrGoneIsRefused()
    {
        QFETCH(QString, other);
        QFETCH(QString, left);
        Table t(*c, "tab_ort", "ort", "plz");
        t.open();
        t.moveTo(1);
        exec(other);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, t.remove());
        QCOMPARE(t.recordCount(), 3);
        QCOMPARE(column("select count(*) from ort where ORT_PK = 11"), QStringList{left});
    }

    void rowWithEmptyFieldsAndUnchangedValuesIsWritten()
    {
        // A row with NULL post code and name. Writing it must still find the row by those empty
        // fields.
        exec("insert into ort (ORT_PK, PLZ, ORTNAME) values (14, NULL, NULL)");
        Table t(*c, "tab_ort", "ort", "plz");
        t.open();
        QCOMPARE(t.fieldValue(0).toInt(), 14); // no post code: first
        t.setFieldValue(2, QStringLiteral("Irgendwo"));
        t.post();
        QCOMPARE(column("select ORTNAME from ort where ORT_PK = 14"), QStringList{"Irgendwo"});
        // A value typed again as it stands still matches its row.
        t.setFieldValue(2, QStringLiteral("Irgendwo"));
        // Posting the value again unchanged and then removing must both still find row 14.
        t.post();
        t.remove();
        QCOMPARE(column("select count(*) from ort where ORT_PK = 14"), QStringList{"0"});
    }

    void emptyTable()
    {
        exec("delete from stimme");
        Table t(*c, "tab_stimme", "stimme");
        t.open();
        QVERIFY(t.isEmpty());
        QCOMPARE(t.currentRow(), -1);
        // With no row, fieldValue gives an invalid QVariant.
        QVERIFY(!t.fieldValue(0).isValid());
        t.setFieldValue(0, 0); // no row: nothing to set
        QCOMPARE(t.state(), State::Browse);
        t.edit(); // editing an empty table inserts
        QCOMPARE(t.state(), State::Insert);
        t.setFieldValue(1, QStringLiteral("Bass"));
        t.post();
        QCOMPARE(column("select ART_STIMME from stimme"), QStringList{"Bass"});
    }
};

QTEST_GUILESS_MAIN(TableTest)
#include "tst_table.moc"
