/*
 * Tests RowStream, which steps through a Query's result one row at a time, and Snapshot, which
 * gives one consistent view of the data, against a test database created once per run. Each case
 * gets a fresh connection in init and drops it in cleanup. The count helper runs an ordinary
 * statement after a stream has finished, failed or been dropped, to show that the connection is
 * free again. Rows added by the snapshot cases are removed or rolled back, so later cases again
 * see the four seeded rows.
 */
#include "TestDb.h"
#include "kit/db/Connection.h"
#include "kit/db/DatabaseError.h"
#include "kit/db/Query.h"
#include "kit/db/RowStream.h"
#include "kit/db/Snapshot.h"

#include <QtTest>

using namespace kit::db;

static const QString kDb = QStringLiteral("hv_kit_rowstream");

class RowStreamTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Connection> c;

    // The connection is free again: a statement of the ordinary kind runs.
    int count()
    {
        // A stream that left unread rows or a failed result on the connection would make this
        // statement fail.
        Query q(*c, "count", {"select count(*) as n from s"});
        q.open();
        return q.fieldByName("n").asInteger();
    }

private slots:
    void initTestCase()
    {
        // The rows cover non-ASCII text, a latin1 column, an all-NULL row, the smallest INT, an
        // empty string beside a NULL, and a repeated group number.
        testdb::createDb(kDb, QStringLiteral(R"(
CREATE TABLE s (S_PK INT PRIMARY KEY, NAME VARCHAR(50), GRUPPE INT, NOTE TEXT CHARACTER SET latin1);
INSERT INTO s VALUES (1, 'Müller', 7, 'Straße'), (2, NULL, NULL, NULL), (3, 'Chor ♪', -2147483648, ''),
  (4, 'Zeller', 7, 'x');
)"));
    }

    void init()
    {
        c = testdb::connectTo(QStringLiteral("kit_rowstream"), kDb, testdb::adminUser(),
                              testdb::adminPassword());
    }

    void cleanup() { c.reset(); }

    void rowsAsText()
    {
        const Query q(*c, "q", {"select S_PK, name, gruppe, note from s", "order by S_PK"});
        RowStream rows(q);
        // Each name is looked up in a different letter case from the one used in the select list,
        // so lookup is expected to ignore case.
        const int name = rows.fieldIndex("NAME"), gruppe = rows.fieldIndex("Gruppe");
        const int note = rows.fieldIndex("note");
        QStringList names, notes;
        QList<int> groups;
        QList<bool> nulls;
        while (rows.next()) {
            names << rows.text(name);
            notes << rows.text(note);
            groups << rows.integer(gruppe);
            nulls << rows.isNull(gruppe);
        }
        QCOMPARE(names,
                 (QStringList{"Müller", QString(), QStringLiteral("Chor \u266A"), "Zeller"}));
        // A NULL column reads as a null QString, while an empty stored string stays non-null, as
        // the next checks on notes also require.
        QVERIFY(names.at(1).isNull());
        QCOMPARE(notes, (QStringList{"Straße", QString(), "", "x"}));
        QVERIFY(notes.at(1).isNull() && !notes.at(2).isNull());
        // The smallest int is written as -2147483647 - 1 because the literal 2147483648 does not
        // fit an int. Row 2's NULL group reads as 0, and only isNull tells it apart.
        QCOMPARE(groups, (QList<int>{7, 0, -2147483647 - 1, 7}));
        QCOMPARE(nulls, (QList<bool>{false, true, false, false}));
        QVERIFY(!rows.next());
        QCOMPARE(count(), 4);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("sql");
        // A placeholder parameter, an unknown table and a statement that returns no rows are each
        // refused when the stream is constructed.
        QTest::newRow("parameter") << QStringList{"select name from s where S_PK = :id"};
        QTest::newRow("no such table") << QStringList{"select name from nirgends"};
        QTest::newRow("no rows to give") << QStringList{"update s set GRUPPE = GRUPPE"};
    }

    void refusals()
    {
        QFETCH(QStringList, sql);
        const Query q(*c, "q", sql);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, RowStream{q});
        QCOMPARE(count(), 4);
    }

    void unknownField()
    {
        const Query q(*c, "q", {"select name from s"});
        RowStream rows(q);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, rows.fieldIndex("vorname"));
    }

    void closedConnection()
    {
        c->close();
        const Query q(*c, "q", {"select name from s"});
        QVERIFY_THROWS_EXCEPTION(DatabaseError, RowStream{q});
    }

    // The server sends rows before it meets the failure; the stream gives
    // them and then raises, and the connection serves the next statement.
    void failureOnTheWay()
    {
        // For S_PK of 3 and up, the subquery returns more than one row. The server therefore sends
        // rows 1 and 2 before it fails on row 3.
        const Query q(*c, "q",
                      {"select S_PK, if(S_PK < 3, name, (select name from s)) as name from s",
                       "order by S_PK"});
        RowStream rows(q);
        QVERIFY(rows.next());
        QVERIFY(rows.next());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, rows.next());
        // After the failure the stream is finished, and further calls to next return false instead
        // of raising again.
        QVERIFY(!rows.next());
        QCOMPARE(count(), 4);
    }

    // Rows not read are dropped, not left in the way of the next statement.
    void stoppedEarly()
    {
        {
            const Query q(*c, "q", {"select name from s"});
            RowStream rows(q);
            // The stream is destroyed with rows still unread, and count shows that they did not
            // block the connection.
            QVERIFY(rows.next());
        }
        QCOMPARE(count(), 4);
    }

    void snapshotSeesOneState()
    {
        {
            const Snapshot snapshot(*c);
            QCOMPARE(count(), 4);
            // The insert goes through a separate admin connection, so the snapshot must keep
            // showing four rows until it ends.
            testdb::adminExec(kDb, "insert into s (S_PK, NAME) values (5, 'neu')");
            QCOMPARE(count(), 4);
        }
        QVERIFY(!c->inTransaction());
        QCOMPARE(count(), 5);
        // The extra row is removed so that later cases again count four.
        testdb::adminExec(kDb, "delete from s where S_PK = 5");
    }

    // Inside a transaction the snapshot neither starts nor ends one.
    void snapshotInsideATransaction()
    {
        c->startTransaction();
        Query ins(*c, "ins", {"insert into s (S_PK, NAME) values (6, 'offen')"});
        ins.execute();
        {
            const Snapshot snapshot(*c);
            // Inside the open transaction the connection's own uncommitted insert is visible, so
            // the count is five; the rollback after the snapshot brings it back to four.
            QCOMPARE(count(), 5);
        }
        QVERIFY(c->inTransaction());
        c->rollback();
        QCOMPARE(count(), 4);
    }
};

QTEST_MAIN(RowStreamTest)
#include "tst_rowstream.moc"
