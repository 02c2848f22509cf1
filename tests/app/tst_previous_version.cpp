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
// Made by the version before it, whose routines ran statement texts with
// the loader's rights, under the same version text.
static const QString kOlder = QStringLiteral("hv_vorvorige");
// A current database beside them, loaded with the account work.
static const QString kCurrent = QStringLiteral("hv_vorige_neu");
static const QString kUser = QStringLiteral("hvv_leser");
static const QString kPw = QStringLiteral("Leser-2026");
// The last commit of the previous version of the schema, and one of the
// version before it.
static constexpr const char *kCommit = "f6a529972a9e2a2d343c7a89501fbddfc8b94d83";
static constexpr const char *kOlderCommit = "48add2dd410dd212be427fc018628b30d885f90c";

namespace {

QString schemaOf(const char *commit)
{
    QProcess git;
    git.start(QStringLiteral("git"),
              {QStringLiteral("-C"), testpaths::source(), QStringLiteral("show"),
               QStringLiteral("%1:db/schema.sql").arg(QLatin1String(commit))});
    if (!git.waitForFinished(120000) || git.exitCode() != 0)
        return QString();
    return QString::fromUtf8(git.readAllStandardOutput());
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

QString userOf(const QString &db)
{
    return db == kDb ? kUser : kUser + QLatin1Char('2');
}

} // namespace

class PreviousVersionTest : public QObject
{
    Q_OBJECT

    static void dbs_data()
    {
        QTest::addColumn<QString>("db");
        QTest::newRow("previous") << kDb;
        QTest::newRow("the one before") << kOlder;
    }

private slots:
    void initTestCase()
    {
        // The account work's own database, which the old schemas leave out,
        // from the current schema: made here, not left to a test that ran
        // before.
        testdb::createMemberDb(kCurrent);
        for (const auto &[db, commit] :
             {std::pair{kDb, kCommit}, std::pair{kOlder, kOlderCommit}}) {
            const QString schema = withoutSharedPart(schemaOf(commit));
            QVERIFY(!schema.isEmpty());
            QVERIFY(schema.contains(QLatin1String("'ver_db', '1.8.0.0'")));
            testdb::createDb(db, QString());
            testdb::adminExec(db, schema);
            testdb::makeAccount(db, userOf(db), kPw);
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
        QCOMPARE(stand, QStringLiteral("1.8.0.0"));
        QVERIFY(data::version_aelter(stand, data::db_version_noetig));
        zugriff.close_connection();
        dm_main = nullptr;
    }

    // Its procedures still call the account work by the previous names.
    void accountProceduresNameTheUpgrade_data()
    {
        QTest::addColumn<QString>("call");
        QTest::newRow("konto_abgleich") << "call konto_abgleich()";
        QTest::newRow("konto_anlegen")
            << "call konto_anlegen('hvv_neu', '%', 'Neu-2026', 'LESEN', 0, 0, '', '', '', '', "
               "'', '')";
        QTest::newRow("konto_sperren") << "call konto_sperren('hvv_leser', '%', 0)";
        QTest::newRow("konto_recht") << "call konto_recht('hvv_leser', '%', 'ERWEITERT')";
    }

    void accountProceduresNameTheUpgrade()
    {
        QFETCH(QString, call);
        const QString before = testdb::adminValue(
            kDb, "select group_concat(Db, Table_name, Table_priv) from mysql.tables_priv "
                 "where User like 'hvv%'");
        const testdb::ClientRun run =
            testdb::clientAs(testdb::adminUser(), testdb::adminPassword(), kDb, call);
        QVERIFY(run.exitCode != 0);
        QVERIFY2(run.errors.contains(QStringLiteral(
                     "Die Kontoprozeduren der Datenbank hv_vorige passen nicht zu denen des "
                     "Servers")),
                 qPrintable(run.errors));
        QVERIFY2(run.errors.contains(QStringLiteral("scripts/db-server upgrade hv_vorige")),
                 qPrintable(run.errors));
        QCOMPARE(testdb::adminValue(kDb, "select count(*) from mysql.global_priv "
                                         "where User = 'hvv_neu'"),
                 QStringLiteral("0"));
        QCOMPARE(testdb::adminValue(
                     kDb, "select group_concat(Db, Table_name, Table_priv) from mysql.tables_priv "
                          "where User like 'hvv%'"),
                 before);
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
            run.output.contains(QStringLiteral("Version 1.8.0.0 -> ") + data::db_version_noetig),
            qPrintable(run.output));
        QCOMPARE(testdb::adminValue(db, "select count(*) from information_schema.ROUTINES "
                                        "where ROUTINE_SCHEMA = database() "
                                        "and ROUTINE_NAME like 'konto\\_sql%'"),
                 QStringLiteral("0"));
    }
};

QTEST_MAIN(PreviousVersionTest)
#include "tst_previous_version.moc"
