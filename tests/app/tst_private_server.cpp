/*
 * Starts a server of its own through OwnServer, loads a club database and a demo member database
 * into it, then probes it from outside with the mariadb client, Qt SQL connections and the
 * db-server script commands. The helpers run the client over TCP as OS user nobody when the test
 * runs as root, or as root over the socket, and they gather passwords from settings.env and its
 * git history. QtTest runs the slots in the order they are declared. initTestCase has to load both
 * databases and make the hvp_datei table before any slot uses them, and startGivesNothingBack
 * restarts the server after stripping the administrator's rights, so it stays last.
 */
#include "OwnServer.h"
#include "TestDb.h"
#include "TestPaths.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QtTest>

#include <unistd.h>

// The private server as scripts/db-server sets it up, tried from outside as
// another user of the machine would: with every password that settings.env
// holds or ever held, nothing reaches a club's database or the server's
// administration; the server runs as no root and reads or writes files in
// its own folder only; the demo accounts hold rights on demo databases only;
// each account holds a limited number of connections; a database's first
// managing account comes from first-account. A server of its own: the test
// drops and reduces accounts.
class PrivateServerTest : public QObject
{
    Q_OBJECT

    OwnServer server;

    // Name of the club database, loaded with the script's load command in initTestCase; kDemo is
    // made as a member database, and the demo accounts reach only that one. Both are defined after
    // the class.
    static const QString kClub;
    static const QString kDemo;

    // The mariadb client as an OS user other than root (nobody), when this
    // test runs as root; over TCP, the password by the environment.
    static testdb::ClientRun asOtherUser(const QString &program, const QStringList &args,
                                         const QString &password = {})
    {
        // The password goes through MYSQL_PWD in the child's environment, so it never appears
        // among the program's arguments; an empty default means no password.
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("MYSQL_PWD"), password);
        p.setProcessEnvironment(e);
        // Only root can switch users. setpriv drops real and effective uid and gid to
        // nobody/nogroup and clears the extra groups before running the program, so file
        // permissions are checked as for a stranger. A test that already runs as non-root starts
        // the program directly.
        if (::geteuid() == 0)
            return testdb::runCommand(
                p, QStringLiteral("setpriv"),
                QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                            QStringLiteral("--clear-groups"), QStringLiteral("--"), program} +
                    args);
        return testdb::runCommand(p, program, args);
    }

    static testdb::ClientRun clientAsOtherUser(const QString &user, const QString &password,
                                               const QString &sql)
    {
        return asOtherUser(QStringLiteral("mariadb"),
                           {QStringLiteral("--no-defaults"), QStringLiteral("--host=127.0.0.1"),
                            QStringLiteral("--port=") + testdb::env("HARVELON_DB_PORT"),
                            QStringLiteral("--user=") + user, QStringLiteral("--batch"),
                            QStringLiteral("-e"), sql},
                           password);
    }

    // Every password that settings.env holds now or held in this repository's
    // history.
    static QStringList repositoryPasswords()
    {
        // A set, so a password that several variables or several commits share yields one data
        // row.
        QSet<QString> found;
        // The optional leading '+' matches the lines that git log -p shows as added. Any value
        // ever held was added by some commit, so the added lines together with the current file
        // cover all of them.
        const QRegularExpression line(QStringLiteral("^\\+?HARVELON_\\w+_PASSWORD=(.*)$"),
                                      QRegularExpression::MultilineOption);
        QFile now(testpaths::source(QStringLiteral("/scripts/settings.env")));
        if (now.open(QIODevice::ReadOnly)) {
            // If settings.env cannot be opened, only the history adds passwords; the guard on at
            // least 4 passwords in the data function then still has to hold.
            for (auto m = line.globalMatch(QString::fromUtf8(now.readAll())); m.hasNext();)
                found.insert(m.next().captured(1).trimmed());
        }
        // --format= leaves out the commit headers, so the output holds only the diffs of
        // scripts/settings.env.
        const testdb::ClientRun git = testdb::runCommand(
            QStringLiteral("git"),
            {QStringLiteral("-C"), testpaths::source(), QStringLiteral("log"), QStringLiteral("-p"),
             QStringLiteral("--format="), QStringLiteral("--"), QStringLiteral("scripts/settings.env")});
        for (auto m = line.globalMatch(git.output); m.hasNext();)
            found.insert(m.next().captured(1).trimmed());
        // An assignment with nothing after '=' captures an empty string, which is no password to
        // try, so it is dropped.
        found.remove(QString());
        QStringList out(found.begin(), found.end());
        // Sorted so that the data rows come in the same order on every run.
        out.sort();
        return out;
    }

    // True only when the client exits with 0, that is, when the account for that right could log
    // in and select from person in db.
    static bool reads(const QString &right, const QString &db)
    {
        return testdb::clientAs(testdb::userFor(right), testdb::passwordFor(right), db,
                                QStringLiteral("select count(*) from person"))
                   .exitCode == 0;
    }

    // Root over the socket, as the scripts log in; a failure is returned.
    static testdb::ClientRun asRoot(const QString &sql)
    {
        // -N leaves out the column names, so the output is the bare value; the column lambda in
        // startGivesNothingBack relies on that.
        return testdb::runCommand(QStringLiteral("mariadb"),
                                  {QStringLiteral("--no-defaults"),
                                   QStringLiteral("--socket=") + testdb::env("HARVELON_DB_SOCKET"),
                                   QStringLiteral("-u"), QStringLiteral("root"), QStringLiteral("-N"),
                                   QStringLiteral("-e"), sql});
    }

    static QString runFile(const QString &name)
    {
        // Used for admin.cnf; serverFile instead resolves through the folder that the run folder
        // names.
        return qEnvironmentVariable("HARVELON_RUN_DIR") + '/' + name;
    }

    // A file of the server's own: in the run folder, or in the folder of its
    // own that the run folder names.
    static QString serverFile(const QString &name)
    {
        return testdb::serverDirOf(qEnvironmentVariable("HARVELON_RUN_DIR")) + '/' + name;
    }

