#include "DialogRecorder.h"
#include "TestDb.h"
#include "TestPaths.h"
#include "data/Db_stand.h"
#include "data/Db_zugriff.h"
#include "data/Main_dm.h"

#include <QProcess>
#include <QtTest>
#include <memory>

// A member database made by the previous version's schema (from this
// repository's history) is told apart from a current one: the program asks
// for the upgrade, and its account procedures, which would call the account
// work of another version, get a German refusal that names the upgrade.
static const QString kDb = QStringLiteral("hv_vorige");
// Made by the two versions before it under one version text, whose routines
// ran statement texts (konto_sql) or other work with the loader's rights.
static const QString kMiddle = QStringLiteral("hv_vor180");
static const QString kOlder = QStringLiteral("hv_vorvorige");
// A current database beside them, loaded with the account work.
static const QString kCurrent = QStringLiteral("hv_vorige_neu");
static const QString kUser = QStringLiteral("hvv_leser");
static const QString kPw = QStringLiteral("Leser-2026");
static const QString kTechnik = QStringLiteral("hvv_technik");

namespace {

struct Made
{
    QString db;
    // The last commit of that version of the schema.
    const char *commit;
    QString version;
    QString user;
};

const Made kMade[] = {
    {kDb, "d2d80b2150174b7f52b1ba5abc9c7a375a9acded", QStringLiteral("1.8.1.0"), kUser},
    {kMiddle, "f6a529972a9e2a2d343c7a89501fbddfc8b94d83", QStringLiteral("1.8.0.0"),
     kUser + QLatin1Char('3')},
    {kOlder, "48add2dd410dd212be427fc018628b30d885f90c", QStringLiteral("1.8.0.0"),
     kUser + QLatin1Char('2')}};

QString schemaOf(const char *commit)
{
    const testdb::ClientRun git = testdb::runCommand(
        QStringLiteral("git"), {QStringLiteral("-C"), testpaths::source(), QStringLiteral("show"),
                                QStringLiteral("%1:db/schema.sql").arg(QLatin1String(commit))});
    return git.exitCode == 0 ? git.output : QString();
}

// The previous schema without its part of the account work's own database,
// which every member database of the server shares: the tests beside this
// one use the current one.
QString withoutSharedPart(const QString &schema)
{
    const qsizetype from =
        schema.indexOf(QLatin1String("CREATE DATABASE IF NOT EXISTS harvelon_konten"));
    const qsizetype to = schema.indexOf(QLatin1String("-- This member database's side"));
    if (from < 0 && !schema.contains(QLatin1String("harvelon_konten")))
        return schema;
    if (from < 0 || to < from)
        return QString();
    return schema.left(from) + QLatin1String("DELIMITER //\n") + schema.mid(to);
}

const Made &made(const QString &db)
{
    for (const Made &m : kMade)
        if (m.db == db)
            return m;
    qFatal("no such database");
}

QString userOf(const QString &db)
{
    return made(db).user;
}

QString versionOf(const QString &db)
{
    return made(db).version;
}

// The routines of the database that run statement texts as their definer,
// and routines of that version that root defined, which run with its rights
// and which the schema no longer makes.
QString rootRoutines(const QString &db)
{
    return testdb::adminValue(
        db,
        "select ifnull(group_concat(ROUTINE_NAME order by ROUTINE_NAME), '') "
        "from information_schema.ROUTINES where ROUTINE_SCHEMA = ? "
        "and (ROUTINE_NAME like 'konto\\_sql%' or (SECURITY_TYPE = 'DEFINER' "
        "and ROUTINE_NAME in ('konto_zeilen', 'konto_pruefen', 'konto_weg')))",
        {db});
}

} // namespace

class PreviousVersionTest : public QObject
{
    Q_OBJECT

    static void dbs_data()
    {
        QTest::addColumn<QString>("db");
        QTest::newRow("previous") << kDb;
        QTest::newRow("1.8.0.0") << kMiddle;
        QTest::newRow("the one before") << kOlder;
    }

private slots:
    void initTestCase()
    {
        // The account work's own database, which the old schemas leave out,
        // from the current schema: made here, not left to a test that ran
        // before.
        testdb::createMemberDb(kCurrent);
        for (const Made &m : kMade) {
            const QString schema = withoutSharedPart(schemaOf(m.commit));
            QVERIFY(!schema.isEmpty());
            QVERIFY(schema.contains(QStringLiteral("'ver_db', '%1'").arg(m.version)));
            testdb::createDb(m.db, QString());
            testdb::adminExec(m.db, schema);
            testdb::makeAccount(m.db, userOf(m.db), kPw);
        }
        QCOMPARE(testdb::adminValue(kOlder, "select count(*) from information_schema.ROUTINES "
                                            "where ROUTINE_SCHEMA = 'hv_vorvorige' "
                                            "and ROUTINE_NAME like 'konto\\_sql%'"),
                 QStringLiteral("3"));
    }

    void cleanupTestCase() { testdb::dropAccounts(kDb, QStringLiteral("hvv\\_%")); }

    void programAsksForTheUpgrade_data() { dbs_data(); }

