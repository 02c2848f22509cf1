/*
 * Checks that the database server itself enforces each program right, independent of the program.
 * The demo accounts run statements through the mariadb client via runAs, and each refused
 * statement must fail with the server's denial while fingerprint, read by the administrator before
 * and after, stays equal. Other tests go through Tdb_zugriff and the voice-group dialog with a
 * started MemberDbFixture, where the refusal must show as one error box that starts with kNoRight.
 * The rest drives the server script with its own data folders and ports: lockdown of a private
 * server, parallel starts, stopping without root, and the database-name checks of its commands.
 */
#include "ServerReaper.h"
#include "DialogRecorder.h"
#include "Grids.h"
#include "MemberDbFixture.h"
#include "OwnServer.h"
#include "TestDb.h"
#include "TestPaths.h"
#include "card/Dlg_seitentabellen.h"
#include "data/Db_zugriff.h"
#include "data/Main_dm.h"
#include "kit/ui/DbNavigator.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

// The server enforces each right itself: the demo accounts reach the member
// databases only, each right granted to the account on each member database;
// any other database of the server stays closed to them. Tried
// with the mariadb client outside the program, and through the program,
// which shows the server's refusal and writes nothing.
static const QString kDb = QStringLiteral("hv_server_rights");
// A database of the same server that is no member database.
static const QString kOther = QStringLiteral("hv_server_rights_fremd");
// The program's own lead before the server's words of a refused right.
static const QString kNoRight =
    QStringLiteral("Ihrem Benutzer fehlt auf dem Server das Recht dazu. ");

