#include "OwnServer.h"
#include "PausedRestore.h"
#include "TestDb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "kit/db/Connection.h"

#include <signal.h>
#include <unistd.h>

// restore while others act on the server: a technician whose grant lets him
// make objects in the club's database, given before the restore or while it
// waits at a step or after it was killed, never gets code of his run as
// root; a grant given while a restore runs reaches neither the loaded file
// nor the copy; the way back after a kill keeps every account's rights. On
// a server of its own: restore acts server-wide.
static const QString kDb = QStringLiteral("hv_rennen");
static const QString kTechnik = QStringLiteral("hvt_technik");

namespace {

QStringList clubRows()
{
    return testdb::memberAndRightRows(kDb);
}

// The server's privilege rows of the club's own accounts.
QStringList clubPrivileges()
{
    return testdb::adminColumn(
        QString(),
        "select concat_ws(',', 'g', User, Host, json_remove(Priv, '$.password_last_changed')) "
        "from mysql.global_priv where User like 'hvt\\_%' union all "
        "select concat_ws(',', 'd', User, Host, Db, Select_priv, Insert_priv, Execute_priv, "
        "Create_priv) from mysql.db where User like 'hvt\\_%' union all "
        "select concat_ws(',', 't', User, Host, Db, Table_name, Table_priv, Column_priv) "
        "from mysql.tables_priv where User like 'hvt\\_%' union all "
        "select concat_ws(',', 'p', User, Host, Db, Routine_name, Routine_type, Proc_priv) "
        "from mysql.procs_priv where User like 'hvt\\_%' order by 1");
}

// The names of the club database's routines, views and triggers.
QStringList codeNames()
{
    return testdb::codeNames(kDb);
}


// The server's databases.
QStringList databases()
{
    return testdb::adminColumn(QString(),
                               "select SCHEMA_NAME from information_schema.SCHEMATA order by 1");
}

// A command run as the shared system user nobody, as any other user of the
// machine may run it; its exit code.
int asNobody(const QStringList &command, QString *output = nullptr)
{
    const testdb::ClientRun run =
        testdb::runCommand("runuser", QStringList{"-u", "nobody", "--"} + command);
    if (output)
        *output = run.output;
    return run.exitCode;
}

// The loading client's process: the mariadb client in sandbox mode on this
// server's port, as ps lists it.
// The sessions the server holds of an account.
int accountSessions(const QString &account)
{
    return testdb::adminValue(QString(),
                              "select count(*) from information_schema.PROCESSLIST where USER = ?",
                              {account})
        .toInt();
}

// A mariadb client on the server's port.
QString loaderProcess()
{
    const QString port = "--port=" + qEnvironmentVariable("HARVELON_DB_PORT");
    const testdb::ClientRun ps = testdb::runCommand("ps", {"-eo", "pid=,args="});
    for (const QString &line : ps.output.split('\n')) {
        const QStringList f = line.simplified().split(' ');
        if (f.value(1) == "mariadb" && f.contains("--sandbox") && f.contains(port))
            return f.value(0);
    }
    return QString();
}

// What of the technician's ran as root: his function notes who called it.
QString ranAsRoot()
{
    return testdb::adminValue(kDb, "select ifnull(group_concat(wer), '') from spur where wer "
                                   "not like 'hvt\\_technik@%'");
}

// With his grant on the database, he makes rolle a view over his function
// (the real table kept aside) that a reader of rolle runs with his rights.
void plant()
{
    const testdb::ClientRun run = testdb::clientAs(
        kTechnik, "Technik-2026", kDb,
        "rename table rolle to rolle_echt;\n"
        "delimiter ;;\n"
        "create function stand_f() returns text sql security invoker begin "
        "insert into spur values (current_user()); "
        "insert into mysql.db (Host, Db, User, Select_priv) values ('%', '%', 'hvt_technik', "
        "'Y'); return '0'; end;;\n"
        "delimiter ;\n"
        "create sql security invoker view rolle as select 'ver_db' as name, stand_f() as recht "
        "union all select name, recht from rolle_echt");
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
}

} // namespace

