#include "OwnServer.h"
#include "TestDb.h"

#include <QTemporaryDir>
#include <QtTest>

// Grants of every kind the server knows, written as an administrator writes
// them: on one table, one routine, a column, a database name holding "_"
// (stored as a pattern, where "_" matches any character), a name pattern,
// the whole server, through a role. The account work reads them as the
// server does: one that lets an account make or replace code stops the
// account work and the upgrade, naming the account; every other one is
// listed by upgrade and restore with what it really allows, and its
// account gets the connection limit. On a server of its own: grants on the
// whole server reach every test's database.
static const QString kDb = QStringLiteral("hv_gk_a");
static const QString kOther = QStringLiteral("hv_gk_b");
static const QString kPw = QStringLiteral("Konto-2026");

namespace {

void dropOwn()
{
    for (const QString &role : testdb::adminColumn(
             kDb, "select quote(User) from mysql.global_priv where User like 'hvq\\_r%' "
                  "and Host = ''"))
        testdb::adminExec(kDb, "drop role " + role);
    testdb::dropAccounts(kDb, QStringLiteral("hvq\\_%"));
}

QString limitOf(const QString &account)
{
    return testdb::adminValue(kDb,
                              "select ifnull(json_value(Priv, '$.max_user_connections'), 0) "
                              "from mysql.global_priv where User = ? and Host = '%'",
                              {account});
}

} // namespace

class GrantKindsTest : public QObject
{
    Q_OBJECT

    OwnServer server;
    QTemporaryDir files;

    QString backup() const { return files.filePath(QStringLiteral("gk.sql")); }

private slots:
    void initTestCase()
    {
        QVERIFY(server.start());
        QVERIFY(files.isValid());
        for (const auto &[args, input] :
             {std::pair<QStringList, QByteArray>{{"load", kDb}, {}},
              {{"load", kOther}, {}},
              {{"first-account", kDb, "hvq_chef", "ERWEITERT"}, "Chef-2026\n"},
              {{"backup", kDb, backup()}, {}}}) {
            const testdb::ClientRun run = testdb::dbServer(args, input);
            QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        }
    }

    void cleanup()
    {
        for (const QString &account : testdb::adminColumn(
                 kDb, "select quote(User) from mysql.global_priv where User like 'hvq\\_%' "
                      "and User <> 'hvq_chef' and Host <> ''"))
            testdb::adminExec(kDb, "drop user " + account + "@'%'");
        for (const QString &role : testdb::adminColumn(
                 kDb, "select quote(User) from mysql.global_priv where User like 'hvq\\_r%' "
                      "and Host = ''"))
            testdb::adminExec(kDb, "drop role " + role);
    }

    void cleanupTestCase() { dropOwn(); }

    // Each grant lets hvq_bau (or his role) make or replace code in the
    // database: the manager's account work and the upgrade refuse, naming
    // who holds it.
    void mayBuildIsRefused_data()
    {
        QTest::addColumn<QString>("grant");
        QTest::addColumn<QString>("named");
        QTest::newRow("one table") << "grant alter on hv_gk_a.person to 'hvq_bau'@'%'"
                                   << "hvq_bau@%";
        QTest::newRow("one routine")
            << "grant alter routine on procedure hv_gk_a.ordnung_in to 'hvq_bau'@'%'"
            << "hvq_bau@%";
        QTest::newRow("a name pattern") << "grant create on `hv\\_gk%`.* to 'hvq_bau'@'%'"
                                        << "hvq_bau@%";
        QTest::newRow("the whole server") << "grant create view on *.* to 'hvq_bau'@'%'"
                                          << "hvq_bau@%";
        QTest::newRow("a role") << "create role hvq_rbau; grant trigger on hv_gk_a.* to hvq_rbau; "
                                   "grant hvq_rbau to 'hvq_bau'@'%'"
                                << "hvq_rbau";
    }

    void mayBuildIsRefused()
    {
        QFETCH(QString, grant);
        QFETCH(QString, named);
        testdb::adminExec(kDb, "create user 'hvq_bau'@'%' identified by 'Konto-2026'; " + grant);
        const testdb::ClientRun sync =
            testdb::clientAs("hvq_chef", "Chef-2026", kDb, "call konto_abgleich()");
        QVERIFY(sync.exitCode != 0);
        QVERIFY2(sync.errors.contains("Die Benutzerverwaltung von hv_gk_a ist gesperrt: " + named +
                                      " darf dort"),
                 qPrintable(sync.errors));
        const testdb::ClientRun upgrade = testdb::dbServer({"upgrade", kDb});
        QVERIFY2(upgrade.exitCode == 5, qPrintable(upgrade.output + upgrade.errors));
        QVERIFY2(upgrade.errors.contains("Konto " + named + " darf in hv_gk_a Tabellen"),
                 qPrintable(upgrade.errors));
    }

