#include "OwnServer.h"
#include "TestDb.h"
#include "TestPaths.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// A club's accounts (not the demo's, whose rights are given anew) hold
// exactly the grants of their right after whatever root does to the
// database: every way back of a restore (a role's grant on a routine kept
// too), an older version's backup restored and upgraded, and each sync (the
// program's, upgrade's, first-account's), which gives back a single grant
// taken and takes a single grant more. The listing says the right the
// account holds. On a server of its own: restore acts server-wide.
static const QString kDb = QStringLiteral("hv_ganz");
static const QString kPw = QStringLiteral("Konto-2026x");
// The last version of the schema before this one, 1.8.3.0.
static const char kPreviousSchema[] = "5d8f3188c13a8f1435ef69e1c5271f660f4274a9";

namespace {

// The club's accounts and their rights.
const QStringList kAccounts{"hvk_leser", "hvk_schreiber", "hvk_verwalter"};
const QStringList kRights{"LESEN", "SCHREIBEN", "ERWEITERT"};

// Every grant the club's accounts hold, as the grant tables keep it.
QStringList clubGrants()
{
    return testdb::adminColumn(
        QString(),
        "select concat_ws(',', 'd', User, Host, Db, Select_priv, Insert_priv, Execute_priv) "
        "from mysql.db where User like 'hvk\\_%' union all "
        "select concat_ws(',', 't', User, Host, Db, Table_name, Table_priv, Column_priv) "
        "from mysql.tables_priv where User like 'hvk\\_%' union all "
        "select concat_ws(',', 'p', User, Host, Db, Routine_name, Routine_type, Proc_priv) "
        "from mysql.procs_priv where User like 'hvk\\_%' order by 1");
}

// Each account with the right the program's listing shows for it.
QStringList listed()
{
    return testdb::adminColumn(kDb, "select concat(konto, ' ', standard_rolle) from v_konto "
                                    "where konto like 'hvk\\_%' order by konto");
}

QStringList eachWithItsRight()
{
    QStringList out;
    for (int i = 0; i < kAccounts.size(); ++i)
        out << kAccounts.at(i) + ' ' + kRights.at(i);
    return out;
}

QString lines(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("%s", qPrintable(file));
    return QString::fromUtf8(f.readAll());
}

void write(const QString &file, const QString &text)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("%s", qPrintable(file));
    f.write(text.toUtf8());
}

// The previous version's statements for a member database, without its
// part of the account work's own database, which stays the current one.
QString previousMemberSchema()
{
    const testdb::ClientRun git = testdb::runCommand(
        "git", {"-C", testpaths::source(), "show", QString::fromLatin1(kPreviousSchema) +
                                                       ":db/schema.sql"});
    const QString schema = git.output;
    const qsizetype from = schema.indexOf("CREATE DATABASE IF NOT EXISTS harvelon_konten");
    const qsizetype to = schema.indexOf("-- This member database's side");
    if (git.exitCode != 0 || from < 0 || to < from)
        return QString();
    return schema.left(from) + "DELIMITER //\n" + schema.mid(to);
}

} // namespace

class RightsWholeTest : public QObject
{
    Q_OBJECT

    OwnServer server;
    QTemporaryDir files;
    // What the club's accounts hold once made.
    QStringList made;

    // A backup of the club's database whose schema code fails once the
    // swap has put it in place: a longer account name than the schema keeps.
    QString failingBackup()
    {
        const QString file = files.filePath("misslingt.sql");
        testdb::ClientRun run = testdb::dbServer({"backup", kDb, file});
        if (run.exitCode != 0)
            return QString();
        QString text = lines(file);
        const qsizetype at = text.indexOf("  `konto` varchar(128) ");
        const qsizetype last = text.lastIndexOf("\n-- Dump completed");
        if (at < 0 || last < 0)
            return QString();
        text.replace(at, 23, "  `konto` varchar(200) ");
        text.insert(last, "\nINSERT INTO `benutzer` (konto, rechner) VALUES (REPEAT('x', 150), '%');");
        write(file, text);
        return file;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(files.isValid());
        QVERIFY(server.start());
    }

