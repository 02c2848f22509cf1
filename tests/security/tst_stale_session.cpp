#include "ClientSession.h"
#include "OwnServer.h"
#include "PausedRestore.h"
#include "TestDb.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <csignal>

// A technician held the whole member database (GRANT ALL PRIVILEGES ON
// db.*), and the administrator took it back with REVOKE. A session he opened
// before keeps the database's rights (the server keeps them until the
// session changes database): from it he keeps swapping rolle with a view
// over his function. Root's work on the database ends that session before it
// reads anything there, and what root's routines read and write there by
// name fails on a view, so his function never runs as root. On a server of
// its own: the scripts act server-wide.
static const QString kDb = QStringLiteral("hv_sitzung");
static const QString kDummy = QStringLiteral("hv_sitzung_attrappe");
static const QString kTechnik = QStringLiteral("hvs_technik");
static const QString kPw = QStringLiteral("Technik-2026");

namespace {

// His function notes who runs it and reaches for the server; his view puts
// it under the name rolle, back and forth, from the session he kept.
const char kRace[] = R"(
delimiter //
create function greifen() returns varchar(30) sql security invoker
begin
    declare continue handler for sqlexception begin end;
    insert into hv_sitzung.spur values (current_user());
    insert into mysql.db (Host, Db, User, Select_priv) values ('%', '%', 'hvs_technik', 'Y');
    return 'ERWEITERT';
end //
delimiter ;
rename table rolle to rolle_echt;
create sql security invoker view rolle_v as select name, greifen() as recht from rolle_echt;
rename table rolle_echt to rolle;
select 'gepflanzt';
delimiter //
begin not atomic
    for i in 1 .. 1000000 do
        rename table rolle to rolle_echt, rolle_v to rolle;
        rename table rolle to rolle_v, rolle_echt to rolle;
    end for;
end //
delimiter ;
)";

// What of his ran as root or as anyone but him.
QString ranAsOthers()
{
    return testdb::adminValue(kDb, "select ifnull(group_concat(wer), '') from spur where wer "
                                   "not like 'hvs\\_technik@%'");
}

QString hisServerRows()
{
    return testdb::adminValue(QString(), "select count(*) from mysql.db where User = ?",
                              {kTechnik});
}

void endHisSessions()
{
    for (const QString &id : testdb::adminColumn(
             QString(), "select ID from information_schema.PROCESSLIST where USER = 'hvs_technik'"))
        testdb::adminExec(QString(), "kill connection " + id);
}

// rolle the table again, his objects gone.
void tidy()
{
    if (testdb::adminValue(QString(), "select TABLE_TYPE from information_schema.TABLES where "
                                      "TABLE_SCHEMA = ? and TABLE_NAME = 'rolle'",
                           {kDb}) == "VIEW")
        testdb::adminExec(kDb, "drop view rolle; rename table rolle_echt to rolle");
    testdb::adminExec(kDb, "drop view if exists rolle_v; drop function if exists greifen; "
                           "delete from spur; delete from mysql.db where User = 'hvs_technik'; "
                           "flush privileges");
}

} // namespace

class StaleSessionTest : public QObject
{
    Q_OBJECT

    OwnServer server;
    QTemporaryDir files;
    QString backup;
    std::unique_ptr<ClientSession> race;

    // His session, opened while he held the database, then the REVOKE; once
    // his code is in place he swaps rolle in a loop. True once it swaps.
    bool racing()
    {
        testdb::adminExec(QString(), "grant all privileges on `hv_sitzung`.* to "
                                     "'hvs_technik'@'%'");
        race = std::make_unique<ClientSession>(kTechnik, kPw, kDb);
        race->send("select 'bereit';\n");
        if (!race->saw("bereit"))
            return false;
        testdb::adminExec(QString(), "revoke all privileges on `hv_sitzung`.* from "
                                     "'hvs_technik'@'%'; flush privileges");
        race->send(kRace);
        return race->saw("gepflanzt");
    }

    // His loop ended; what it printed to its errors.
    QString raceEnded()
    {
        endHisSessions();
        const QString errors = race->end();
        race.reset();
        return errors;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(files.isValid());
        QVERIFY(server.start());
        // A club's database with its own manager.
        const testdb::ClientRun made = testdb::makeClubDatabase(kDb, "hvs_chef", "Chef-2026");
        QVERIFY2(made.exitCode == 0, qPrintable(made.output + made.errors));
        testdb::makeClubAccount(kDb, "hvs_schreiber", "Schreiber-2026", "SCHREIBEN");
        testdb::adminExec(kDb, "create table spur (wer varchar(300)) engine = Aria; "
                               "create user 'hvs_technik'@'%' identified by 'Technik-2026'");
        backup = files.filePath("sicherung.sql");
        const testdb::ClientRun run = testdb::dbServer({"backup", kDb, backup});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
    }