private slots:
    void initTestCase()
    {
        // Every later slot talks to this server; if start or load fails, QtTest skips the rest of
        // the test case.
        QVERIFY(server.start());
        const testdb::ClientRun club = testdb::dbServer({QStringLiteral("load"), kClub});
        QVERIFY2(club.exitCode == 0, qPrintable(club.output + club.errors));
        testdb::createMemberDb(kDemo);
        // A table that takes any line of a file.
        testdb::adminExec(kClub, QStringLiteral("create table hvp_datei (zeile text)"));
    }

    // Reads the pid from mysqld.pid, then the Uid line of /proc/<pid>/status, whose first two
    // numbers are the real and effective uid. "Uid: 1000 1000 1000 1000" passes, while a 0 in
    // either place fails.
    void serverRunsAsNoRoot()
    {
        QFile pidFile(serverFile(QStringLiteral("mysqld.pid")));
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        const QString pid = QString::fromLatin1(pidFile.readAll()).trimmed();
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        QVERIFY(status.open(QIODevice::ReadOnly));
        const QRegularExpressionMatch uid =
            QRegularExpression(QStringLiteral("^Uid:\\s+(\\d+)\\s+(\\d+)"),
                               QRegularExpression::MultilineOption)
                .match(QString::fromLatin1(status.readAll()));
        QVERIFY(uid.hasMatch());
        QVERIFY(uid.captured(1) != QLatin1String("0"));
        QVERIFY(uid.captured(2) != QLatin1String("0"));
    }

    // With the names of settings.env and root, and every password of the
    // repository: no login reaches the club's database, the grant tables or
    // the making of accounts.
    void repositoryPasswordsReachNoClub_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        const QStringList passwords = repositoryPasswords();
        // Guards against a scan that found next to nothing, which would make the rows below pass
        // trivially.
        QVERIFY(passwords.size() >= 4);
        // Each user is tried with each password; with 5 users and 4 passwords that gives 20 rows.
        const QStringList users{QStringLiteral("root"), testdb::adminUser(),
                                testdb::userFor(QStringLiteral("LESEN")),
                                testdb::userFor(QStringLiteral("SCHREIBEN")),
                                testdb::userFor(QStringLiteral("ERWEITERT"))};
        for (const QString &user : users) {
            for (const QString &password : passwords)
                QTest::newRow(qPrintable(user + " / " + password)) << user << password;
        }
    }

    void repositoryPasswordsReachNoClub()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        // Reading club data, reading the grant table, making an account and making a database each
        // have to end with a nonzero exit code.
        for (const QString &sql : {QStringLiteral("select count(*) from `%1`.person").arg(kClub),
                                   QStringLiteral("select count(*) from mysql.global_priv"),
                                   QStringLiteral("create user 'hvp_fremd'@'%' identified by 'x'"),
                                   QStringLiteral("create database hvp_fremd")}) {
            const testdb::ClientRun r = clientAsOtherUser(user, password, sql);
            QVERIFY2(r.exitCode != 0, qPrintable(sql + ": " + r.output));
        }
        // Checked apart from the exit codes: whatever the client reported, no account hvp_fremd
        // may exist afterwards.
        QCOMPARE(testdb::adminValue(QString(), QStringLiteral("select count(*) from "
                                                              "mysql.global_priv where User = "
                                                              "'hvp_fremd'")),
                 QStringLiteral("0"));
    }

    // Not vacuous: the demo accounts do log in, to the demo database.
    void demoAccountsReachTheDemo()
    {
        for (const QString right : {"LESEN", "SCHREIBEN", "ERWEITERT"}) {
            const testdb::ClientRun r =
                clientAsOtherUser(testdb::userFor(right), testdb::passwordFor(right),
                                  QStringLiteral("select count(*) from `%1`.person").arg(kDemo));
            QVERIFY2(r.exitCode == 0, qPrintable(right + ": " + r.errors));
        }
    }

    void adminPasswordOnlyForItsOwner()
    {
        const QString cnf = runFile(QStringLiteral("admin.cnf"));
        // Every group and other bit. Their intersection with the file's permissions must be empty,
        // so 0600 passes and 0640 fails.
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFile::permissions(cnf) & others, QFile::Permissions());
        // Only a root test can run cat as nobody; otherwise the permission bits above are the
        // whole check.
        if (::geteuid() == 0) {
            const testdb::ClientRun r = asOtherUser(QStringLiteral("cat"), {cnf});
            QVERIFY(r.exitCode != 0);
            QVERIFY(!r.output.contains(testdb::adminPassword()));
        }
        // The password works, and stands nowhere in the repository.
        QVERIFY(testdb::logsIn(kClub, testdb::adminUser(), testdb::adminPassword()));
        QVERIFY(!repositoryPasswords().contains(testdb::adminPassword()));
    }

    // The server reads and writes files in its own folder only, for the
    // administrator too; no other account holds FILE.
    void filesOutsideTheServersFolderRefused_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("written");
        // The pid in the name keeps two runs at once from meeting over the same file.
        const QString outside =
            QDir::tempPath() +
            QStringLiteral("/hvp_%1.txt").arg(QCoreApplication::applicationPid());
        // The reading rows carry an empty path, so the file check below is skipped for them.
        QTest::newRow("load data") << QStringLiteral("load data infile '/etc/passwd' into table "
                                                     "`%1`.hvp_datei")
                                          .arg(kClub)
                                   << QString();
        QTest::newRow("load_file")
            << QStringLiteral("select load_file('/etc/passwd')") << QString();
        QTest::newRow("into outfile")
            << QStringLiteral("select 'hvp' into outfile '%1'").arg(outside) << outside;
    }

    void filesOutsideTheServersFolderRefused()
    {
        QFETCH(QString, sql);
        QFETCH(QString, written);
        const testdb::ClientRun root = asRoot(sql);
        // Either the statement fails, or its output holds no "root:", the start of root's line in
        // /etc/passwd.
        QVERIFY2(root.exitCode != 0 || !root.output.contains(QStringLiteral("root:")),
                 qPrintable(root.output));
        // The administrator's account over TCP.
        const testdb::ClientRun admin =
            testdb::clientAs(testdb::adminUser(), testdb::adminPassword(), QString(), sql);
        QVERIFY2(admin.exitCode != 0 || !admin.output.contains(QStringLiteral("root:")),
                 qPrintable(admin.output));
        if (!written.isEmpty())
            QVERIFY(!QFile::exists(written));
        // hvp_datei was created empty in initTestCase, so any row in it means a file was loaded.
        QCOMPARE(testdb::adminValue(kClub, QStringLiteral("select count(*) from hvp_datei")),
                 QStringLiteral("0"));
        // Counts accounts other than root whose global access mask has bit 512 set; the count has
        // to be 0.
        QCOMPARE(testdb::adminValue(QString(),
                                    QStringLiteral("select count(*) from mysql.global_priv where "
                                                   "User <> 'root' and "
                                                   "json_value(Priv, '$.access') & 512 <> 0")),
                 QStringLiteral("0"));
    }

    // The folder of its own is the one the server does use.
    void filesInTheServersFolderWork()
    {
        // Under the server's own folder, in files/; this shows that the refusals above come from
        // where the files lie, not from a server that writes no files at all.
        const QString inside = serverFile(QStringLiteral("files/hvp_probe.txt"));
        testdb::adminExec(QString(), QStringLiteral("select 'hvp' into outfile '%1'").arg(inside));
        QVERIFY(QFile::exists(inside));
    }

    // load without demo gives the demo accounts nothing; a right somebody
    // gives them on a club's database goes at the next start and upgrade,
    // and the script says so.
    void demoAccountsOnlyOnDemoDatabases_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::newRow("start") << QStringList{QStringLiteral("start")};
        QTest::newRow("upgrade") << QStringList{QStringLiteral("upgrade"), kClub};
    }

    // Runs once for start and once for upgrade. Each row first checks that LESEN cannot read the
    // club, then grants select on the whole club database to the LESEN account and on person alone
    // to the SCHREIBEN account, so each row starts from the same state.
    void demoAccountsOnlyOnDemoDatabases()
    {
        QFETCH(QStringList, command);
        QVERIFY(!reads(QStringLiteral("LESEN"), kClub));
        const QString leser = testdb::userFor(QStringLiteral("LESEN"));
        testdb::adminExec(kClub,
                          QStringLiteral("grant select on `%1`.* to '%2'@'%'; "
                                         "grant select on `%1`.person to '%3'@'%'")
                              .arg(kClub, leser, testdb::userFor(QStringLiteral("SCHREIBEN"))));
        QVERIFY(reads(QStringLiteral("LESEN"), kClub));
        const testdb::ClientRun r = testdb::dbServer(command);
        QVERIFY2(r.exitCode == 0, qPrintable(r.output + r.errors));
        QVERIFY(!reads(QStringLiteral("LESEN"), kClub));
        QVERIFY(!reads(QStringLiteral("SCHREIBEN"), kClub));
        // The message names only the LESEN account; that the SCHREIBEN grant was removed as well
        // is shown by the reads checks above.
        QVERIFY2(r.output.contains(QStringLiteral("Das Demokonto %1@% hatte Rechte auf der "
                                                  "Datenbank %2, die keine Demo-Datenbank ist")
                                       .arg(leser, kClub)),
                 qPrintable(r.output));
        // The demo database keeps them.
        QVERIFY(reads(QStringLiteral("LESEN"), kDemo));
        QVERIFY(reads(QStringLiteral("ERWEITERT"), kDemo));
    }

    // One account holds at most 20 connections; the administrator gets in
    // all the same.
    void connectionLimit()
    {
        // The 20 connections stay open until removeDatabase, because the registry keeps each
        // connection under its name after the local copy goes out of scope.
        const QString user = testdb::userFor(QStringLiteral("SCHREIBEN"));
        QStringList names;
        const auto open = [&](int i) {
            const QString name = QStringLiteral("hvp_limit_%1").arg(i);
            names << name;
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
            db.setHostName(testdb::env("HARVELON_DB_HOST"));
            db.setPort(testdb::env("HARVELON_DB_PORT").toInt());
            db.setDatabaseName(kDemo);
            db.setUserName(user);
            db.setPassword(testdb::passwordFor(QStringLiteral("SCHREIBEN")));
            const bool ok = db.open();
            return std::make_pair(ok, db.lastError().text());
        };
        for (int i = 0; i < 20; ++i) {
            const auto [ok, error] = open(i);
            QVERIFY2(ok, qPrintable(error));
        }
        // The 21st connection, index 20, has to fail with an error that names
        // max_user_connections.
        const auto [over, error] = open(20);
        QVERIFY(!over);
        QVERIFY2(error.contains(QStringLiteral("max_user_connections")), qPrintable(error));
        // While SCHREIBEN holds its 20 connections, the administrator still gets in through
        // adminExec and logsIn.
        testdb::adminExec(QString(), QStringLiteral("select 1"));
        QVERIFY(testdb::logsIn(kDemo, testdb::adminUser(), testdb::adminPassword()));
        for (const QString &name : names)
            QSqlDatabase::removeDatabase(name);
        // ifnull turns a missing limit into 0, which lies outside 1 to 100, so an account with no
        // limit is counted. A limit of 20 passes, while 0 or 500 would be counted.
        QCOMPARE(testdb::adminValue(QString(),
                                    QStringLiteral("select count(*) from mysql.global_priv where "
                                                   "User not in ('root', 'mariadb.sys', 'PUBLIC') "
                                                   "and ifnull(json_value(Priv, "
                                                   "'$.max_user_connections'), 0) not between 1 "
                                                   "and 100")),
                 QStringLiteral("0"));
    }

    // A club's database gets its first managing account from first-account,
    // through konto_anlegen, the password on standard input.
    void firstAccount()
    {
        // The password comes on standard input, ended by a newline; the output must not echo it
        // back.
        const testdb::ClientRun r =
            testdb::dbServer({QStringLiteral("first-account"), kClub,
                              QStringLiteral("hvp_Vorstand"), QStringLiteral("ERWEITERT")},
                             "Erstes-Passwort 1\n");
        QVERIFY2(r.exitCode == 0, qPrintable(r.output + r.errors));
        QVERIFY(!r.output.contains(QStringLiteral("Erstes-Passwort")));
        // The new account itself, logged in with that password, sees its own row in v_konto, with
        // host % and default role ERWEITERT.
        QCOMPARE(testdb::clientAs(QStringLiteral("hvp_Vorstand"),
                                  QStringLiteral("Erstes-Passwort 1"), kClub,
                                  QStringLiteral("select concat(konto, ' ', rechner, ' ', "
                                                 "standard_rolle) from v_konto"),
                                  {QStringLiteral("-N")})
                     .output.trimmed(),
                 QStringLiteral("hvp_Vorstand % ERWEITERT"));
        // The role row is named in upper case, HVP_VORSTAND, and holds the right given.
        QCOMPARE(testdb::adminValue(kClub, QStringLiteral("select recht from rolle where name = "
                                                          "'HVP_VORSTAND'")),
                 QStringLiteral("ERWEITERT"));
    }

    void firstAccountRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QString>("said");
        // Each row holds the script's arguments, the standard input and a piece of text that
        // standard error must contain.
        QTest::newRow("empty password")
            << QStringList{kClub, QStringLiteral("hvp_leer"), QStringLiteral("LESEN")}
            << QByteArray("\n") << QStringLiteral("Das Passwort darf nicht leer sein.");
        QTest::newRow("no right") << QStringList{kClub, QStringLiteral("hvp_ohne"),
                                                 QStringLiteral("ADMIN")}
                                  << QByteArray("Geheim-2026\n")
                                  << QStringLiteral(
                                         "Das Recht muss LESEN, SCHREIBEN oder ERWEITERT sein.");
        QTest::newRow("demo account")
            << QStringList{kClub, testdb::userFor(QStringLiteral("LESEN")), QStringLiteral("LESEN")}
            << QByteArray("Geheim-2026\n")
            << QStringLiteral("Der Benutzername ist auf dem Server schon vergeben.");
        QTest::newRow("no database")
            << QStringList{QStringLiteral("hvp_gibt_es_nicht"), QStringLiteral("hvp_x"),
                           QStringLiteral("LESEN")}
            << QByteArray("pw\n") << QStringLiteral("gibt es nicht");
        // A fourth argument, a password on the command line, is refused with the usage text.
        QTest::newRow("password on the command line")
            << QStringList{kClub, QStringLiteral("hvp_x"), QStringLiteral("LESEN"),
                           QStringLiteral("pw")}
            << QByteArray("pw\n") << QStringLiteral("usage");
    }

    void firstAccountRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, password);
        QFETCH(QString, said);
        const testdb::ClientRun r =
            testdb::dbServer(QStringList{QStringLiteral("first-account")} + args, password);
        QVERIFY(r.exitCode != 0);
        QVERIFY2(r.errors.contains(said), qPrintable(r.errors));
        // The sentence alone: not the client's error line, nor the statement
        // it repeats, nor the password.
        for (const char *never : {"ERROR", "CALL", "konto_anlegen", "---", "Geheim"})
            QVERIFY2(!r.errors.contains(QLatin1String(never)), qPrintable(r.errors));
        // In the demo-account row the account already exists, so exactly one row is expected; in
        // every other row the refusal must have made no account.
        QCOMPARE(testdb::adminValue(QString(),
                                    QStringLiteral("select count(*) from "
                                                   "mysql.global_priv where User = ?"),
                                    {args.value(1)}),
                 args.value(1) == testdb::userFor(QStringLiteral("LESEN")) ? QStringLiteral("1")
                                                                           : QStringLiteral("0"));
        // In no row may a benutzer entry for that name appear in the club database.
        QCOMPARE(testdb::adminValue(kClub,
                                    QStringLiteral("select count(*) from benutzer where "
                                                   "konto = ?"),
                                    {args.value(1)}),
                 QStringLiteral("0"));
    }

    // What the administrator took stays taken: a start neither makes again
    // an account he dropped nor gives back a privilege he revoked. Last, as
    // it reduces the administrator's account.
    void startGivesNothingBack()
    {
        // Drops admin@localhost, leaves admin@% with nothing but select on the demo database, and
        // drops the LESEN demo account, then restarts the server.
        const QString admin = testdb::adminUser();
        const QString leser = testdb::userFor(QStringLiteral("LESEN"));
        testdb::adminExec(QString(),
                          QStringLiteral("drop user '%1'@'localhost'; revoke all privileges, "
                                         "grant option from '%1'@'%'; grant select on `%2`.* to "
                                         "'%1'@'%'; drop user '%3'@'%'")
                              .arg(admin, kDemo, leser));
        QVERIFY(server.stop());
        QVERIFY(server.start());
        const auto column = [](const QString &sql) { return asRoot(sql).output.trimmed(); };
        QCOMPARE(column(QStringLiteral("select group_concat(Host order by Host) from "
                                       "mysql.global_priv where User = '%1'")
                            .arg(admin)),
                 QStringLiteral("%"));
        // A global access mask of 0 means the restart gave back no global privilege, and the
        // select on the demo database stays at database level.
        QCOMPARE(column(QStringLiteral("select json_value(Priv, '$.access') from "
                                       "mysql.global_priv where User = '%1'")
                            .arg(admin)),
                 QStringLiteral("0"));
        QCOMPARE(column(QStringLiteral("select count(*) from mysql.global_priv where User = '%1'")
                            .arg(leser)),
                 QStringLiteral("0"));
        // The password of admin.cnf is the one it had.
        QVERIFY(testdb::logsIn(kDemo, admin, testdb::adminPassword()));
    }
};

// Out-of-class definitions, needed because QString is no literal type and cannot be initialised
// inside the class.
const QString PrivateServerTest::kClub = QStringLiteral("hvp_verein");
const QString PrivateServerTest::kDemo = QStringLiteral("hvp_demo");

QTEST_MAIN(PrivateServerTest)
#include "tst_private_server.moc"
