#include "ClientSession.h"
#include "OwnServer.h"
#include "PausedRestore.h"
#include "TestDb.h"
#include "TestPaths.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QtTest>

// A technician may make and replace objects in the club's database. While a
// backup runs he puts a view over his function in place of a table right
// between the dump's look at the table and its read of the rows: the dump
// reads as an account that may only read that database, so his function
// never runs as root. The account goes at the end, also after a kill. On a
// server of its own: backup and start act server-wide.
static const QString kDb = QStringLiteral("hvb_verein");
static const QString kTechnik = QStringLiteral("hvb_technik");
static const QString kPw = QStringLiteral("Technik-2026");

namespace {

// His account and a database of his own.
const char kHim[] = R"(
create database hvb_spur;
create table hvb_spur.spur (wer varchar(300)) engine = Aria;
create user 'hvb_technik'@'%' identified by 'Technik-2026';
grant all privileges on `hvb\_spur`.* to 'hvb_technik'@'%';
)";

// His rights on the club's database, or none: restore takes no database
// where somebody may put code of his own.
void hisRights(bool on)
{
    testdb::adminExec(QString(),
                      on ? "grant all privileges on `hvb\\_verein`.* to 'hvb_technik'@'%'"
                         : "revoke all privileges on `hvb\\_verein`.* from "
                           "'hvb_technik'@'%'");
}

// His function notes who runs it and reaches for the server; the same in
// the club's database and in his own.
QString hisCode(const QString &function)
{
    return "delimiter //\n"
           "create or replace function " +
           function +
           "() returns int sql security invoker\n"
           "begin\n"
           "    declare continue handler for sqlexception begin end;\n"
           "    insert into hvb_spur.spur values (current_user());\n"
           "    insert into mysql.db (Host, Db, User, Select_priv) values ('%', '%', "
           "'hvb_technik', 'Y');\n"
           "    return 1;\n"
           "end //\n"
           "delimiter ;\n";
}

// What of his ran as anyone but him: run by the backup's account, which
// writes nothing, it notes nothing.
QString ranAsOthers()
{
    return testdb::adminValue(QString(), "select ifnull(group_concat(wer), '') from hvb_spur.spur "
                                         "where wer not like 'hvb\\_technik@%'");
}

QString hisServerRows()
{
    return testdb::adminValue(
        QString(), "select count(*) from mysql.db where User = ? and Db = '%'", {kTechnik});
}

QString backupAccounts()
{
    return testdb::adminValue(QString(), "select count(*) from mysql.global_priv "
                                         "where User like 'hv\\_sicherung\\_%'");
}

QStringList backupLocks()
{
    return QDir(qEnvironmentVariable("HARVELON_RUN_DIR"))
        .entryList({"sicherung-*.lock"}, QDir::Files);
}

// The statement of a session waiting for a lock of the table, as the server
// shows it; "" for none.
QString waitingOn(const QString &statement)
{
    return testdb::adminValue(QString(),
                              "select ifnull(max(ID), '') from information_schema.PROCESSLIST "
                              "where STATE like 'Waiting for table metadata lock%' "
                              "and INFO like ?",
                              {statement});
}

// The lines of a dump but the two that name where and when it was made.
QStringList dumpLines(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("(not there)")};
    QStringList lines;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (!line.startsWith("-- Host: ") && !line.startsWith("-- Dump completed on "))
            lines << line;
    return lines;
}

// The dump that backup wrote as root before, over the socket.
QStringList rootsDump(const QString &file, const QString &lock)
{
    QProcess p;
    p.setStandardOutputFile(file);
    const testdb::ClientRun r =
        testdb::runCommand(p, "mariadb-dump",
                           {"--no-defaults", "--socket=" + testdb::env("HARVELON_DB_SOCKET"), "-u",
                            "root", "--default-character-set=utf8mb4", lock, "--routines",
                            "--triggers", "--events", "--databases", kDb});
    if (r.exitCode != 0)
        return {r.errors};
    return dumpLines(file);
}

} // namespace

class BackupAccountTest : public QObject
{
    Q_OBJECT

    OwnServer server;
    QTemporaryDir files;