class RestoreRacesTest : public QObject
{
    Q_OBJECT

    OwnServer server;
    QTemporaryDir files;
    QString backup;

    // The restore running in the background, if any.
    std::unique_ptr<PausedRestore> running;

    // restore, stopped at the step until the pause file goes; true once it
    // waits there.
    bool restoreWaitingAt(const QString &step, const QString &file = QString())
    {
        return running->waitingAt(step, {"restore", kDb, file.isEmpty() ? backup : file,
                                         "--ersetzen"});
    }

    // It goes on; a hang fails the test.
    testdb::ClientRun finish() { return running->finish(); }

    // A value of the state file of the restore under way.
    QString stateValue(const QString &key) const
    {
        QFile f(QDir(server.runDir()).filePath("restore-" + kDb + ".zustand"));
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        for (const QByteArray &line : f.readAll().split('\n'))
            if (line.startsWith(key.toUtf8() + "="))
                return QString::fromUtf8(line.mid(key.size() + 1));
        return QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(files.isValid());
        QVERIFY(server.start());
        running = std::make_unique<PausedRestore>(files.filePath("halt"));
        testdb::createMemberDb(kDb, true);
        testdb::adminExec(kDb, "create table spur (wer text)");
        backup = files.filePath("sicherung.sql");
        const testdb::ClientRun run = testdb::dbServer({"backup", kDb, backup});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        testdb::adminExec(QString(), "create user 'hvt_technik'@'%' identified by 'Technik-2026'");
    }

    // A restore a failed test left waiting goes on and ends.
    void cleanup()
    {
        if (running->running())
            finish();
    }

    // Each test starts from a club's database like the backup's and a
    // technician without a grant.
    void init()
    {
        testdb::adminExec(QString(), "revoke all privileges, grant option from "
                                     "'hvt_technik'@'%'; drop role if exists hvt_rolle");
        testdb::dbServer({"restore-aufraeumen", kDb});
        testdb::createMemberDb(kDb, true);
        testdb::adminExec(kDb, "create table spur (wer text)");
    }

    void refusedWhileHeMayMakeObjects_data()
    {
        QTest::addColumn<QString>("grant");
        QTest::newRow("all privileges on the database")
            << "grant all privileges on hv_rennen.* to 'hvt_technik'@'%'";
        QTest::newRow("create view on a pattern")
            << "grant create view on `hv\\_renn%`.* to 'hvt_technik'@'%'";
    }

    // While his grant stands, restore --ersetzen changes nothing and names
    // him with the REVOKE, as upgrade does.
    void refusedWhileHeMayMakeObjects()
    {
        QFETCH(QString, grant);
        testdb::adminExec(QString(), grant);
        const QStringList rows = clubRows();
        const QStringList privileges = testdb::privilegeSnapshot();
        const testdb::ClientRun run = testdb::dbServer({"restore", kDb, backup, "--ersetzen"});
        QCOMPARE(run.exitCode, 5);
        QVERIFY2(run.errors.contains("Konto hvt_technik@% darf in hv_rennen") &&
                     run.errors.contains("REVOKE ALL PRIVILEGES ON") &&
                     run.errors.contains("die Datenbank hv_rennen bleibt unverändert"),
                 qPrintable(run.errors));
        QVERIFY2(!run.errors.contains("ERROR"), qPrintable(run.errors));
        QCOMPARE(clubRows(), rows);
        QCOMPARE(testdb::privilegeSnapshot(), privileges);
        QCOMPARE(testdb::restoreLeftovers(), QStringList());
    }