    // Each test starts from a club's database, not a demo one, with one
    // account of each right made by its account procedure.
    void init()
    {
        testdb::dbServer({"restore-aufraeumen", kDb});
        testdb::adminExec(QString(), "drop role if exists hvk_rolle");
        testdb::dropAccounts(QString(), "hvk\\_%");
        testdb::dropAccounts(QString(), "hvn\\_%");
        const testdb::ClientRun load = testdb::dbServer({"load", kDb, "--neu"});
        QVERIFY2(load.exitCode == 0, qPrintable(load.output + load.errors));
        for (int i = 0; i < kAccounts.size(); ++i)
            testdb::makeClubAccount(kDb, kAccounts.at(i), kPw, kRights.at(i));
        made = clubGrants();
        QVERIFY2(made.join('\n').contains("hvk_schreiber,%,hv_ganz,ordnung_in,PROCEDURE,Execute"),
                 qPrintable(made.join('\n')));
        QCOMPARE(listed(), eachWithItsRight());
    }

    void wayBackKeepsEveryGrant_data()
    {
        QTest::addColumn<QString>("halt");
        QTest::addColumn<QStringList>("clear");
        QTest::newRow("by itself") << QString() << QStringList();
        QTest::newRow("restore-aufraeumen after a kill at the way back's end")
            << "fertig" << QStringList{"restore-aufraeumen", kDb};
        QTest::newRow("restore-aufraeumen --alt-zurueck after a kill after the swap")
            << "nach-tausch" << QStringList{"restore-aufraeumen", kDb, "--alt-zurueck"};
    }