    // His function, and a view over it with the table's columns, under
    // NAME_v. What the client said.
    static testdb::ClientRun plantView(const QString &table, const QString &function)
    {
        const QString columns =
            testdb::adminValue(QString(),
                               "select group_concat(concat(?, '() as `', COLUMN_NAME, '`') "
                               "order by ORDINAL_POSITION) from information_schema.COLUMNS "
                               "where TABLE_SCHEMA = ? and TABLE_NAME = ?",
                               {function, kDb, table});
        return testdb::clientAs(kTechnik, kPw, kDb,
                                hisCode(function) + "create sql security invoker view " + table +
                                    "_v as select " + columns + ";");
    }

    // The table back in its place, his view gone.
    void tidy(const QString &table)
    {
        if (testdb::adminValue(QString(),
                               "select TABLE_TYPE from information_schema.TABLES where "
                               "TABLE_SCHEMA = ? and TABLE_NAME = ?",
                               {kDb, table}) == "VIEW")
            testdb::adminExec(kDb, "rename table " + table + " to hv_tausch, " + table + "_v to " +
                                       table + ", hv_tausch to " + table + "_v");
        testdb::adminExec(kDb, "drop view if exists " + table + "_v");
        testdb::adminExec(QString(),
                          "delete from hvb_spur.spur; "
                          "delete from mysql.db where User = 'hvb_technik' and Db = '%'; "
                          "flush privileges");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(files.isValid());
        QVERIFY(server.start());
        // A club's database with its own manager.
        const testdb::ClientRun made = testdb::makeClubDatabase(kDb, "hvb_chef", "Chef-2026");
        QVERIFY2(made.exitCode == 0, qPrintable(made.output + made.errors));
        testdb::adminExec(QString(), kHim);
        hisRights(true);
    }