    void refusedBeforeTheSwap_data()
    {
        QTest::addColumn<QString>("grant");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("named");
        // harvelon_konten, whose routines every account sync runs as root,
        // reached by a role's pattern.
        QTest::newRow("a role's pattern reaches harvelon_konten, before the restore")
            << "grant create on `harvelon%`.* to hvt_rolle" << QString()
            << "Rolle hvt_rolle darf in harvelon_konten";
        QTest::newRow("a role's pattern reaches harvelon_konten, just before the swap")
            << "grant create on `harvelon%`.* to hvt_rolle" << "vor-tausch"
            << "Rolle hvt_rolle darf in harvelon_konten";
        QTest::newRow("his grant on the database, just before the swap")
            << "grant create view on hv_rennen.* to 'hvt_technik'@'%'" << "vor-tausch"
            << "Konto hvt_technik@% darf in hv_rennen";
        QTest::newRow("a role's pattern reaches the loaded file, just before the swap")
            << "grant create on `hv\\_%`.* to hvt_rolle" << "vor-tausch"
            << "Rolle hvt_rolle hat ein Recht auf das Muster hv\\_%, das die Datenbank hv_laden_";
    }

    // A grant that lets somebody make objects in the database or in
    // harvelon_konten, given before the restore or after its checks just
    // before the swap, stops it before anything changed: named with the
    // REVOKE, the database with its rows, code and rights as they were.
    void refusedBeforeTheSwap()
    {
        QFETCH(QString, grant);
        QFETCH(QString, step);
        QFETCH(QString, named);
        testdb::adminExec(QString(), "drop role if exists hvt_rolle; create role hvt_rolle");
        testdb::adminExec(kDb, "update person set NAME = 'Vorher' where PERSON_PK = 151");
        const QStringList rows = clubRows();
        const QStringList code = codeNames();
        QVERIFY(!code.isEmpty());
        testdb::ClientRun run;
        if (step.isEmpty()) {
            testdb::adminExec(QString(), grant);
            run = testdb::dbServer({"restore", kDb, backup, "--ersetzen"});
        } else {
            QVERIFY(restoreWaitingAt(step));
            testdb::adminExec(QString(), grant);
            run = finish();
        }
        testdb::adminExec(QString(), "drop role hvt_rolle");
        QCOMPARE(run.exitCode, 5);
        QVERIFY2(run.errors.contains(named) && run.errors.contains("REVOKE ALL PRIVILEGES ON") &&
                     run.errors.contains("hv_rennen bleibt unverändert"),
                 qPrintable(run.errors));
        for (const QString word : {"ERROR", "abgebrochen"})
            QVERIFY2(!run.errors.contains(word), qPrintable(run.errors));
        QCOMPARE(clubRows(), rows);
        QCOMPARE(codeNames(), code);
        QCOMPARE(testdb::restoreLeftovers(), QStringList());
        QVERIFY(!QFile::exists(QDir(server.runDir()).filePath("restore-" + kDb + ".zustand")));
    }

    void refusedBetweenTheChecks_data()
    {
        QTest::addColumn<bool>("there");
        QTest::addColumn<QString>("grant");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("says");
        const QString his = "grant create view on hv_rennen.* to 'hvt_technik'@'%'";
        const QString codeGone = "Die Zeilen von hv_rennen sind unverändert, ihre Sichten, "
                                 "Prozeduren und Trigger aber schon entfernt.";
        QTest::newRow("his grant on the database, its code gone")
            << true << his << "Konto hvt_technik@% darf in hv_rennen" << codeGone;
        QTest::newRow("a role's pattern reaches the loaded file, the code gone")
            << true << "grant select on `hv\\_laden\\_%`.* to hvt_rolle"
            << "Rolle hvt_rolle hat ein Recht auf das Muster hv\\_laden\\_%, das die Datenbank "
               "hv_laden_"
            << codeGone;
        QTest::newRow("his grant on the database made new, still empty")
            << false << his << "Konto hvt_technik@% darf in hv_rennen"
            << "Die Datenbank hv_rennen wird nicht angelegt.";
    }

