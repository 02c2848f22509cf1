/*
 * Runs the database classes against a live server. initTestCase builds the database once with
 * table t holding two rows and a procedure, init opens a new Connection for each test, and cleanup
 * drops it. Queries bind named parameters. The column helper reads results through the admin
 * connection of testdb, so checks do not go through the classes under test. The database is not
 * reset between tests, so rows inserted by earlier tests stay; the counts therefore match only the
 * names a test wrote itself, and tableFiltersAndSorts relies on those later rows having no JAHR.
 */
#include "TestDb.h"
#include "kit/db/Connection.h"
#include "kit/db/DatabaseError.h"
#include "kit/db/Query.h"
#include "kit/db/Script.h"
#include "kit/db/StoredProc.h"
#include "kit/db/Table.h"

#include <QSqlTableModel>
#include <QtTest>

using namespace kit::db;

// hostileValuesStayValues also names the schema as a literal, so the two must stay equal.
static const QString kDb = QStringLiteral("hv_kit_db");

class DbTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Connection> c;

    // Returns the first column of the result as strings, read outside Connection and Query.
    QStringList column(const QString &sql) { return testdb::adminColumn(kDb, sql); }

private slots:
    void initTestCase()
    {
        // The DELIMITER lines keep the procedure body's semicolons from ending the statement.
        // twice sets b to a * 2 plus the old b, with NULL counted as 0, and inserts a row named
        // "p" followed by a.
        testdb::createDb(kDb, QStringLiteral(R"(
CREATE TABLE t (T_PK INT AUTO_INCREMENT PRIMARY KEY, NAME VARCHAR(50), JAHR SMALLINT, TAG DATE, NOTE TEXT CHARACTER SET latin1);
INSERT INTO t (NAME, JAHR, TAG) VALUES ('Müller', 1990, '1950-03-01'), ('Strauß', NULL, NULL);
DELIMITER //
CREATE PROCEDURE twice(IN a INT, INOUT b INT)
BEGIN
  SET b = a * 2 + IFNULL(b, 0);
  INSERT INTO t (NAME) VALUES (CONCAT('p', a));
END//
DELIMITER ;
)"));
    }

    void init()
    {
        c = testdb::connectTo(QStringLiteral("kit_test"), kDb, testdb::adminUser(),
                              testdb::adminPassword());
    }

    void cleanup() { c.reset(); }

    // After close, opening a query must throw and must not quietly reconnect.
    void closedConnectionNeverConnects()
    {
        c->close();
        Query q(*c, "q", {"select 1"});
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q.open());
        QVERIFY(!c->connected());
        // Rolling back a closed connection has nothing to undo.
        c->rollback();
        QVERIFY(!c->inTransaction());
    }

    // A failed open must keep every setting, so correcting only the password and opening the same
    // object again is enough.
    void failedOpenKeepsValues()
    {
        Connection bad(QStringLiteral("kit_bad"));
        bad.setDatabase(kDb);
        bad.setUsername(testdb::adminUser());
        bad.setPassword(QStringLiteral("wrong"));
        bad.setServer(testdb::serverText());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, bad.open());
        QVERIFY(!bad.connected());
        QCOMPARE(bad.password(), QStringLiteral("wrong"));
        bad.setPassword(testdb::adminPassword());
        bad.open();
        QVERIFY(bad.connected());
    }

    // The SQL writes :Name, yet "NAME" finds it, and fields are found in lower case. An unknown
    // parameter throws even on a closed query.
    void parametersAndFieldsIgnoreCase()
    {
        Query q(*c, "q", {"select T_PK, NAME, JAHR", "from t where NAME = :Name"});
        q.paramByName("NAME").setAsString("Müller");
        q.open();
        QVERIFY(!q.eof());
        QCOMPARE(q.fieldByName("name").asString(), QStringLiteral("Müller"));
        QCOMPARE(q.fieldByName("jahr").asInteger(), 1990);
        q.close();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q.paramByName("other"));
    }

    void unknownFieldIsAClearError()
    {
        Query q(*c, "qry_x", {"select NAME from t"});
        q.open();
        try {
            q.fieldByName("vorname");
            QFAIL("no exception");
        } catch (const DatabaseError &e) {
            QVERIFY(e.message().contains("vorname"));
            QVERIFY(e.message().contains("qry_x"));
        }
    }

    // No row has id -5. The fields of the empty result still read as empty text, 0 and 1899-12-30
    // instead of throwing.
    void emptyResultGivesNullRow()
    {
        Query q(*c, "q", {"select NAME, JAHR, TAG from t where T_PK = :id"});
        q.paramByName("id").setAsInteger(-5);
        q.open();
        QVERIFY(q.eof());
        QCOMPARE(q.fieldByName("NAME").asString(), QString());
        QCOMPARE(q.fieldByName("JAHR").asInteger(), 0);
        QCOMPARE(q.fieldByName("TAG").asDate(), QDate(1899, 12, 30));
    }

    // A NULL column reads as empty text, and a NULL date reads as 1899-12-30, the same as with no
    // row at all.
    void nullValues()
    {
        Query q(*c, "q", {"select NAME, JAHR, TAG from t where NAME = :n"});
        q.paramByName("n").setAsString("Strauß");
        q.open();
        QVERIFY(!q.eof());
        QVERIFY(q.fieldByName("JAHR").isNull());
        QCOMPARE(q.fieldByName("JAHR").asString(), QString());
        QCOMPARE(q.fieldByName("TAG").asDate(), QDate(1899, 12, 30));
    }

    void hostileValuesStayValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("quote") << "O'Brien";
        QTest::newRow("injection") << "x'); DROP TABLE t; --";
        QTest::newRow("backslash") << "a\\' or 1=1 #";
        QTest::newRow("parameter lookalike") << ":id";
    }

    // Each row inserts its value through a bound parameter and then counts exactly one row holding
    // it; the four values differ, so earlier rows do not add to the count. The schema check
    // confirms that table t still exists after every row, and ":id" inside a value is not taken
    // for a parameter.
    void hostileValuesStayValues()
    {
        QFETCH(QString, value);
        Query ins(*c, "ins", {"insert into t (NAME) values (:name)"});
        ins.paramByName("name").setAsString(value);
        ins.execute();
        Query q(*c, "q", {"select count(*) as n from t where NAME = :name"});
        q.paramByName("name").setAsString(value);
        q.open();
        QCOMPARE(q.fieldByName("n").asInteger(), 1);
        QCOMPARE(
            column(
                "select count(*) from information_schema.tables where table_schema = 'hv_kit_db' "
                "and table_name = 't'"),
            QStringList{"1"});
    }

    // The same Query object, with its parameter still set, must run again after its connection was
    // closed and reopened.
    void reopenedStatementRuns()
    {
        Query q(*c, "q", {"select NAME from t where JAHR = :j"});
        q.paramByName("j").setAsSmallInt(1990);
        q.open();
        QCOMPARE(q.fieldByName("NAME").asString(), QStringLiteral("Müller"));
        // A statement prepared on the old connection must still run after a reopen.
        c->close();
        c->open();
        q.open();
        QCOMPARE(q.fieldByName("NAME").asString(), QStringLiteral("Müller"));
    }

    // JAHR = JAHR changes nothing, yet one row is reported, so rowsAffected counts matched rows
    // rather than changed ones.
    void rowsAffectedCountsMatchedRows()
    {
        Query u(*c, "u", {"update t set JAHR = JAHR where NAME = :n"});
        u.paramByName("n").setAsString("Müller");
        u.execute();
        QCOMPARE(u.rowsAffected(), 1);
        u.paramByName("n").setAsString("niemand");
        u.execute();
        QCOMPARE(u.rowsAffected(), 0);
    }

    void transactionRollsBack()
    {
        c->startTransaction();
        Query ins(*c, "ins", {"insert into t (NAME) values ('rollback')"});
        ins.execute();
        c->rollback();
        QVERIFY(!c->inTransaction());
        QCOMPARE(column("select count(*) from t where NAME = 'rollback'"), QStringList{"0"});
    }

    // First call: 5 * 2 + 1 = 11; second call: 7 * 2 + 0 = 14. "A" finds the parameter added as
    // "a". The final query shows the connection can still be used after the calls.
    void storedProcInOutTwice()
    {
        StoredProc p(*c, "stp", "twice");
        p.addParam("a", StoredProc::Direction::In);
        p.addParam("b", StoredProc::Direction::InOut);
        p.paramByName("A").setAsInteger(5);
        p.paramByName("b").setAsInteger(1);
        p.execute();
        QCOMPARE(p.paramByName("b").value().toInt(), 11);
        // A second call right after must work on the same connection.
        p.paramByName("a").setAsInteger(7);
        p.paramByName("b").setAsInteger(0);
        p.execute();
        QCOMPARE(p.paramByName("b").value().toInt(), 14);
        QCOMPARE(column("select count(*) from t where NAME in ('p5', 'p7')"), QStringList{"2"});
        Query q(*c, "q", {"select 1 as one"});
        q.open();
        QCOMPARE(q.fieldByName("one").asInteger(), 1);
    }

    // An empty script runs without error. 's;1' shows that a semicolon inside a string literal
    // does not split a statement, and the optimize line holds two statements in one string.
    // analyze on a table that does not exist must throw.
    void script()
    {
        Script empty(*c, "scr");
        empty.execute();
        Script s(*c, "scr",
                 {"insert into t (NAME) values ('s;1');", "insert into t (NAME) values ('s2');"});
        s.execute();
        QCOMPARE(column("select count(*) from t where NAME in ('s;1', 's2')"), QStringList{"2"});
        Script opt(*c, "scr", {"optimize table t; analyze table t"});
        opt.execute();
        Script missing(*c, "scr", {"analyze table no_such_table"});
        QVERIFY_THROWS_EXCEPTION(DatabaseError, missing.execute());
    }

    // Opens table t sorted by NAME and filtered to rows with a JAHR. By now only one seeded row
    // has one, and column 1 is NAME because T_PK comes first. After close the model is gone.
    void tableFiltersAndSorts()
    {
        Table tab(*c, "tab", "t", "NAME", "JAHR is not null");
        tab.open();
        QVERIFY(tab.active());
        QCOMPARE(tab.model()->rowCount(), 1);
        QCOMPARE(tab.model()->data(tab.model()->index(0, 1)).toString(), QStringLiteral("Müller"));
        tab.close();
        QVERIFY(!tab.model());
    }
};

// No GUI application is needed; the table model works with a core application.
QTEST_GUILESS_MAIN(DbTest)
#include "tst_db.moc"