    void programAsksForTheUpgrade()
    {
        QFETCH(QString, db);
        DialogRecorder boxes;
        Tdm_main dm;
        dm_main = &dm;
        Tdb_zugriff zugriff;
        QCOMPARE(zugriff.login(userOf(db), kPw, QString(), db, testdb::serverText()), 0);
        QString stand;
        QCOMPARE(zugriff.check_db_stand(stand), 0);
        QCOMPARE(stand, versionOf(db));
        QVERIFY(data::version_aelter(stand, data::db_version_noetig));
        zugriff.close_connection();
        dm_main = nullptr;
    }

    // Its procedures still call the account work by the previous names.
    void accountProceduresNameTheUpgrade_data()
    {
        QTest::addColumn<QString>("db");
        QTest::addColumn<QString>("call");
        for (const QString &db : {kDb, kMiddle}) {
            const QByteArray tag = db.toUtf8() + ": ";
            QTest::newRow(tag + "konto_abgleich") << db << "call konto_abgleich()";
            QTest::newRow(tag + "konto_anlegen")
                << db
                << "call konto_anlegen('hvv_neu', '%', 'Neu-2026', 'LESEN', 0, 0, '', '', '', "
                   "'', '', '')";
            QTest::newRow(tag + "konto_sperren")
                << db << "call konto_sperren('" + userOf(db) + "', '%', 0)";
            QTest::newRow(tag + "konto_recht")
                << db << "call konto_recht('" + userOf(db) + "', '%', 'ERWEITERT')";
        }
    }

    void accountProceduresNameTheUpgrade()
    {
        QFETCH(QString, db);
        QFETCH(QString, call);
        const QString before = testdb::adminValue(
            db, "select group_concat(Db, Table_name, Table_priv) from mysql.tables_priv "
                "where User like 'hvv%'");
        const testdb::ClientRun run =
            testdb::clientAs(testdb::adminUser(), testdb::adminPassword(), db, call);
        QVERIFY(run.exitCode != 0);
        QVERIFY2(
            run.errors.contains(
                QStringLiteral("Die Kontoprozeduren der Datenbank %1 passen nicht zu denen des "
                               "Servers")
                    .arg(db)),
            qPrintable(run.errors));
        QVERIFY2(run.errors.contains(QStringLiteral("scripts/db-server upgrade ") + db),
                 qPrintable(run.errors));
        QCOMPARE(testdb::adminValue(db, "select count(*) from mysql.global_priv "
                                        "where User = 'hvv_neu'"),
                 QStringLiteral("0"));
        QCOMPARE(testdb::adminValue(
                     db, "select group_concat(Db, Table_name, Table_priv) from mysql.tables_priv "
                         "where User like 'hvv%'"),
                 before);
    }

    // An upgrade refused because a technician may make code in the database
    // still takes the routines that ran as root out of his reach, and so
    // does every start: he cannot call konto_sql to grant himself anything.
    void refusedUpgradeLeavesNoRootRoutine()
    {
        testdb::adminExec(kOlder, "create user 'hvv_technik'@'%' identified by 'Technik-2026'; "
                                  "grant create, select, execute on `hv\\_vorvorige`.* "
                                  "to 'hvv_technik'@'%'");
        QVERIFY(!rootRoutines(kOlder).isEmpty());
        const testdb::ClientRun run = testdb::dbServer({QStringLiteral("upgrade"), kOlder});
        QVERIFY2(run.exitCode == 5, qPrintable(run.output + run.errors));
        QVERIFY2(run.errors.contains(kTechnik), qPrintable(run.errors));
        QCOMPARE(rootRoutines(kOlder), QString());
        const QString grab =
            QStringLiteral("call konto_sql('GRANT ALL PRIVILEGES ON *.* TO hvv_technik')");
        QVERIFY(testdb::clientAs(kTechnik, "Technik-2026", kOlder, grab).exitCode != 0);
        // One made again as root's goes with the next start.
        testdb::adminExec(kOlder, "create definer = 'root'@'localhost' procedure "
                                  "konto_sql(p_sql text) sql security definer "
                                  "execute immediate p_sql");
        const testdb::ClientRun start = testdb::dbServer({QStringLiteral("start")});
        QVERIFY2(start.exitCode == 0, qPrintable(start.output + start.errors));
        QCOMPARE(rootRoutines(kOlder), QString());
        QVERIFY(testdb::clientAs(kTechnik, "Technik-2026", kOlder, grab).exitCode != 0);
        QCOMPARE(testdb::adminValue(kOlder, "select count(*) from mysql.global_priv "
                                            "where User = 'hvv_technik' "
                                            "and json_value(Priv, '$.access') <> '0'"),
                 QStringLiteral("0"));
        testdb::adminExec(kOlder, "drop user 'hvv_technik'@'%'");
    }

    // Its routines that ran any statement with the loader's rights are gone
    // after the upgrade, and the version is the current one.
    void upgradeMendsIt_data() { dbs_data(); }

    void upgradeMendsIt()
    {
        QFETCH(QString, db);
        const testdb::ClientRun run = testdb::dbServer({QStringLiteral("upgrade"), db});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        QVERIFY2(
            run.output.contains(
                QStringLiteral("Version %1 -> %2").arg(versionOf(db), data::db_version_noetig)),
            qPrintable(run.output));
        QCOMPARE(testdb::adminValue(db, "select count(*) from information_schema.ROUTINES "
                                        "where ROUTINE_SCHEMA = database() "
                                        "and ROUTINE_NAME like 'konto\\_sql%'"),
                 QStringLiteral("0"));
    }
};

QTEST_MAIN(PreviousVersionTest)
#include "tst_previous_version.moc"
