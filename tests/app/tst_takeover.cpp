#include "OwnServer.h"
#include "TestDb.h"

#include <QtTest>

// A server set up by an older version of the scripts: the rights were the
// server-wide roles LESEN, SCHREIBEN and ERWEITERT, granted on every member
// database, and the accounts held them as their default role. Upgrading one
// database gives its accounts their right there, granted to themselves, and
// takes the roles' grants on it away; the roles go with the last database
// that used them. Runs on a server of its own: it makes and drops the roles.
class TakeoverTest : public QObject
{
    Q_OBJECT

    OwnServer server;

    static const QString kA;
    static const QString kB;

    // What the older scripts granted the roles on a member database.
    static QString oldGrants(const QString &db)
    {
        QString sql = QStringLiteral("GRANT SELECT ON `%1`.* TO LESEN;").arg(db);
        for (const char *t :
             {"person", "telefon", "ehrung", "chor", "vorstand", "ordnung", "strasse", "ort"})
            sql += QStringLiteral("GRANT INSERT, UPDATE, DELETE ON `%1`.%2 TO SCHREIBEN;")
                       .arg(db, QLatin1String(t));
        for (const char *t : {"stimme", "nummer", "anrede", "rolle"})
            sql += QStringLiteral("GRANT INSERT, UPDATE, DELETE ON `%1`.%2 TO ERWEITERT;")
                       .arg(db, QLatin1String(t));
        return sql;
    }

    static bool may(const QString &user, const QString &db, const QString &sql)
    {
        return testdb::clientAs(user, QStringLiteral("pw"), db, sql).exitCode == 0;
    }

    static bool reads(const QString &user, const QString &db)
    {
        return may(user, db, QStringLiteral("select count(*) from person"));
    }

    static bool writes(const QString &user, const QString &db)
    {
        return may(user, db, QStringLiteral("update person set NAME = NAME where PERSON_PK = 1"));
    }

    static bool managesRights(const QString &user, const QString &db)
    {
        return may(user, db, QStringLiteral("update rolle set recht = recht where name = 'x'"));
    }

    static QStringList roles()
    {
        return testdb::adminColumn(
            QString(), QStringLiteral("select User from mysql.user where "
                                      "is_role = 'Y' and User <> 'PUBLIC' order by User"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(server.start());
        testdb::adminExec(
            QString(),
            QStringLiteral("CREATE ROLE LESEN; CREATE ROLE SCHREIBEN; CREATE ROLE ERWEITERT;"
                           "GRANT LESEN TO SCHREIBEN; GRANT SCHREIBEN TO ERWEITERT;"
                           "CREATE USER 'hvt_anna'@'%' IDENTIFIED BY 'pw'; GRANT SCHREIBEN TO "
                           "'hvt_anna'@'%'; SET DEFAULT ROLE SCHREIBEN FOR 'hvt_anna'@'%';"
                           "CREATE USER 'hvt_bert'@'%' IDENTIFIED BY 'pw'; GRANT ERWEITERT TO "
                           "'hvt_bert'@'%'; SET DEFAULT ROLE ERWEITERT FOR 'hvt_bert'@'%';"
                           "CREATE USER 'hvt_carl'@'%' IDENTIFIED BY 'pw'; GRANT LESEN TO "
                           "'hvt_carl'@'%'; SET DEFAULT ROLE LESEN FOR 'hvt_carl'@'%';"
                           // An even older set-up granted on the whole server.
                           "CREATE USER 'hvt_dora'@'%' IDENTIFIED BY 'pw'; GRANT SELECT ON *.* TO "
                           "'hvt_dora'@'%';"));
        for (const QString &db : {kA, kB}) {
            testdb::createDb(db, testdb::fixture(QStringLiteral("schema_6f820c9.sql")));
            testdb::adminExec(db, QStringLiteral("insert into person (PERSON_PK, NAME) values "
                                                 "(1, 'Adler')"));
            testdb::adminExec(QString(), oldGrants(db));
        }
        // Anna writes in A, Bert manages B; Carl has no row anywhere.
        testdb::adminExec(kA, QStringLiteral("insert into rolle values ('HVT_ANNA', 'SCHREIBEN')"));
        testdb::adminExec(kB, QStringLiteral("insert into rolle values ('HVT_BERT', 'ERWEITERT')"));
        // Before: every role holder reaches both databases.
        QVERIFY(writes("hvt_anna", kB));
        QVERIFY(reads("hvt_carl", kA));
    }

    // The first database upgraded: its accounts hold their right there
    // themselves; the other database still works through the roles.
    void firstDatabase()
    {
        const testdb::ClientRun r = testdb::dbServer({QStringLiteral("upgrade"), kA});
        QVERIFY2(r.exitCode == 0, qPrintable(r.output + r.errors));
        QVERIFY(writes("hvt_anna", kA));
        QVERIFY(!managesRights("hvt_anna", kA));
        QVERIFY(!reads("hvt_bert", kA));
        QVERIFY(!reads("hvt_carl", kA));
        QVERIFY2(r.output.contains(QStringLiteral("Konto hvt_carl@%")), qPrintable(r.output));
        // What reaches every database is named for the administrator, not taken.
        QVERIFY2(r.output.contains(QStringLiteral("Konto hvt_dora@% hat Rechte auf allen")),
                 qPrintable(r.output));
        QVERIFY(reads("hvt_dora", kA));
        QVERIFY(reads("hvt_carl", kB));
        QVERIFY(managesRights("hvt_bert", kB));
        QCOMPARE(roles(), (QStringList{"ERWEITERT", "LESEN", "SCHREIBEN"}));
    }

    // The last one: the roles reach no database any more and go; each account
    // holds its right in its own database and nothing in the other.
    void lastDatabase()
    {
        const testdb::ClientRun r = testdb::dbServer({QStringLiteral("upgrade"), kB});
        QVERIFY2(r.exitCode == 0, qPrintable(r.output + r.errors));
        QCOMPARE(roles(), QStringList());
        QVERIFY(writes("hvt_anna", kA));
        QVERIFY(!reads("hvt_anna", kB));
        QVERIFY(managesRights("hvt_bert", kB));
        QVERIFY(!reads("hvt_bert", kA));
        QVERIFY(!reads("hvt_carl", kA));
        QVERIFY(!reads("hvt_carl", kB));
        // Now they are the databases' own accounts, which the user
        // administration lists and manages.
        QCOMPARE(testdb::adminColumn(kA, QStringLiteral("select concat(konto, ' ', standard_rolle) "
                                                        "from v_konto")),
                 QStringList{"hvt_anna SCHREIBEN"});
        QCOMPARE(testdb::adminColumn(kB, QStringLiteral("select concat(konto, ' ', standard_rolle) "
                                                        "from v_konto")),
                 QStringList{"hvt_bert ERWEITERT"});
    }

    // Run again, nothing changes.
    void again()
    {
        const testdb::ClientRun r = testdb::dbServer({QStringLiteral("upgrade"), kA});
        QVERIFY2(r.exitCode == 0, qPrintable(r.output + r.errors));
        QVERIFY(writes("hvt_anna", kA));
        QVERIFY(!reads("hvt_anna", kB));
    }
};

const QString TakeoverTest::kA = QStringLiteral("hv_takeover_a");
const QString TakeoverTest::kB = QStringLiteral("hv_takeover_b");

QTEST_GUILESS_MAIN(TakeoverTest)
#include "tst_takeover.moc"