    // A step after the swap fails, with no code of the schema made: the
    // database before restore comes back, its accounts with every grant,
    // also the routines' EXECUTE that the swap's drop took.
    void wayBackKeepsEveryGrant()
    {
        QFETCH(QString, halt);
        QFETCH(QStringList, clear);
        // A role's grant, which no sync gives, comes back with the routine.
        testdb::adminExec(kDb, "create role hvk_rolle; "
                               "grant execute on procedure hv_ganz.ordnung_in to hvk_rolle");
        made = clubGrants();
        const QString file = failingBackup();
        QVERIFY(!file.isEmpty());
        if (!halt.isEmpty())
            qputenv("HARVELON_RESTORE_HALT", halt.toLatin1());
        testdb::ClientRun run = testdb::dbServer({"restore", kDb, file, "--ersetzen"});
        qunsetenv("HARVELON_RESTORE_HALT");
        if (halt.isEmpty()) {
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.errors.contains("die Datenbank hv_ganz ist wieder so, wie sie vor "
                                         "restore war"),
                     qPrintable(run.errors));
        } else {
            QCOMPARE(run.exitCode, -1);
            run = testdb::dbServer(clear);
            QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        }
        QCOMPARE(clubGrants(), made);
        QCOMPARE(listed(), eachWithItsRight());
        run = testdb::clientAs("hvk_schreiber", kPw, kDb, "call ordnung_in(0, '')");
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    }

    // A backup made by the previous version, restored after the program's
    // update: its code is left to the upgrade, which gives every account
    // its whole right again and says so.
    void oldBackupRestoredAndUpgraded()
    {
        const QString schema = previousMemberSchema();
        QVERIFY(!schema.isEmpty());
        testdb::adminExec(kDb, schema);
        QCOMPARE(testdb::adminValue(kDb, "select recht from rolle where name = 'ver_db'"),
                 QStringLiteral("1.8.3.0"));
        const QString file = files.filePath("vorher.sql");
        testdb::ClientRun run = testdb::dbServer({"backup", kDb, file});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        run = testdb::dbServer({"upgrade", kDb});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        QCOMPARE(clubGrants(), made);

        run = testdb::dbServer({"restore", kDb, file, "--ersetzen"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        QVERIFY2(run.output.contains("scripts/db-server upgrade hv_ganz"), qPrintable(run.output));
        run = testdb::dbServer({"upgrade", kDb});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        QCOMPARE(clubGrants(), made);
        QCOMPARE(listed(), eachWithItsRight());
        for (int i = 0; i < kAccounts.size(); ++i) {
            const QString line = "Konto " + kAccounts.at(i) + "@% hat in hv_ganz das Recht " +
                                 kRights.at(i) + " ";
            QVERIFY2(run.output.contains(line), qPrintable(line + "\n" + run.output));
        }
    }

    void syncGivesTheWholeRight_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("listedBefore");
        QTest::addColumn<QStringList>("command");
        const QStringList program;
        const QStringList upgrade{"upgrade", kDb};
        const QStringList first{"first-account", kDb, "hvn_erster", "LESEN"};
        QTest::newRow("a routine's EXECUTE, the program's sync")
            << "revoke execute on procedure hv_ganz.ordnung_in from 'hvk_schreiber'@'%'"
            << "hvk_schreiber" << "LESEN" << program;
        QTest::newRow("a routine's EXECUTE, upgrade")
            << "revoke execute on procedure hv_ganz.in_person_data from 'hvk_schreiber'@'%'"
            << "hvk_schreiber" << "LESEN" << upgrade;
        QTest::newRow("a table's INSERT, the program's sync")
            << "revoke insert on hv_ganz.telefon from 'hvk_schreiber'@'%'"
            << "hvk_schreiber" << "LESEN" << program;
        QTest::newRow("a view's SELECT, the program's sync")
            << "revoke select on hv_ganz.v_person from 'hvk_leser'@'%'"
            << "hvk_leser" << "LESEN" << program;
        QTest::newRow("an account procedure's EXECUTE, first-account")
            << "revoke execute on procedure hv_ganz.konto_loeschen from 'hvk_verwalter'@'%'"
            << "hvk_verwalter" << "SCHREIBEN" << first;
        QTest::newRow("a grant more, the program's sync")
            << "grant insert on hv_ganz.telefon to 'hvk_leser'@'%'"
            << "hvk_leser" << "LESEN" << program;
        // A procedure dropped and made again has lost its grants.
        QTest::newRow("a dropped procedure, first-account")
            << "drop procedure ordnung_in" << "hvk_schreiber" << "LESEN" << first;
        QTest::newRow("a dropped procedure, upgrade")
            << "drop procedure in_person_data" << "hvk_schreiber" << "LESEN" << upgrade;
    }

    // One grant taken or given by hand: the listing no longer names the
    // right for the account, and after the sync it holds its right whole
    // again, nothing more, as the scripts print.
    void syncGivesTheWholeRight()
    {
        QFETCH(QString, change);
        QFETCH(QString, account);
        QFETCH(QString, listedBefore);
        QFETCH(QStringList, command);
        testdb::adminExec(kDb, change);
        QVERIFY(clubGrants() != made);
        QCOMPARE(testdb::adminValue(kDb, "select standard_rolle from v_konto where konto = ?",
                                    {account}),
                 listedBefore);

        testdb::ClientRun run;
        if (command.isEmpty())
            run = testdb::clientAs("hvk_verwalter", kPw, kDb, "call konto_abgleich()");
        else
            run = testdb::dbServer(command, "Erster-2026x\n");
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        QCOMPARE(clubGrants(), made);
        QCOMPARE(listed(), eachWithItsRight());
        if (!command.isEmpty()) {
            const QString line = "Konto " + account + "@% hat in hv_ganz das Recht " +
                                 kRights.at(kAccounts.indexOf(account)) + " ";
            QVERIFY2(run.output.contains(line + "(bisher abweichende Rechte)."),
                     qPrintable(line + "\n" + run.output));
        }
    }

    void cleanupTestCase()
    {
        testdb::adminExec(QString(), "drop role if exists hvk_rolle");
        testdb::dropAccounts(QString(), "hvk\\_%");
        testdb::dropAccounts(QString(), "hvn\\_%");
    }
};

QTEST_MAIN(RightsWholeTest)
#include "tst_rights_whole.moc"