    // A grant given after the swap's first check, once the database's code
    // is gone (or the new database made), right before the RENAME: the
    // second check finds it. No table moves; the code comes back once the
    // grant is taken back, and a new database goes again.
    void refusedBetweenTheChecks()
    {
        QFETCH(bool, there);
        QFETCH(QString, grant);
        QFETCH(QString, named);
        QFETCH(QString, says);
        testdb::adminExec(QString(), "drop role if exists hvt_rolle; create role hvt_rolle");
        testdb::adminExec(kDb, "update person set NAME = 'Vorher' where PERSON_PK = 151");
        QStringList rows = clubRows();
        QStringList code = codeNames();
        QVERIFY(!code.isEmpty());
        if (!there) {
            testdb::adminExec(QString(), "drop database hv_rennen");
            rows.clear();
            code.clear();
        }
        QVERIFY(restoreWaitingAt("vor-umbenennen"));
        testdb::adminExec(QString(), grant);
        const testdb::ClientRun run = finish();
        testdb::adminExec(QString(), "drop role hvt_rolle; revoke all privileges, grant option "
                                     "from 'hvt_technik'@'%'");
        QVERIFY2(run.errors.contains("Während restore lief, hat ein Konto neue Rechte erhalten; "
                                     "restore tauscht die Tabellen von hv_rennen nicht:") &&
                     run.errors.contains(named) && run.errors.contains(says),
                 qPrintable(run.output + run.errors));
        QCOMPARE(run.exitCode, 5);
        const auto made = [] {
            return testdb::adminValue(QString(), "select count(*) from information_schema.SCHEMATA "
                                                 "where SCHEMA_NAME = 'hv_rennen'") == "1";
        };
        QCOMPARE(made(), there);
        if (there) {
            // The code is gone: the version row says so until it is made.
            QCOMPARE(clubRows(), testdb::restoreMarked(rows));
            const testdb::ClientRun clear = testdb::dbServer({"restore-aufraeumen", kDb});
            QVERIFY2(clear.exitCode == 0, qPrintable(clear.output + clear.errors));
            QCOMPARE(codeNames(), code);
            QCOMPARE(clubRows(), rows);
        }
        QCOMPARE(testdb::restoreLeftovers(), QStringList());
        QVERIFY(!QFile::exists(QDir(server.runDir()).filePath("restore-" + kDb + ".zustand")));
    }