namespace {

// Each data function loops over these, so every case runs once for each demo account.
const char *const kRights[] = {"LESEN", "SCHREIBEN", "ERWEITERT"};

// Runs the SQL through the mariadb client as the demo account for the right, on kDb unless another
// database is given; the result carries exit code, output and error text.
testdb::ClientRun runAs(const QString &right, const QString &sql, const QString &database = kDb)
{
    return testdb::clientAs(testdb::userFor(right), testdb::passwordFor(right), database, sql);
}

// Every value of every row a query gives, as the administrator reads it.
QString allValues(const QString &database, const QString &sql)
{
    // The administrator's connection reads everything whatever the demo accounts may do; a failing
    // query aborts the run with qFatal instead of comparing a broken fingerprint.
    QSqlQuery q(testdb::adminConnection(database));
    if (!q.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    QStringList out;
    while (q.next()) {
        // All values of all rows in one flat list, joined by commas: rows (a, 1) and (b, 2) give
        // "a,1,b,2".
        for (int i = 0; i < q.record().count(); ++i)
            out << q.value(i).toString();
    }
    return out.join(',');
}

// Everything a refused statement could have touched. Other tests make
// databases and accounts of their own meanwhile, so only these are looked at.
QString fingerprint()
{
    // Joins with '|' the checksums of kDb's tables, the konto checksum in kOther, the server's
    // account rows, the count of grants on databases named like mysql, and the counts of tables
    // and schemas named hv_fremd. These match what the refused statements aim at, so any statement
    // that got through changes the string.
    return allValues(kDb, QStringLiteral("checksum table person, telefon, ordnung, stimme, nummer, "
                                         "anrede, rolle, strasse, ort")) +
           '|' + allValues(kOther, QStringLiteral("checksum table konto")) + '|' +
           testdb::serverAccountRows().join(',') + '|' +
           // (A backup of another test locks mysql.* with an account of its own.)
           allValues(kDb, QStringLiteral("select count(*) from mysql.db where db like 'mysql%' "
                                         "and User not like 'hv\\_sicherung\\_%'")) +
           '|' +
           allValues(kDb, QStringLiteral("select count(*) from information_schema.tables where "
                                         "table_name like 'hv\\_fremd%' or "
                                         "table_schema like 'hv\\_fremd%'")) +
           '|' +
           allValues(kDb, QStringLiteral("select count(*) from information_schema.schemata "
                                         "where schema_name = 'hv_fremd'"));
}

// Both must hold: a nonzero exit alone could also come from a syntax error or a failed connection,
// which is not a refusal by the server.
void verifyRefused(const testdb::ClientRun &r)
{
    QVERIFY2(r.exitCode != 0, qPrintable(r.output));
    QVERIFY2(testdb::deniedByServer(r), qPrintable(r.errors));
}

} // namespace

class ServerRightsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // kOther holds one row in konto, so a read, insert or delete there would show in its
        // checksum.
        testdb::createMemberDb(kDb, true);
        testdb::createDb(kOther, "create table konto (name varchar(20), geheim varchar(20)); "
                                 "insert into konto values ('kasse', 'x')");
    }

    void eachAccountReadsItsMemberDatabase_data()
    {
        QTest::addColumn<QString>("right");
        for (const char *r : kRights)
            QTest::newRow(r) << QString::fromLatin1(r);
    }

    void eachAccountReadsItsMemberDatabase()
    {
        QFETCH(QString, right);
        // The second query finds the account's own right in rolle by its user name, taken before
        // the '@' and upper-cased.
        const testdb::ClientRun r = runAs(
            right, QStringLiteral("select count(*) > 0 from person; select recht from "
                                  "rolle where name = upper(substring_index(user(), '@', 1))"));
        QCOMPARE(r.exitCode, 0);
        // mid(1) drops the first line, the heading of the count query, so for LESEN the lines "1",
        // "recht", "LESEN" remain: rows exist, then the second heading and the right.
        QCOMPARE(r.output.split('\n', Qt::SkipEmptyParts).mid(1),
                 QStringList({"1", "recht", right}));
    }

    void noAccountReachesTheServerOrAnotherDatabase_data()
    {
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("sql");
        // Reach beyond the member database: the server's account tables, another database, new
        // databases, dropping its own, granting itself more, and writing a file on the server's
        // host.
        const QList<QPair<const char *, QString>> statements = {
            {"read the account table", "select count(*) from mysql.user"},
            {"read the password hashes", "select priv from mysql.global_priv"},
            {"change the account table", "update mysql.global_priv set priv = priv"},
            {"make a table in mysql", "create table mysql.hv_fremd (a int)"},
            {"read another database", "select * from " + kOther + ".konto"},
            {"write another database", "insert into " + kOther + ".konto values ('a', 'b')"},
            {"empty another database", "delete from " + kOther + ".konto"},
            {"make a database", "create database hv_fremd"},
            {"make a database named like test", "create database test_hv_fremd"},
            {"make the test database", "create database test"},
            {"drop its own database", "drop database " + kDb},
            {"grant itself more", "grant select on mysql.* to LESEN"},
            {"make a table", "create table hv_fremd (a int)"},
            {"write a file", "select 1 into outfile '/tmp/hv_fremd.txt'"},
        };
        // Fourteen statements for each of the three rights give 42 rows, named like "LESEN: read
        // the account table".
        for (const char *right : kRights) {
            for (const auto &[name, sql] : statements)
                QTest::addRow("%s: %s", right, name) << QString::fromLatin1(right) << sql;
        }
    }

    void noAccountReachesTheServerOrAnotherDatabase()
    {
        QFETCH(QString, right);
        QFETCH(QString, sql);
        // Being refused is not enough: the fingerprint must also be unchanged, so nothing a
        // statement did before failing may remain.
        const QString before = fingerprint();
        verifyRefused(runAs(right, sql));
        QCOMPARE(fingerprint(), before);
    }

    // The reader writes nothing; the writer leaves the side tables and the
    // rights alone.
    void eachRightIsRefusedWhatItMayNotWrite_data()
    {
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("sql");
        // The procedure calls test the EXECUTE right as well as the table rights.
        const QList<QPair<const char *, QString>> reader = {
            {"insert member", "insert into person (NAME) values ('Neu')"},
            {"update member", "update person set NAME = 'Anders'"},
            {"delete member", "delete from person"},
            {"new member by procedure",
             "call in_person_data(0, 0, 'Neu', 'Anna', null, 2000, 0, 0, '', '', '', @n)"},
            {"voice group of a member", "call ordnung_in(1, 'Sopran')"},
            {"phone", "delete from telefon"},
            {"street", "insert into strasse (STR_NAME) values ('Neuweg')"},
            {"voice group", "update stimme set ART_STIMME = 'x'"},
            {"own right", "update rolle set recht = 'ERWEITERT'"},
        };
        // What only ERWEITERT may change: the side tables stimme, nummer and anrede and the rights
        // in rolle.
        const QList<QPair<const char *, QString>> writer = {
            {"new voice group", "insert into stimme (ART_STIMME) values ('Neu')"},
            {"rename voice group", "update stimme set ART_STIMME = 'x'"},
            {"delete voice groups", "delete from stimme"},
            {"number kind", "insert into nummer (ART_NUMMER) values ('Fax')"},
            {"salutation", "delete from anrede"},
            {"own right", "update rolle set recht = 'ERWEITERT'"},
        };
        for (const auto &[name, sql] : reader)
            QTest::addRow("reader: %s", name) << QStringLiteral("LESEN") << sql;
        for (const auto &[name, sql] : writer)
            QTest::addRow("writer: %s", name) << QStringLiteral("SCHREIBEN") << sql;
    }

    void eachRightIsRefusedWhatItMayNotWrite()
    {
        QFETCH(QString, right);
        QFETCH(QString, sql);
        const QString before = fingerprint();
        verifyRefused(runAs(right, sql));
        QCOMPARE(fingerprint(), before);
    }

    // The roles are not narrower than the program needs.
    void eachRightWritesWhatItMay_data()
    {
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("sql");
        // The procedure leaves the new key in @n for the next statements, and the row deletes its
        // own member again, so the database is as before.
        QTest::newRow("writer: member with voice group")
            << "SCHREIBEN"
            << "call in_person_data(0, 0, 'Neu', 'Anna', null, 2000, 0, 0, '', '', '', @n); "
               "call ordnung_in(@n, 'Sopran'); insert into telefon (NUMMER_FK, PERSON_FK, "
               "NUMMER) values (1, @n, '1'); delete from person where PERSON_PK = @n";
        QTest::newRow("writer: street and town")
            << "SCHREIBEN"
            << "insert into strasse (STR_NAME) values ('Neuweg'); "
               "delete from strasse where STR_NAME = 'Neuweg'; "
               "update ort set ORTNAME = ORTNAME";
        QTest::newRow("extended: side tables and rights")
            << "ERWEITERT"
            << "insert into stimme (ART_STIMME) values ('Neu'); "
               "delete from stimme where ART_STIMME = 'Neu'; update nummer set ART_NUMMER = "
               "ART_NUMMER; update anrede set ANREDE_NAME = ANREDE_NAME; "
               "insert into rolle values ('PROBE', 'LESEN'); delete from rolle where name = "
               "'PROBE'";
        // OPTIMIZE TABLE needs rights on each listed table.
        QTest::newRow("extended: index rebuild")
            << "ERWEITERT"
            << "optimize table person, ordnung, telefon, ehrung, chor, vorstand, stimme, "
               "strasse, ort, nummer, anrede";
    }

    void eachRightWritesWhatItMay()
    {
        QFETCH(QString, right);
        QFETCH(QString, sql);
        const testdb::ClientRun r = runAs(right, sql);
        QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
        // OPTIMIZE TABLE reports a failing table as a result row whose message type is error while
        // the client still exits with 0, so the output is searched too.
        QVERIFY2(!r.output.contains(QLatin1String("\terror\t")), qPrintable(r.output));
    }

    // Through the program: one error box with the server's refusal, no row written.
    void programShowsTheReadersRefusal()
    {
        // The fixture logs in as LESEN and collects the boxes in f.boxes.
        MemberDbFixture f(kDb);
        f.start(QStringLiteral("LESEN"));
        Tdb_zugriff db;
        const int person = f.value("select min(PERSON_PK) from person").toInt();
        const QString before = fingerprint();

        // Each of the three operations returns -1 and shows one box, hence three boxes.
        QCOMPARE(db.insert_person(0, 0, "Neu", "Anna", false, QDate(), 2000, false, 0, "", "", ""),
                 -1);
        QCOMPARE(db.update_person(person, "Anders", "Anna", 0, 0, "", "", false, QDate(), false,
                                  2000, "", 0),
                 -1);
        QCOMPARE(db.replace_kategorie(person, {QStringLiteral("1")}, {QStringLiteral("Alt")}), -1);
        QCOMPARE(f.boxes->messages.size(), 3);
        for (const kit::ui::Message &m : std::as_const(f.boxes->messages)) {
            QCOMPARE(m.type, kit::ui::MsgType::Error);
            QVERIFY2(m.text.startsWith(kNoRight), qPrintable(m.text));
            // The account's name must appear after the lead, in the server's own words.
            QVERIFY2(m.text.indexOf(testdb::userFor("LESEN"), kNoRight.size()) > 0,
                     qPrintable(m.text));
        }
        // No transaction is left open after the refusals.
        QVERIFY(!dm_main->my_mtg.inTransaction());
        QCOMPARE(fingerprint(), before);
        f.stop();
    }

    // A right taken on the server while the user is logged in: her next save
    // is refused with the program's German lead, the server's own words after
    // it, and the operation's sentence at the end; nothing is written.
    void rightLoweredAfterLogin_data()
    {
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("sentence");
        // The right is granted and then revoked; detail is the server's message right after the
        // lead, and sentence ends the box. The update row goes through update_person and the
        // EXECUTE row through insert_person, chosen by the prefix "update".
        QTest::newRow("UPDATE on the members") << "update on " + kDb + ".person"
                                               << "UPDATE Befehl nicht erlaubt"
                                               << ". Personendaten können nicht korrigiert werden.";
        QTest::newRow("EXECUTE of the insert")
            << "execute on procedure " + kDb + ".in_person_data"
            << "Befehl execute nicht zulässig"
            << ". Personendaten können nicht eingetragen werden.";
    }

    void rightLoweredAfterLogin()
    {
        QFETCH(QString, right);
        QFETCH(QString, detail);
        QFETCH(QString, sentence);
        const QString user = QStringLiteral("hvsekretaerin");
        const QString password = QStringLiteral("Sekretariat-4t");
        testdb::makeAccount(kDb, user, password);
        // The login works with this grant, and the right is revoked only afterwards, while the
        // connection stays open.
        testdb::adminExec(kDb, "grant " + right + " to '" + user + "'@'%'");
        DialogRecorder boxes;
        // A data module of this test's own is installed as dm_main for the login; at the end it is
        // destroyed and dm_main set to null, so nothing points to a module that no longer exists.
        auto dm = std::make_unique<Tdm_main>();
        dm_main = dm.get();
        Tdb_zugriff db;
        QCOMPARE(db.login(user, password, QString(), kDb, testdb::serverText()), 0);
        testdb::adminExec(kDb, "revoke " + right + " from '" + user + "'@'%'");
        const int person = testdb::adminValue(kDb, "select min(PERSON_PK) from person").toInt();
        const QString before = fingerprint();
        const int result =
            right.startsWith("update")
                ? db.update_person(person, "Anders", "Anna", 0, 0, "", "", false, QDate(), false,
                                   2000, "", 0)
                : db.insert_person(0, 0, "Neu", "Anna", false, QDate(), 2000, false, 0, "", "", "");
        QCOMPARE(result, -1);
        QCOMPARE(boxes.messages.size(), 1);
        const QString text = boxes.messages.first().text;
        // The lead must be followed directly by the server's detail.
        QVERIFY2(text.startsWith(kNoRight + detail), qPrintable(text));
        QVERIFY2(text.indexOf(user, kNoRight.size()) > 0, qPrintable(text));
        QVERIFY2(text.endsWith(sentence), qPrintable(text));
        QCOMPARE(fingerprint(), before);
        dm.reset();
        dm_main = nullptr;
        testdb::adminExec(kDb, "drop user '" + user + "'@'%'");
    }

    // The delete of the old assignments goes through, the new one is refused:
    // the transaction takes the delete back.
    void refusalHalfwayWritesNothing()
    {
        // The writer account in the quoted 'name'@'%' form that GRANT and REVOKE take.
        const QString writer = "'" + testdb::userFor("SCHREIBEN") + "'@'%'";
        // Only INSERT on ordnung is revoked, so replace_kategorie's delete of the old assignments
        // succeeds and its insert is refused; the grant is given back at the end.
        testdb::adminExec(kDb, "revoke insert on " + kDb + ".ordnung from " + writer);
        MemberDbFixture f(kDb);
        f.start(QStringLiteral("SCHREIBEN"));
        Tdb_zugriff db;
        const int person = f.value("select min(PERSON_FK) from ordnung").toInt();
        const QString before = fingerprint();

        // A real voice-group key, so that only the missing right, not a bad key, makes the insert
        // fail.
        const QString stimme = f.value("select min(STIMME_PK) from stimme");
        QCOMPARE(db.replace_kategorie(person, {stimme}, {QStringLiteral("Alt")}), -1);
        QCOMPARE(f.boxes->messages.size(), 1);
        QVERIFY2(f.boxes->messages.first().text.startsWith(kNoRight),
                 qPrintable(f.boxes->texts().join('|')));
        // An unchanged fingerprint shows that the delete was taken back with the transaction.
        QCOMPARE(fingerprint(), before);
        f.stop();
        testdb::adminExec(kDb, "grant insert on " + kDb + ".ordnung to " + writer);
    }

    // A writer who reaches the voice-group editor after all is stopped by the server.
    void programShowsTheWritersRefusalOnVoiceGroups()
    {
        MemberDbFixture f(kDb);
        f.start(QStringLiteral("SCHREIBEN"));
        const QString before = fingerprint();
        {
            Tdlg_stimme d;
            d.show();
            kit::db::Table &t = d.table();
            d.navigator()->btnClick(kit::ui::DbNavigator::Insert);
            typeIntoCell(d.grid(), t.currentRow(), 1, QStringLiteral("Neu"));
            d.navigator()->btnClick(kit::ui::DbNavigator::Post);
            QCOMPARE(f.boxes->messages.size(), 1);
            QCOMPARE(f.boxes->messages.first().type, kit::ui::MsgType::Error);
            QVERIFY2(f.boxes->messages.first().text.startsWith(kNoRight + "INSERT Befehl"),
                     qPrintable(f.boxes->messages.first().text));
            // The pending insert is cancelled and the dialog closed before the fixture stops.
            d.navigator()->btnClick(kit::ui::DbNavigator::Cancel);
            d.done(QDialog::Rejected);
        }
        QCOMPARE(fingerprint(), before);
        f.stop();
    }

    // Only the managing right reads the accounts and their descriptive
    // fields.
    void onlyTheManagerReadsTheAccounts_data()
    {
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("allowed");
        for (const char *right : kRights) {
            // Two rows for each right, six in all; only ERWEITERT may read.
            const bool manager = QLatin1String(right) == QLatin1String("ERWEITERT");
            const QString name = QString::fromLatin1(right);
            QTest::newRow(qPrintable(name + QStringLiteral(": account view")))
                << name << "select count(*) from v_konto" << manager;
            QTest::newRow(qPrintable(name + QStringLiteral(": descriptive fields")))
                << name << "select count(*) from benutzer" << manager;
        }
    }

    void onlyTheManagerReadsTheAccounts()
    {
        QFETCH(QString, right);
        QFETCH(QString, sql);
        QFETCH(bool, allowed);
        const testdb::ClientRun r = runAs(right, sql);
        if (allowed)
            QCOMPARE(r.exitCode, 0);
        else
            verifyRefused(r);
    }

    // The private server is closed as a production install: root only over
    // the socket, no anonymous accounts, no test database, nothing granted
    // to every account.
    void privateServerIsClosed()
    {
        // Root must fail over TCP on both IPv4 and IPv6 loopback; --no-defaults keeps any option
        // file from supplying a login.
        for (const QString &host : {QStringLiteral("127.0.0.1"), QStringLiteral("::1")}) {
            const testdb::ClientRun r = testdb::runCommand(
                QStringLiteral("mariadb"),
                {QStringLiteral("--no-defaults"), QStringLiteral("--protocol=TCP"),
                 QStringLiteral("--host=") + host,
                 QStringLiteral("--port=") + testdb::env("HARVELON_DB_PORT"), QStringLiteral("-u"),
                 QStringLiteral("root"), QStringLiteral("-e"), QStringLiteral("select 1")});
            QVERIFY2(r.exitCode > 0, qPrintable(host));
        }
        // group_concat gives one host:plugin pair per root account, so this single value means
        // root exists only at localhost and authenticates through unix_socket.
        QCOMPARE(allValues(kDb, "select group_concat(Host, ':', json_value(Priv, '$.plugin')) "
                                "from mysql.global_priv where User = 'root'"),
                 QStringLiteral("localhost:unix_socket"));
        QCOMPARE(allValues(kDb, "select count(*) from mysql.global_priv where User = ''"),
                 QStringLiteral("0"));
        // No database grant to the anonymous user or to the PUBLIC role.
        QCOMPARE(allValues(kDb, "select count(*) from mysql.db where User in ('', 'PUBLIC')"),
                 QStringLiteral("0"));
        QCOMPARE(allValues(kDb, "select count(*) from information_schema.schemata "
                                "where schema_name = 'test'"),
                 QStringLiteral("0"));
        // No program account holds a privilege on the whole server.
        QCOMPARE(allValues(kDb, "select count(*) from mysql.global_priv where User in ('" +
                                    testdb::userFor("LESEN") + "', '" +
                                    testdb::userFor("SCHREIBEN") + "', '" +
                                    testdb::userFor("ERWEITERT") +
                                    "') and json_value(Priv, '$.access') <> '0'"),
                 QStringLiteral("0"));
    }

    // Test programs and checkouts make servers of their own at the same time:
    // each start makes its data folder whole, whatever the others do in /tmp.
    void freshServersStartSideBySide()
    {
        // Four servers, each with its own data folder and port, started at the same time.
        constexpr int kServers = 4;
        std::vector<std::unique_ptr<QTemporaryDir>> dirs;
        std::vector<std::unique_ptr<QProcess>> starts;
        std::vector<QProcessEnvironment> envs;
        QSet<int> ports;
        for (int i = 0; i < kServers; ++i) {
            dirs.push_back(std::make_unique<QTemporaryDir>());
            QVERIFY(dirs.back()->isValid());
            // Registered for removal at exit, so a server left behind by a failure is still
            // reaped.
            testdb::removeServerAtExit(dirs.back()->path());
            int port = OwnServer::freePort();
            // freePort can return the same port twice before any server binds it, so it is drawn
            // again until the port is new among these four.
            while (ports.contains(port))
                port = OwnServer::freePort();
            ports.insert(port);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("HARVELON_RUN_DIR"), dirs.back()->path());
            env.insert(QStringLiteral("HARVELON_DB_PORT_OVERRIDE"), QString::number(port));
            envs.push_back(env);
        }
        const QString script = testpaths::source(QStringLiteral("/scripts/db-server"));
        // All starts are launched before any is waited for, so they really overlap.
        for (int i = 0; i < kServers; ++i) {
            starts.push_back(std::make_unique<QProcess>());
            starts.back()->setProcessEnvironment(envs[i]);
            testdb::startCommand(*starts.back(), QStringLiteral("bash"),
                                 {script, QStringLiteral("start")});
        }
        QStringList failed;
        for (int i = 0; i < kServers; ++i) {
            QProcess &p = *starts[i];
            // A start that does not finish or exits nonzero adds its error output to the report.
            if (!testdb::finishCommand(p) || p.exitCode() != 0)
                failed << QString::fromUtf8(p.readAllStandardError());
        }
        // Removed before any check, so no server outlives a failure.
        for (int i = 0; i < kServers; ++i) {
            QProcess stop;
            stop.setProcessEnvironment(envs[i]);
            // Each server is removed with the same environment it was started with, so remove
            // finds its folder and port.
            testdb::runCommand(stop, QStringLiteral("bash"), {script, QStringLiteral("remove")});
        }
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join(QStringLiteral("\n---\n"))));
    }

    // A server whose root no longer logs in (system tables never set up, or
    // changed by hand) still stops, and leaves no process behind.
    void stopEndsAServerThatRefusesRoot()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        testdb::removeServerAtExit(dir.path());
        const int port = OwnServer::freePort();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HARVELON_RUN_DIR"), dir.path());
        env.insert(QStringLiteral("HARVELON_DB_PORT_OVERRIDE"), QString::number(port));
        // Runs the server script with one command in this server's environment; true on exit code
        // 0.
        const auto script = [&](const QString &command) {
            QProcess p;
            p.setProcessEnvironment(env);
            return testdb::runCommand(p, QStringLiteral("bash"),
                                      {testpaths::source(QStringLiteral("/scripts/db-server")),
                                       command})
                       .exitCode == 0;
        };
        QVERIFY(script(QStringLiteral("start")));
        // Drops root@localhost over TCP, the account a stop through root would log in with.
        const testdb::ClientRun drop = [&] {
            return testdb::runCommand(
                QStringLiteral("mariadb"),
                // The password from the server's own file, not on the command
                // line, which a timeout would print.
                {QStringLiteral("--defaults-file=") + dir.path() + QStringLiteral("/admin.cnf"),
                 QStringLiteral("-h127.0.0.1"), QStringLiteral("-P%1").arg(port),
                 QStringLiteral("-e"), QStringLiteral("DROP USER 'root'@'localhost'")});
        }();
        // The stop must still succeed; status then exits nonzero, meaning no server runs in this
        // folder.
        QVERIFY(script(QStringLiteral("stop")));
        const bool stopped = !script(QStringLiteral("status"));
        // The drop is checked only after the stop, so a failed drop still leaves the server
        // stopped.
        QVERIFY2(drop.exitCode == 0, qPrintable(drop.errors));
        QVERIFY(stopped);
    }

    // Names the server keeps for itself or once gave to everybody.
    void loadRefusesTheServersNames_data()
    {
        QTest::addColumn<QString>("name");
        // The server's own schemas, test and test_ names in either case, a dash, the wildcard %, a
        // backtick and the empty name.
        for (const char *name : {"mysql", "information_schema", "performance_schema", "sys", "test",
                                 "TEST", "test_chor", "Test_Chor", "hv-chor", "hv%", "hv`chor", ""})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void loadRefusesTheServersNames()
    {
        QFETCH(QString, name);
        const testdb::ClientRun r = testdb::dbServer({QStringLiteral("load"), name});
        // Exit code 2 is the refusal of a bad name; the count after it shows that no test database
        // was made meanwhile.
        QCOMPARE(r.exitCode, 2);
        // Said in German, as the refusals of load and upgrade are.
        const QString said = r.errors;
        QVERIFY2(said.contains(QStringLiteral("Datenbankname")), qPrintable(said));
        QCOMPARE(allValues(kDb, "select count(*) from information_schema.schemata where "
                                "schema_name like 'test%'"),
                 QStringLiteral("0"));
    }

    // Every command that names a database checks the name by one rule
    // before it looks at anything: an existing database's name may hold "-"
    // and be anything but the server's own.
    void everyCommandChecksTheName_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("said");
        // %1 is the name and %2 the end of the allowed list: load allows " und _.", the others ",
        // _ und -.", since only an existing database's name may hold a dash; "load hv-chor" thus
        // ends in "Ziffern und _.".
        const QString invalid = QStringLiteral("Ungültiger Datenbankname „%1“: erlaubt sind 1 bis "
                                               "64 Buchstaben (ohne Umlaute), Ziffern%2");
        const QString servers =
            QStringLiteral("Die Datenbank „%1“ gehört dem Server und ist keine Mitgliederdatenbank.");
        const QString file = QStringLiteral("nie-geschrieben.sql");
        // 65 letters, one more than the 64 the message allows.
        const QString tooLong(65, u'a');
        QTest::newRow("load, a dash") << QStringList{"load", "hv-chor"} << invalid.arg("hv-chor", " und _.");
        QTest::newRow("upgrade, a blank")
            << QStringList{"upgrade", "hv chor"} << invalid.arg("hv chor", ", _ und -.");
        QTest::newRow("upgrade, the server's")
            << QStringList{"upgrade", "MySQL"} << servers.arg("MySQL");
        QTest::newRow("first-account, the server's")
            << QStringList{"first-account", "sys", "hv_x", "LESEN"} << servers.arg("sys");
        QTest::newRow("backup, an umlaut")
            << QStringList{"backup", "hv_chör", file} << invalid.arg("hv_chör", ", _ und -.");
        QTest::newRow("backup, 65 letters")
            << QStringList{"backup", tooLong, file} << invalid.arg(tooLong, ", _ und -.");
        QTest::newRow("restore, the server's")
            << QStringList{"restore", "performance_schema", file}
            << servers.arg("performance_schema");
        // The empty name is refused as invalid, not as one of the server's.
        QTest::newRow("restore-aufraeumen, none")
            << QStringList{"restore-aufraeumen", ""} << invalid.arg("", ", _ und -.");
    }

    void everyCommandChecksTheName()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, said);
        const testdb::ClientRun r = testdb::dbServer(args);
        QVERIFY2(r.exitCode == 2, qPrintable(r.output + r.errors));
        QVERIFY2(r.errors.contains(said), qPrintable(said + "\n" + r.errors));
        // The backup file named in the rows must never be written, since the name is checked
        // first.
        QVERIFY(!QFile::exists(QStringLiteral("nie-geschrieben.sql")));
    }
};

QTEST_MAIN(ServerRightsTest)
#include "tst_server_rights.moc"
