#include "OwnServer.h"
#include "TestDb.h"
#include "TestPaths.h"

#include "restore/Builders.h"
#include "restore/RestoreRun.h"

#include <QtTest>

using namespace restore;

// Which grants reach a database name (db/wer-erreicht-namen.sql), as restore
// asks it before it takes a name for a database of its own and before each
// step of the swap: a pattern, with "_" escaped or a wildcard, a grant on a
// table, a column or a routine of exactly that database, an account's or a
// role's. On a server of its own, whose grants no other test touches.
class ReachingGrantsTest : public QObject
{
    Q_OBJECT

    OwnServer server;
    RootSession root;

private slots:
    void initTestCase()
    {
        QVERIFY(server.start());
        QVERIFY2(root.open(QFile::encodeName(server.serverDir() + "/mysqld.sock")),
                 root.error().message.constData());
    }

    // An account and a role without a grant, and none of the databases.
    void init()
    {
        QVERIFY2(root.run("DROP USER IF EXISTS 'hvq_konto'@'%';\n"
                          "DROP ROLE IF EXISTS hvq_rolle;\n"
                          "DROP DATABASE IF EXISTS hvq_t;\n"
                          "CREATE USER 'hvq_konto'@'%';\n"
                          "CREATE ROLE hvq_rolle;\n"
                          "CREATE DATABASE hvq_t;\n"
                          "CREATE TABLE hvq_t.t (a INT, b INT);\n"
                          "CREATE PROCEDURE hvq_t.p() BEGIN END;\n"),
                 root.error().message.constData());
    }

    void reaching_data()
    {
        QTest::addColumn<QByteArray>("grants");
        QTest::addColumn<QByteArrayList>("names");
        // name, kind, holder, pattern of each grant found
        QTest::addColumn<QStringList>("found");
        QTest::newRow("a pattern, its _ escaped")
            << QByteArray("GRANT SELECT ON `hvq\\_a%`.* TO 'hvq_konto'@'%'")
            << QByteArrayList{"hvq_a1", "hvqXa1"}
            << QStringList{"hvq_a1 Konto hvq_konto@% hvq\\_a%"};
        QTest::newRow("a pattern, its _ any character")
            << QByteArray("GRANT SELECT ON `hvq_a%`.* TO 'hvq_konto'@'%'")
            << QByteArrayList{"hvq_a1", "hvqXa1", "hvq_b1"}
            << QStringList{"hvqXa1 Konto hvq_konto@% hvq_a%", "hvq_a1 Konto hvq_konto@% hvq_a%"};
        QTest::newRow("a name that differs in case only")
            << QByteArray("GRANT SELECT ON `hvq\\_a%`.* TO 'hvq_konto'@'%'")
            << QByteArrayList{"HVQ_A1"} << QStringList{"HVQ_A1 Konto hvq_konto@% hvq\\_a%"};
        // A grant below the database names it exactly: its "_" is no wildcard.
        QTest::newRow("a table")
            << QByteArray("GRANT SELECT ON hvq_t.t TO 'hvq_konto'@'%'")
            << QByteArrayList{"hvq_t", "hvqXt"} << QStringList{"hvq_t Konto hvq_konto@% hvq_t"};
        QTest::newRow("a column, once for its table and its column")
            << QByteArray("GRANT SELECT (a), UPDATE (b) ON hvq_t.t TO 'hvq_konto'@'%'")
            << QByteArrayList{"hvq_t", "hvqXt"} << QStringList{"hvq_t Konto hvq_konto@% hvq_t"};
        QTest::newRow("a routine")
            << QByteArray("GRANT EXECUTE ON PROCEDURE hvq_t.p TO 'hvq_konto'@'%'")
            << QByteArrayList{"hvq_t", "hvqXt"} << QStringList{"hvq_t Konto hvq_konto@% hvq_t"};
        QTest::newRow("a role's pattern")
            << QByteArray("GRANT SELECT ON `hvq\\_r%`.* TO hvq_rolle")
            << QByteArrayList{"hvq_r1"} << QStringList{"hvq_r1 Rolle hvq_rolle hvq\\_r%"};
        QTest::newRow("by name, then holder")
            << QByteArray("GRANT SELECT ON `hvq%`.* TO hvq_rolle;\n"
                          "GRANT SELECT ON `hvq\\_e%`.* TO 'hvq_konto'@'%'")
            << QByteArrayList{"hvq_e1", "hvq_a1"}
            << QStringList{"hvq_a1 Rolle hvq_rolle hvq%", "hvq_e1 Konto hvq_konto@% hvq\\_e%",
                           "hvq_e1 Rolle hvq_rolle hvq%"};
        QTest::newRow("a name nothing reaches")
            << QByteArray("GRANT SELECT ON `hvq\\_a%`.* TO 'hvq_konto'@'%';\n"
                          "GRANT SELECT ON hvq_t.t TO hvq_rolle")
            << QByteArrayList{"hvq_frei", "hvq_tt"} << QStringList();
    }

    void reaching()
    {
        QFETCH(QByteArray, grants);
        QFETCH(QByteArrayList, names);
        QFETCH(QStringList, found);
        QVERIFY2(root.run(grants), root.error().message.constData());
        RestoreRun run(root, testpaths::source("/db"), server.runDir(), "hvq_t");
        QList<Reaching> reached;
        QVERIFY2(grantsReaching(run, names, &reached), root.error().message.constData());
        QStringList lines;
        for (const Reaching &r : std::as_const(reached))
            lines << QString::fromUtf8(r.name + " " + r.kind + " " + r.holder + " " + r.pattern);
        QCOMPARE(lines, found);
        for (const QByteArray &name : std::as_const(names)) {
            bool listed = false;
            for (const QString &line : std::as_const(found))
                listed = listed || line.startsWith(QString::fromUtf8(name + " "));
            QCOMPARE(reachingOf(reached, name) != nullptr, listed);
        }
    }
};

QTEST_MAIN(ReachingGrantsTest)
#include "tst_reaching_grants.moc"