    void hisCodeNeverRunsAsRoot_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::newRow("granted while restore waits after the swap") << false;
        QTest::newRow("granted after a kill just after the swap") << true;
    }

    // The administrator gives him the grant once the staged tables are in;
    // he turns rolle into a view over his function. Neither the restore
    // nor the mend of the next commands reads it as root; they name him.
    // Once his grant is gone, what he left is dropped unread.
    void hisCodeNeverRunsAsRoot()
    {
        QFETCH(bool, killed);
        const QString grant = "grant all privileges on hv_rennen.* to 'hvt_technik'@'%'";
        testdb::ClientRun run;
        if (killed) {
            qputenv("HARVELON_RESTORE_HALT", "nach-tausch");
            run = testdb::dbServer({"restore", kDb, backup, "--ersetzen"});
            qunsetenv("HARVELON_RESTORE_HALT");
            QCOMPARE(run.exitCode, -1);
            testdb::adminExec(QString(), grant);
            plant();
        } else {
            QVERIFY(restoreWaitingAt("nach-tausch"));
            testdb::adminExec(QString(), grant);
            plant();
            run = finish();
            QCOMPARE(run.exitCode, 5);
            QVERIFY2(run.errors.contains("Konto hvt_technik@% darf in hv_rennen"),
                     qPrintable(run.errors));
        }
        QCOMPARE(ranAsRoot(), QString());

        for (const QStringList &args :
             {QStringList{"status"}, QStringList{"restore-aufraeumen", kDb},
              QStringList{"restore-aufraeumen", kDb, "--alt-zurueck"},
              QStringList{"upgrade", kDb}}) {
            run = testdb::dbServer(args);
            QVERIFY2(run.errors.contains("Konto hvt_technik@% darf in hv_rennen"),
                     qPrintable(args.join(' ') + ": " + run.output + run.errors));
            if (args.first() != "status")
                QVERIFY(run.exitCode != 0);
            else if (killed)
                QVERIFY2(run.errors.contains("wurde mitten im Ersetzen abgebrochen"),
                         qPrintable(run.errors));
            else
                // The run stopped by itself: no later command calls it killed.
                QVERIFY2(run.errors.contains("blieb mitten im Ersetzen stehen") &&
                             !run.errors.contains("abgebrochen"),
                         qPrintable(run.errors));
            QCOMPARE(ranAsRoot(), QString());
        }
        QCOMPARE(testdb::adminValue(QString(), "select count(*) from mysql.db where User = "
                                               "'hvt_technik' and Db = '%'"),
                 QStringLiteral("0"));

        testdb::adminExec(QString(), "revoke all privileges on hv_rennen.* from "
                                     "'hvt_technik'@'%'");
        run = testdb::dbServer({"restore-aufraeumen", kDb});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        QCOMPARE(ranAsRoot(), QString());
        QVERIFY2(run.errors.contains("In hv_rennen fehlt die Tabelle rolle"),
                 qPrintable(run.errors));
        QCOMPARE(testdb::adminValue(QString(), "select count(*) from information_schema.ROUTINES "
                                               "where ROUTINE_NAME = 'stand_f'"),
                 QStringLiteral("0"));
    }

    void grantWhileItRuns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("reached");
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("named");
        QTest::newRow("the loaded file") << "hv\\_laden\\_%"
                                         << "hv_laden_" << "'hvt_muster'@'%'"
                                         << "hat das Konto hvt_muster@% ein Recht";
        QTest::newRow("the copy") << "hv\\_alt\\_%"
                                  << "hv_alt_" << "'hvt_muster'@'%'"
                                  << "hat das Konto hvt_muster@% ein Recht";
        QTest::newRow("the copy, by a role") << "hv\\_alt\\_%"
                                             << "hv_alt_" << "hvt_muster_rolle"
                                             << "hat die Rolle hvt_muster_rolle ein Recht";
    }

    // A pattern grant given while the file loads: restore finds it just
    // before the swap, names it and changes nothing.
    void grantWhileItRuns()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, reached);
        QFETCH(QString, holder);
        QFETCH(QString, named);
        testdb::adminExec(QString(), "drop user if exists 'hvt_muster'@'%'; "
                                     "create user 'hvt_muster'@'%' identified by 'Muster-2026'; "
                                     "drop role if exists hvt_muster_rolle; "
                                     "create role hvt_muster_rolle");
        testdb::adminExec(kDb, "update person set NAME = 'Vorher' where PERSON_PK = 151");
        const QStringList rows = clubRows();
        QVERIFY(restoreWaitingAt("geprueft"));
        testdb::adminExec(QString(),
                          QStringLiteral("grant select on `%1`.* to %2").arg(pattern, holder));
        const testdb::ClientRun run = finish();
        testdb::adminExec(QString(), "drop user 'hvt_muster'@'%'; drop role hvt_muster_rolle");
        QCOMPARE(run.exitCode, 3);
        QVERIFY2(run.errors.contains(named) && run.errors.contains(pattern) &&
                     run.errors.contains(reached),
                 qPrintable(run.errors));
        QCOMPARE(clubRows(), rows);
        QCOMPARE(testdb::restoreLeftovers(), QStringList());
    }

    // The reference is made from db/schema.sql while the file loads, in
    // the database the state names and in no other: the club's database,
    // as an older version left it (a view less, its version older), is
    // untouched by it, rows and code. The schema run there would mend both.
    void referenceMadeApart()
    {
        testdb::adminExec(kDb, "drop view v_jahr; update rolle set recht = '1.8.3.0' where "
                               "name = 'ver_db'");
        const QStringList rows = clubRows();
        const QStringList code = codeNames();
        const QStringList before = databases();
        // Once the reference is done, before the staged tables are checked.
        QVERIFY(restoreWaitingAt("pruefen"));
        QCOMPARE(clubRows(), rows);
        QCOMPARE(codeNames(), code);
        const QString ref = stateValue("referenz");
        QVERIFY2(ref.startsWith("hv_referenz_"), qPrintable(ref));
        QStringList made = databases();
        for (const QString &db : before)
            made.removeOne(db);
        QStringList named{stateValue("laden"), ref};
        named.sort();
        QCOMPARE(made, named);
        QCOMPARE(testdb::adminValue(ref, "select recht from rolle where name = 'ver_db'"),
                 QStringLiteral("1.8.5.0"));
        QCOMPARE(testdb::adminValue(QString(), "select count(*) from information_schema.VIEWS "
                                               "where TABLE_SCHEMA = ? and TABLE_NAME = 'v_jahr'",
                                    {ref}),
                 QStringLiteral("1"));
        const testdb::ClientRun run = finish();
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        QCOMPARE(testdb::restoreLeftovers(), QStringList());
    }

    // A file cut short after restore checked it, while the run waits before
    // its load: what loads is checked again as it is read, so the half file
    // is refused as cut short and the database stays as it was.
    void fileChangedAfterItsCheck()
    {
        const QString copy = files.filePath("geaendert.sql");
        QFile::remove(copy);
        QVERIFY(QFile::copy(backup, copy));
        testdb::adminExec(kDb, "update person set NAME = 'Vorher' where PERSON_PK = 151");
        const QStringList rows = clubRows();
        QVERIFY(restoreWaitingAt("konto", copy));
        {
            // At a line's end in the middle of its rows.
            QFile f(copy);
            QVERIFY(f.open(QIODevice::ReadWrite));
            const QByteArray all = f.readAll();
            const qsizetype cut = all.indexOf("\nINSERT INTO", all.size() / 2);
            QVERIFY(cut > 0);
            QVERIFY(f.resize(cut + 1));
        }
        const testdb::ClientRun run = finish();
        QCOMPARE(run.exitCode, 3);
        QVERIFY2(run.errors.contains(copy + " wird nicht zurückgeholt; nichts geändert: sie ist "
                                            "unvollständig, abgeschnitten"),
                 qPrintable(run.errors));
        QCOMPARE(clubRows(), rows);
        QCOMPARE(testdb::restoreLeftovers(), QStringList());
    }

    void onlyRestoreReachesTheLoad_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("while the file loads") << "laden-mitte";
        QTest::newRow("once the load has ended") << "pruefen";
        QTest::newRow("a stranger holds the account's connection") << "konto";
    }

    // Only restore's own session loads, and another user of the machine
    // finds no file with the loading account's password; from the load's
    // end on the account is gone; a stranger who holds its connection is
    // named as the cause, not the file.
    void onlyRestoreReachesTheLoad()
    {
        QFETCH(QString, step);
        if (geteuid() != 0)
            QSKIP("another user of the machine is played by root alone");
        const QStringList rows = clubRows();
        QVERIFY(restoreWaitingAt(step));
        const QString account = stateValue("konto");
        QVERIFY(account.startsWith("hv_restore_"));
        const auto accounts = [&account] {
            return testdb::adminValue(QString(),
                                      "select count(*) from mysql.global_priv where "
                                      "User = ?",
                                      {account});
        };
        std::unique_ptr<kit::db::Connection> stranger;
        if (step == "laden-mitte") {
            // The file goes to the server over restore's own session, the
            // one the account allows, from 127.0.0.1; no client program
            // runs that a line of the file could steer elsewhere.
            QCOMPARE(accountSessions(account), 1);
            QVERIFY(testdb::adminValue(QString(),
                                       "select HOST from information_schema.PROCESSLIST where "
                                       "USER = ?",
                                       {account})
                        .startsWith("127.0.0.1:"));
            QCOMPARE(loaderProcess(), QString());
            QStringList places{server.runDir()};
            const QDir temp(QDir::tempPath());
            for (const QString &d : temp.entryList({"hv-restore.*"}, QDir::Dirs))
                places << temp.filePath(d);
            QString found;
            asNobody(QStringList{"grep", "-rlsF", account} + places, &found);
            QCOMPARE(found, QString());
        } else if (step == "pruefen") {
            QCOMPARE(accounts(), QStringLiteral("0"));
        } else {
            testdb::adminExec(QString(), QStringLiteral("alter user '%1'@'127.0.0.1' identified "
                                                        "by 'Fremd-2026x'")
                                             .arg(account));
            stranger = testdb::connectTo("fremd", QString(), account, "Fremd-2026x");
        }
        const testdb::ClientRun run = finish();
        stranger.reset();
        if (step == "konto") {
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.errors.contains("an der Sicherung liegt es nicht") &&
                         run.errors.contains(account),
                     qPrintable(run.errors));
            QVERIFY2(!run.errors.contains("beschädigt") && !run.errors.contains("ERROR"),
                     qPrintable(run.errors));
        } else {
            QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        }
        QCOMPARE(accounts(), QStringLiteral("0"));
        QCOMPARE(clubRows(), rows);
        QVERIFY2(testdb::restoreLeftovers().isEmpty(),
                 qPrintable(testdb::restoreLeftovers().join(", ") + "\n" + run.output + run.errors));
    }

    // A restore killed while it loads: the next command sees the run as
    // over, its loading session gone and its account dropped before
    // anything else.
    void killedWhileItLoads()
    {
        const QStringList rows = clubRows();
        QVERIFY(restoreWaitingAt("laden-mitte"));
        const QString account = stateValue("konto");
        QVERIFY(account.startsWith("hv_restore_"));
        QCOMPARE(accountSessions(account), 1);
        ::kill(pid_t(running->pid()), SIGKILL);
        QCOMPARE(running->ended().exitCode, -1);

        const testdb::ClientRun run = testdb::dbServer({"status"});
        QVERIFY2(run.errors.contains("scripts/db-server restore-aufraeumen " + kDb),
                 qPrintable(run.output + run.errors));
        QCOMPARE(testdb::adminValue(QString(),
                                    "select count(*) from mysql.global_priv where User = ?",
                                    {account}),
                 QStringLiteral("0"));
        // A killed session leaves the list once its thread has ended.
        const auto sessions = [&account] {
            return testdb::adminValue(QString(), "select count(*) from "
                                                 "information_schema.PROCESSLIST where USER = ?",
                                      {account});
        };
        for (int i = 0; i < 300 && sessions() != "0"; ++i)
            QTest::qWait(100);
        QCOMPARE(sessions(), QStringLiteral("0"));

        running->goOn();
        const testdb::ClientRun clear = testdb::dbServer({"restore-aufraeumen", kDb});
        QVERIFY2(clear.exitCode == 0, qPrintable(clear.output + clear.errors));
        QCOMPARE(clubRows(), rows);
        QCOMPARE(testdb::restoreLeftovers(), QStringList());
    }

    // Killed just after the swap, the way back gives the database as it was
    // with every right its accounts held, their routines' too; so does a
    // whole restore.
    void wayBackKeepsEveryRight()
    {
        testdb::makeClubAccount(kDb, "hvt_leser", "Leser-2026x", "LESEN");
        testdb::makeClubAccount(kDb, "hvt_schreiber", "Schreiber-2026x", "SCHREIBEN");
        testdb::makeClubAccount(kDb, "hvt_verwalter", "Verwalter-2026x", "ERWEITERT");
        const QString file = files.filePath("konten.sql");
        testdb::ClientRun run = testdb::dbServer({"backup", kDb, file});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        const QStringList privileges = clubPrivileges();
        QVERIFY2(privileges.join('\n').contains("in_person_data"),
                 qPrintable(privileges.join('\n')));

        qputenv("HARVELON_RESTORE_HALT", "nach-tausch");
        run = testdb::dbServer({"restore", kDb, file, "--ersetzen"});
        qunsetenv("HARVELON_RESTORE_HALT");
        QCOMPARE(run.exitCode, -1);
        run = testdb::dbServer({"restore-aufraeumen", kDb, "--alt-zurueck"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        QCOMPARE(clubPrivileges(), privileges);

        run = testdb::dbServer({"restore", kDb, file, "--ersetzen"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        QCOMPARE(clubPrivileges(), privileges);
        testdb::dropAccounts(QString(), "hvt\\_%er");
    }

    void wayBackKilled_data()
    {
        QTest::addColumn<bool>("stoppedItself");
        QTest::newRow("the restore killed after the swap") << false;
        QTest::newRow("the restore stopped by itself after the swap") << true;
    }

    // The way back to the state before restore is killed after its own
    // swap. The next command calls it killed on its way back, however the
    // restore before it ended, and gives the account the right it had
    // before restore, naming the file's as held while restore ran.
    void wayBackKilled()
    {
        QFETCH(bool, stoppedItself);
        testdb::dropAccounts(QString(), "hvt\\_verwalter");
        testdb::makeClubAccount(kDb, "hvt_verwalter", "Verwalter-2026x", "ERWEITERT");
        // The file gives him less.
        testdb::adminExec(kDb, "update rolle set recht = 'SCHREIBEN' where name = 'HVT_VERWALTER'");
        const QString file = files.filePath("weniger.sql");
        testdb::ClientRun run = testdb::dbServer({"backup", kDb, file});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        testdb::adminExec(kDb, "update rolle set recht = 'ERWEITERT' where name = 'HVT_VERWALTER'");
        const QStringList rows = clubRows();
        const QStringList privileges = clubPrivileges();

        if (stoppedItself) {
            QVERIFY(restoreWaitingAt("nach-tausch", file));
            testdb::adminExec(QString(), "grant create view on hv_rennen.* to 'hvt_technik'@'%'");
            run = finish();
            QCOMPARE(run.exitCode, 5);
            testdb::adminExec(QString(), "revoke all privileges on hv_rennen.* from "
                                         "'hvt_technik'@'%'");
        } else {
            qputenv("HARVELON_RESTORE_HALT", "nach-tausch");
            run = testdb::dbServer({"restore", kDb, file, "--ersetzen"});
            qunsetenv("HARVELON_RESTORE_HALT");
            QCOMPARE(run.exitCode, -1);
        }
        qputenv("HARVELON_RESTORE_HALT", "code");
        run = testdb::dbServer({"restore-aufraeumen", kDb, "--alt-zurueck"});
        qunsetenv("HARVELON_RESTORE_HALT");
        QCOMPARE(run.exitCode, -1);

        run = testdb::dbServer({"status"});
        for (const QString &said :
             {QStringLiteral("Ein restore von hv_rennen wurde abgebrochen, als er den Stand vor "
                             "restore zurückholte; der Code des Schemas wird in hv_rennen neu "
                             "angelegt.\n"),
              QStringLiteral("Konto hvt_verwalter@% hat in hv_rennen das Recht ERWEITERT wie vor "
                             "restore (während restore SCHREIBEN).\n"),
              QStringLiteral("Ein restore von hv_rennen wurde abgebrochen. Übrig sind: ")})
            QVERIFY2(run.errors.contains(said), qPrintable(said + "\n" + run.errors));
        for (const QString word : {"blieb", "bisher", "mitten im Ersetzen"})
            QVERIFY2(!run.errors.contains(word), qPrintable(word + ": " + run.errors));

        run = testdb::dbServer({"restore-aufraeumen", kDb});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        QCOMPARE(clubRows(), rows);
        QCOMPARE(clubPrivileges(), privileges);
        testdb::dropAccounts(QString(), "hvt\\_verwalter");
    }
};

QTEST_MAIN(RestoreRacesTest)
#include "tst_restore_races.moc"