    // The refusal lists accounts by name: a stored carriage return in one
    // is shown escaped, so it cannot overwrite the line on the terminal.
    void refusalShowsControlCharacters()
    {
        testdb::adminExec(kDb, "create user 'hvq_b\\rau'@'%' identified by 'Konto-2026'; "
                               "grant create on hv_gk_a.* to 'hvq_b\\rau'@'%'");
        const testdb::ClientRun upgrade = testdb::dbServer({"upgrade", kDb});
        QVERIFY2(upgrade.exitCode == 5, qPrintable(upgrade.output + upgrade.errors));
        QVERIFY2(upgrade.errors.contains("Konto hvq_b\\rau@% darf in hv_gk_a Tabellen"),
                 qPrintable(upgrade.errors));
        QVERIFY(!upgrade.errors.contains(QLatin1Char('\r')));
    }

    // Each grant lets hvq_konto reach the database without making code
    // there: upgrade and restore succeed, list him with what he really can
    // do there, and give him the connection limit.
    void everyAccountThatReachesIsListedAndLimited_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("grant");
        QTest::addColumn<QStringList>("listed");
        const struct
        {
            const char *name;
            const char *grant;
            QStringList listed;
        } cases[] = {
            {"written plainly on a name with _",
             "grant select, insert, update, delete on hv_gk_a.* to 'hvq_konto'@'%'",
             {"Konto hvq_konto@% hat in hv_gk_a das Recht LESEN",
              "Konto hvq_konto@% kann in hv_gk_a lesen, Zeilen schreiben."}},
            {"a name pattern",
             "grant select on `hv\\_gk\\_%`.* to 'hvq_konto'@'%'",
             {"Konto hvq_konto@% hat in hv_gk_a das Recht LESEN",
              "Konto hvq_konto@% kann in hv_gk_a lesen."}},
            {"a role with a right",
             "create role hvq_rlesen; grant select on hv_gk_a.person to hvq_rlesen; "
             "grant hvq_rlesen to 'hvq_konto'@'%'",
             {"Rolle hvq_rlesen hat Rechte in hv_gk_a", "Konto hvq_konto@% hat in hv_gk_a",
              "Mit ihr kann man dort lesen."}},
            {"rights in two databases",
             "grant select on hv_gk_a.person to 'hvq_konto'@'%'; "
             "grant select on hv_gk_b.person to 'hvq_konto'@'%'",
             {"Konto hvq_konto@% hat in hv_gk_a das Recht LESEN und Rechte ausserhalb"}},
            {"one column",
             "grant update (NAME) on hv_gk_a.person to 'hvq_konto'@'%'",
             {"Konto hvq_konto@% hat in hv_gk_a das Recht LESEN",
              "Konto hvq_konto@% kann in hv_gk_a Zeilen schreiben."}},
            {"one routine",
             "grant execute on procedure hv_gk_a.ordnung_in to 'hvq_konto'@'%'",
             {"Konto hvq_konto@% kann in hv_gk_a Prozeduren aufrufen."}},
            {"the whole server",
             "grant select on *.* to 'hvq_konto'@'%'",
             {"Konto hvq_konto@% hat in hv_gk_a das Recht LESEN und Rechte ausserhalb"}},
        };
        for (const auto &c : cases) {
            QTest::addRow("upgrade: %s", c.name)
                << QStringList{"upgrade", kDb} << QString::fromLatin1(c.grant) << c.listed;
            QTest::addRow("restore: %s", c.name)
                << QStringList{"restore", kDb, backup(), "--ersetzen"}
                << QString::fromLatin1(c.grant) << c.listed;
        }
    }

    void everyAccountThatReachesIsListedAndLimited()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, grant);
        QFETCH(QStringList, listed);
        testdb::adminExec(kDb, "create user 'hvq_konto'@'%' identified by 'Konto-2026'; " + grant);
        QCOMPARE(limitOf("hvq_konto"), QStringLiteral("0"));
        const testdb::ClientRun run = testdb::dbServer(command);
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        for (const QString &line : listed)
            QVERIFY2(run.output.contains(line), qPrintable(line + "\n" + run.output));
        QVERIFY2(!run.errors.contains("ERROR"), qPrintable(run.errors));
        QCOMPARE(limitOf("hvq_konto"), QStringLiteral("20"));
        // A grant on the whole database that makes no code is not said to.
        QVERIFY2(!run.output.contains("jede Tabelle und Prozedur ändern"), qPrintable(run.output));
    }
};

QTEST_MAIN(GrantKindsTest)
#include "tst_grant_kinds.moc"