    void sameFileAsRootsDump_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("lock");
        QTest::newRow("InnoDB tables") << QString() << "--single-transaction";
        // The dump then locks every table and view, v_konto too.
        QTest::newRow("a MyISAM table")
            << "create table alt (a int) engine = MyISAM; insert into alt values (1);"
            << "--lock-tables";
    }

    // The file is the one root's dump wrote, with the database's routines,
    // triggers, views and events, but for its host and date lines.
    void sameFileAsRootsDump()
    {
        QFETCH(QString, extra);
        QFETCH(QString, lock);
        testdb::adminExec(kDb, "create event hv_ereignis on schedule every 1 day "
                               "do delete from rolle where 1 = 0; " +
                                   extra);
        const QString file = files.filePath("gleich.sql");
        const testdb::ClientRun run = testdb::dbServer({"backup", kDb, file});
        const QStringList root = rootsDump(files.filePath("root.sql"), lock);
        testdb::adminExec(kDb, "drop event hv_ereignis; drop table if exists alt");
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        const QStringList lines = dumpLines(file);
        QCOMPARE(lines, root);
        for (const char *part :
             {"CREATE DATABASE", "USE `hvb_verein`", "CREATE DEFINER", "PROCEDURE", "TRIGGER",
              "VIEW `v_konto`", "EVENT `hv_ereignis`"})
            QVERIFY2(lines.join(u'\n').contains(part), qPrintable(part));
        QCOMPARE(backupAccounts(), QStringLiteral("0"));
    }

    void hisViewRunsNotAsRoot_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("function");
        QTest::newRow("person, his function in the club's database") << "person"
                                                                     << "hvb_verein.greifen";
        QTest::newRow("person, his function in his own database") << "person"
                                                                  << "hvb_spur.greifen";
        QTest::newRow("rolle") << "rolle"
                               << "hvb_verein.greifen";
    }

    // He holds the table locked and has the swap wait behind his lock; the
    // dump has looked at the table and waits to read its rows when he lets
    // go: the swap comes first, and the dump reads his view.
    void hisViewRunsNotAsRoot()
    {
        QFETCH(QString, table);
        QFETCH(QString, function);
        hisRights(true);
        tidy(table);
        const testdb::ClientRun planted = plantView(table, function);
        QVERIFY2(planted.exitCode == 0, qPrintable(planted.errors));
        ClientSession holder(kTechnik, kPw, kDb);
        holder.send("lock tables " + table.toUtf8() + " write; select 'gesperrt';\n");
        QVERIFY(holder.saw("gesperrt"));
        ClientSession swapper(kTechnik, kPw, kDb);
        const QByteArray swap = "rename table " + table.toUtf8() + " to hv_tausch, " +
                                table.toUtf8() + "_v to " + table.toUtf8() + ", hv_tausch to " +
                                table.toUtf8() + "_v";
        swapper.send(swap + "; select 'getauscht';\n");
        QDeadlineTimer deadline(testdb::kCommandMs);
        while (waitingOn(swap).isEmpty() && !deadline.hasExpired())
            QTest::qWait(50);
        QVERIFY(!waitingOn(swap).isEmpty());

        const QString file = files.filePath("waehrend.sql");
        QFile::remove(file);
        QProcess backup;
        testdb::startCommand(backup, "bash",
                             {testpaths::source("/scripts/db-server"), "backup", kDb, file});
        const QString read = "SELECT /*!40001 SQL_NO_CACHE */ % FROM `" + table + "`";
        while (waitingOn(read).isEmpty() && backup.state() != QProcess::NotRunning &&
               !deadline.hasExpired())
            QTest::qWait(50);
        QVERIFY2(!waitingOn(read).isEmpty(), "the dump never waited to read the table");
        holder.send("unlock tables; select 'frei';\n");
        QVERIFY(holder.saw("frei"));
        QVERIFY(swapper.saw("getauscht"));
        const testdb::ClientRun run = testdb::commandEnded(backup);

        QCOMPARE(ranAsOthers(), QString());
        QCOMPARE(hisServerRows(), QStringLiteral("0"));
        // Refused where the dump met his view: then no file.
        QVERIFY2(run.exitCode == 0 || run.exitCode == 1, qPrintable(run.output + run.errors));
        QCOMPARE(QFile::exists(file), run.exitCode == 0);
        QCOMPARE(backupAccounts(), QStringLiteral("0"));
        QCOMPARE(backupLocks(), QStringList());

        // Without his view the backup is whole, and restore takes it.
        holder.end();
        swapper.end();
        tidy(table);
        hisRights(false);
        const QString after = files.filePath("danach.sql");
        for (const QStringList &args : {QStringList{"backup", kDb, after},
                                        QStringList{"restore", kDb, after, "--ersetzen"}}) {
            const testdb::ClientRun r = testdb::dbServer(args);
            QVERIFY2(r.exitCode == 0, qPrintable(r.output + r.errors));
        }
        QCOMPARE(backupAccounts(), QStringLiteral("0"));
    }

    void killedBackupsAccountGoes_data()
    {
        QTest::addColumn<QStringList>("next");
        QTest::newRow("the next backup")
            << QStringList{"backup", kDb, files.filePath("naechste.sql")};
        QTest::newRow("the next start") << QStringList{"start"};
    }

    // A backup killed with its script while its account is there leaves the
    // account; the next backup or start removes it.
    void killedBackupsAccountGoes()
    {
        QFETCH(QStringList, next);
        qputenv("HARVELON_RESTORE_HALT", "konto");
        const testdb::ClientRun killed =
            testdb::dbServer({"backup", kDb, files.filePath("getoetet.sql")});
        qunsetenv("HARVELON_RESTORE_HALT");
        QCOMPARE(killed.exitCode, -1);
        QCOMPARE(backupAccounts(), QStringLiteral("1"));
        const testdb::ClientRun run = testdb::dbServer(next);
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        QCOMPARE(backupAccounts(), QStringLiteral("0"));
        QCOMPARE(backupLocks(), QStringList());
    }

    // Two backups at once: neither removes the other's account.
    void twoBackupsAtOnce()
    {
        PausedRestore first(files.filePath("halt"));
        QVERIFY(first.waitingAt("konto", {"backup", kDb, files.filePath("erste.sql")}));
        const testdb::ClientRun second =
            testdb::dbServer({"backup", kDb, files.filePath("zweite.sql")});
        QVERIFY2(second.exitCode == 0, qPrintable(second.output + second.errors));
        QCOMPARE(backupAccounts(), QStringLiteral("1"));
        const testdb::ClientRun run = first.finish();
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        QCOMPARE(backupAccounts(), QStringLiteral("0"));
        QCOMPARE(backupLocks(), QStringList());
    }
};

QTEST_MAIN(BackupAccountTest)
#include "tst_backup_account.moc"