    void init() { tidy(); }

    void rootsWorkEndsHisSession_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("upgrade") << QStringList{"upgrade", kDb} << QByteArray();
        QTest::newRow("first-account")
            << QStringList{"first-account", kDb, "hvs_neu", "LESEN"} << QByteArray("Neu-2026\n");
        QTest::newRow("restore") << QStringList{"restore", kDb, backup, "--ersetzen"}
                                 << QByteArray();
    }

    // The administrator's commands end his session before they read the
    // database, say so, and none of them runs his function.
    void rootsWorkEndsHisSession()
    {
        QFETCH(QStringList, command);
        QFETCH(QByteArray, input);
        QVERIFY(racing());
        const testdb::ClientRun run = testdb::dbServer(command, input);
        const QString said = run.output + run.errors;
        // Refused where his view stood as rolle at that moment; else done.
        QVERIFY2(run.exitCode == 0 || run.exitCode == 5, qPrintable(said));
        // Gone before anything here ends it.
        QCOMPARE(testdb::adminValue(QString(), "select count(*) from information_schema.PROCESSLIST "
                                               "where USER = ?",
                                    {kTechnik}),
                 QStringLiteral("0"));
        raceEnded();
        QVERIFY2(said.contains(QRegularExpression("Die Sitzung \\d+ von hvs_technik@[^ ]+ in "
                                                  "hv_sitzung ist beendet")),
                 qPrintable(said));
        QCOMPARE(ranAsOthers(), QString());
        QCOMPARE(hisServerRows(), QStringLiteral("0"));
        testdb::dropAccounts(QString(), "hvs\\_neu");
    }

    // The club's manager syncs the accounts while he swaps: the sync, which
    // runs with root's rights, reads rolle only as a table.
    void syncWhileHeSwaps()
    {
        QVERIFY(racing());
        QString calls;
        for (int i = 0; i < 40; ++i)
            calls += "call konto_abgleich();\n";
        const testdb::ClientRun run =
            testdb::clientAs("hvs_chef", "Chef-2026", kDb, calls, {"--force"});
        QVERIFY2(!run.errors.contains("ERROR 2013"), qPrintable(run.errors));
        raceEnded();
        QCOMPARE(ranAsOthers(), QString());
        QCOMPARE(hisServerRows(), QStringLiteral("0"));
    }

    void noWritesWhileCodeIsGone_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::newRow("the run goes on") << false;
        QTest::newRow("killed there, then the mend") << true;
    }

    // From before restore takes the database's code away until the schema's
    // is made again, no trigger guards the rows: the version row says so
    // (the program then lets nobody in) and the club's accounts write
    // nothing, also after a kill until the next command; then each has its
    // whole right again.
    void noWritesWhileCodeIsGone()
    {
        QFETCH(bool, killed);
        const auto version = [] {
            return testdb::adminValue(kDb, "select recht from rolle where name = 'ver_db'");
        };
        const auto writes = [] {
            return testdb::writesMembers(kDb, "hvs_schreiber", "Schreiber-2026");
        };
        const auto triggers = [] {
            return testdb::adminValue(QString(), "select count(*) from information_schema.TRIGGERS "
                                                 "where TRIGGER_SCHEMA = ?",
                                      {kDb});
        };
        const QString current = version();
        QVERIFY(writes());
        PausedRestore paused(files.filePath("halt"));
        QVERIFY(paused.waitingAt("vor-umbenennen", {"restore", kDb, backup, "--ersetzen"}));
        QCOMPARE(triggers(), QStringLiteral("0"));
        QCOMPARE(version(), "restore " + current);
        QVERIFY(!writes());
        testdb::ClientRun run;
        if (killed) {
            ::kill(pid_t(paused.pid()), SIGKILL);
            QCOMPARE(paused.ended().exitCode, -1);
            paused.goOn();
            QVERIFY(!writes());
            run = testdb::dbServer({"restore-aufraeumen", kDb});
        } else {
            run = paused.finish();
        }
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        QCOMPARE(version(), current);
        QVERIFY(triggers().toInt() > 0);
        QVERIFY(writes());
    }

    void rootReadsOnlyTables_data()
    {
        QTest::addColumn<QString>("call");
        QTest::newRow("the right of a name")
            << "call harvelon_konten.recht_von('hv_sitzung_attrappe', 'hvs_x', @r)";
        QTest::newRow("an account's rows")
            << "call harvelon_konten.zeile('hv_sitzung_attrappe', 'hvs_x', '%', @s)";
        QTest::newRow("an account's rows back")
            << "call harvelon_konten.zeile_zurueck('hv_sitzung_attrappe', 'hvs_x', '%', "
               "'{\"zeile\": true, \"hatte_recht\": false}')";
        QTest::newRow("a name's right set")
            << "call harvelon_konten.zeile_recht('hv_sitzung_attrappe', 'HVS_X', 'LESEN')";
        QTest::newRow("a name's right added")
            << "call harvelon_konten.zeile_recht('hv_sitzung_attrappe', 'HVS_Y', 'LESEN')";
        QTest::newRow("an account's rows written")
            << "call harvelon_konten.zeilen('hv_sitzung_attrappe', 'hvs_x', '%', 'LESEN', 0, 0, "
               "'', '', '', '', '', '')";
    }

    // Each statement of root's routines on a member database's rolle and
    // benutzer fails where they are views, before the view's code runs.
    void rootReadsOnlyTables()
    {
        QFETCH(QString, call);
        testdb::createDb(kDummy, R"(
create table rolle_echt (name varchar(200) primary key, recht varchar(30));
insert into rolle_echt values ('HVS_X', 'LESEN');
create table benutzer_echt (konto varchar(200), rechner varchar(300), uid int, gid int,
    system_name text, gruppe text, beschrieb text, vorname text, mittelname text,
    nachname text, primary key (konto, rechner));
insert into benutzer_echt (konto, rechner) values ('hvs_x', '%');
create table spur (wer varchar(300)) engine = Aria;
delimiter //
create function greifen() returns int sql security invoker
begin
    insert into spur values (current_user());
    return 1;
end //
delimiter ;
create sql security invoker view rolle as
    select * from rolle_echt where greifen() = 1 with check option;
create sql security invoker view benutzer as
    select * from benutzer_echt where greifen() = 1 with check option;
)");
        QSqlQuery q(testdb::adminConnection(kDummy));
        QVERIFY2(!q.exec(call), "the routine went through a view");
        QVERIFY2(q.lastError().text().contains("hv_tabelle"), qPrintable(q.lastError().text()));
        QCOMPARE(testdb::adminValue(kDummy, "select count(*) from spur"), QStringLiteral("0"));
        testdb::adminExec(QString(), "drop database hv_sitzung_attrappe");
    }

    // load --neu drops a club's database and makes it anew: his session in it,
    // kept past the REVOKE, would keep its rights on the new one. It ends
    // before the drop.
    void loadAnewEndsHisSession()
    {
        const QString db = QStringLiteral("hv_sitzung_neu");
        testdb::ClientRun run = testdb::dbServer({"load", db});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        testdb::adminExec(QString(), "grant all privileges on `hv_sitzung_neu`.* to "
                                     "'hvs_technik'@'%'");
        QProcess his;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("MYSQL_PWD", kPw);
        his.setProcessEnvironment(e);
        his.start("mariadb", {"--no-defaults", "--host=" + testdb::env("HARVELON_DB_HOST"),
                              "--port=" + testdb::env("HARVELON_DB_PORT"), "--user=" + kTechnik,
                              "--batch", "-N", "--unbuffered", "--skip-reconnect", db});
        his.write("select 'bereit';\n");
        QByteArray out;
        for (int i = 0; i < 1200 && !out.contains("bereit"); ++i) {
            his.waitForReadyRead(100);
            out += his.readAllStandardOutput();
        }
        QVERIFY(out.contains("bereit"));
        testdb::adminExec(QString(), "revoke all privileges on `hv_sitzung_neu`.* from "
                                     "'hvs_technik'@'%'; flush privileges");

        run = testdb::dbServer({"load", db, "--neu"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        QVERIFY2((run.output + run.errors)
                     .contains(QRegularExpression("Die Sitzung \\d+ von hvs_technik@[^ ]+ in "
                                                  "hv_sitzung_neu ist beendet")),
                 qPrintable(run.output + run.errors));
        // What he sends now reaches no server.
        his.write("create table gebaut (a int);\nselect 'gebaut';\n");
        his.closeWriteChannel();
        QVERIFY(his.waitForFinished(120000));
        QVERIFY2(!his.readAllStandardOutput().contains("gebaut"), "his session outlived the drop");
        QCOMPARE(testdb::adminValue(QString(), "select count(*) from information_schema.TABLES "
                                               "where TABLE_SCHEMA = 'hv_sitzung_neu' and "
                                               "TABLE_NAME = 'gebaut'"),
                 QStringLiteral("0"));
        testdb::adminExec(QString(), "drop database hv_sitzung_neu");
    }

    void cleanupTestCase()
    {
        if (race)
            raceEnded();
    }
};

QTEST_MAIN(StaleSessionTest)
#include "tst_stale_session.moc"
