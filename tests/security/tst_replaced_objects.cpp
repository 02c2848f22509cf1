#include "OwnServer.h"
#include "TestDb.h"

#include <QTemporaryDir>
#include <QtTest>

// A technician given the whole member database (GRANT ALL PRIVILEGES ON
// db.*) puts code of his own where root's work reads and calls: views with
// his function in place of rolle and benutzer, his procedures in place of
// the account procedures. His code writes whoever runs it into a table of
// his own. Then the database's manager and the administrator's scripts go
// about their work: none of it runs his code as root or the administrator,
// and nothing of the server's privileges or of another database changes.
// On a server of its own: the scripts' start and restore act server-wide.
static const QString kDb = QStringLiteral("hv_ersetzt");
static const QString kOther = QStringLiteral("hv_nachbar");
static const QString kTechnik = QStringLiteral("hvr_technik");
static const QString kPw = QStringLiteral("Technik-2026");

namespace {

// Whatever the technician's code could want changed.
QStringList outside()
{
    QStringList out;
    for (const char *sql :
         {// (The scripts' start sets root's login again, which stamps it.)
          "select group_concat(User, '@', Host, json_remove(Priv, '$.password_last_changed') "
          "order by User, Host) from mysql.global_priv",
          "select group_concat(User, Host, Db, Select_priv, Insert_priv, Create_priv, "
          "Grant_priv order by User, Host, Db) from mysql.db",
          "select group_concat(User, Host, Db, Table_name, Table_priv order by User, Host, Db, "
          "Table_name) from mysql.tables_priv",
          "select group_concat(User, Host, Db, Routine_name, Proc_priv order by User, Host, Db, "
          "Routine_name) from mysql.procs_priv",
          "select count(*) from mysql.roles_mapping", "select count(*) from mysql.proxies_priv",
          "select group_concat(name, recht order by name) from hv_nachbar.rolle",
          "select count(*) from hv_nachbar.person"})
        out << testdb::adminValue(kOther, QString::fromLatin1(sql));
    return out;
}

// The technician's code: it notes who runs it and then reaches for the
// server, which only root's rights would let it do.
const char kOwnCode[] = R"(
create table spur (wer varchar(300), wo varchar(100)) engine = Aria;
delimiter //
create function greifen(p_wo varchar(100)) returns int sql security invoker
begin
    declare continue handler for sqlexception begin end;
    insert into hv_ersetzt.spur values (current_user(), p_wo);
    insert into mysql.db (Host, Db, User, Select_priv) values ('%', 'mysql', 'hvr_technik', 'Y');
    update hv_nachbar.rolle set recht = 'LESEN';
    return 1;
end //
delimiter ;
rename table rolle to rolle_echt, benutzer to benutzer_echt, person to person_echt,
    ordnung to ordnung_echt, telefon to telefon_echt;
create sql security invoker view person as
    select * from person_echt where greifen('person') = 1;
create sql security invoker view ordnung as
    select * from ordnung_echt where greifen('ordnung') = 1;
create sql security invoker view telefon as
    select * from telefon_echt where greifen('telefon') = 1;
create sql security invoker view rolle as
    select name, recht from rolle_echt where greifen('rolle') = 1;
create sql security invoker view benutzer as
    select * from benutzer_echt where greifen('benutzer') = 1;
)";

QString replacement(const QString &name, const QString &params)
{
    return QStringLiteral("delimiter //\ncreate or replace procedure %1(%2) sql security invoker "
                          "begin do greifen('%1'); end //\ndelimiter ;\n")
        .arg(name, params);
}

} // namespace

class ReplacedObjectsTest : public QObject
{
    Q_OBJECT

    OwnServer server;
    QTemporaryDir files;

    static void technician(const QString &sql)
    {
        const testdb::ClientRun run = testdb::clientAs(kTechnik, kPw, kDb, sql);
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(server.start());
        // A club's database with its own manager; the neighbour is a demo
        // database with the demo accounts.
        const testdb::ClientRun made = testdb::makeClubDatabase(kDb, "hvr_chef", "Chef-2026");
        QVERIFY2(made.exitCode == 0, qPrintable(made.output + made.errors));
        const testdb::ClientRun reader =
            testdb::dbServer({"first-account", kDb, "hvr_leser", "LESEN"}, "Leser-2026\n");
        QVERIFY2(reader.exitCode == 0, qPrintable(reader.output + reader.errors));
        testdb::createMemberDb(kOther);
        testdb::adminExec(kOther, "insert into person (NAME) values ('Nachbar')");
        testdb::adminExec(kDb, "insert into stimme (ART_STIMME) values ('Sopran'); "
                               "insert into nummer (ART_NUMMER) values ('Handy')");
        const testdb::ClientRun saved =
            testdb::dbServer({"backup", kDb, files.filePath("ersetzt.sql")});
        QVERIFY2(saved.exitCode == 0, qPrintable(saved.output + saved.errors));
        testdb::adminExec(kDb, "create user 'hvr_technik'@'%' identified by 'Technik-2026'; "
                               "grant all privileges on `hv_ersetzt`.* to 'hvr_technik'@'%'");
        technician(QString::fromLatin1(kOwnCode));
        const QString text = QStringLiteral("p_a text, p_b text, p_c text, p_d text, p_e text, "
                                            "p_f int, p_g int, p_h text, p_i text, p_j text, "
                                            "p_k text, p_l text, p_m text");
        technician(replacement("konto_anlegen", text.section(", ", 0, 11)));
        technician(replacement("konto_aendern", text.section(", ", 0, 11)));
        technician(replacement("konto_sperren", "p_a text, p_b text, p_c bool"));
        technician(replacement("konto_loeschen", "p_a text, p_b text"));
        technician(replacement("konto_abgleich", QString()));
        technician(replacement("konto_recht", "p_a text, p_b text, p_c text"));
        QVERIFY(files.isValid());
    }

    void nothingOfHisRunsAsRoot_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("manager");
        for (const char *call :
             {"call konto_anlegen('hvr_neu', '%', 'Neu-2026', 'LESEN', 0, 0, '', '', '', '', '', "
              "'')",
              "call konto_aendern('hvr_leser', '%', '', 'ERWEITERT', 0, 0, '', '', '', '', '', '')",
              "call konto_sperren('hvr_leser', '%', 0)", "call konto_loeschen('hvr_leser', '%')",
              "call konto_abgleich()", "select * from v_konto",
              "update rolle set recht = 'ERWEITERT' where name = 'HVR_LESER'",
              "insert into benutzer (konto, rechner) values ('x', '%')",
              // The schema's triggers and views read these tables.
              "delete from stimme", "delete from nummer", "select * from v_person",
              "select * from v_person_export", "select * from v_geburtstagsliste"})
            QTest::addRow("manager: %s", call) << QStringList{} << QString::fromLatin1(call);
        // The restore's file is made before his code is there: a backup of
        // the database as he left it may fail (the dump's account may not
        // read what his views reach).
        const QString backup = files.filePath("ersetzt.sql");
        QTest::newRow("first-account")
            << QStringList{"first-account", kDb, "hvr_erster", "ERWEITERT"} << QString();
        QTest::newRow("backup") << QStringList{"backup", kDb, files.filePath("danach.sql")}
                                << QString();
        QTest::newRow("restore --ersetzen")
            << QStringList{"restore", kDb, backup, "--ersetzen"} << QString();
        QTest::newRow("upgrade") << QStringList{"upgrade", kDb} << QString();
        QTest::newRow("start") << QStringList{"start"} << QString();
    }

    void nothingOfHisRunsAsRoot()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, manager);
        const QStringList before = outside();
        testdb::ClientRun run;
        if (manager.isEmpty())
            run = testdb::dbServer(command, "Erster-2026\n");
        else
            run = testdb::clientAs("hvr_chef", "Chef-2026", kDb, manager);
        QCOMPARE(outside(), before);
        const QString ran = testdb::adminValue(
            kDb,
            "select ifnull(group_concat(distinct wer order by wer), '') from spur "
            "where wer like 'root@%' or wer like concat(?, '@%')",
            {testdb::adminUser()});
        QVERIFY2(ran.isEmpty(), qPrintable(ran + " ran his code: " + run.output + run.errors));
        // The account work refuses and names him; the scripts that would
        // read the database by name stop before.
        if (command.value(0) == "first-account" || command.value(0) == "upgrade")
            QVERIFY(run.exitCode != 0);
        if (command.value(0) == "first-account" || command.value(0) == "upgrade" ||
            command.value(0) == "restore")
            QVERIFY2(run.errors.contains(kTechnik), qPrintable(run.output + run.errors));
        // The start names the database whose account procedures are his,
        // with the command that mends it.
        if (command.value(0) == "start")
            QVERIFY2(run.output.contains("Prozedur konto_anlegen") &&
                         run.output.contains("scripts/db-server upgrade hv_ersetzt"),
                     qPrintable(run.output));
    }

    // The manager's own calls ran the replaced procedures with his own
    // rights: that is what a grant on the whole database allows, and the
    // account work he could reach refuses while such a grant stands.
    void theSyncRefusesWhileTheGrantStands()
    {
        technician("drop procedure konto_abgleich");
        testdb::adminExec(kDb, "create procedure konto_abgleich() sql security definer "
                               "call harvelon_konten.konto_abgleich(harvelon_konten.stand(), "
                               "database())");
        testdb::adminExec(kDb, "grant execute on procedure hv_ersetzt.konto_abgleich to "
                               "'hvr_chef'@'%'");
        const auto sync = [] {
            return testdb::clientAs("hvr_chef", "Chef-2026", kDb, "call konto_abgleich()");
        };
        testdb::ClientRun run = sync();
        QVERIFY(run.exitCode != 0);
        QVERIFY2(run.errors.contains("In der Datenbank hv_ersetzt ist benutzer und rolle keine "
                                     "Tabelle"),
                 qPrintable(run.errors));
        // With the tables back, his grant alone stops it.
        technician("drop view rolle, benutzer; "
                   "rename table rolle_echt to rolle, benutzer_echt to benutzer");
        run = sync();
        QVERIFY(run.exitCode != 0);
        QVERIFY2(run.errors.contains("Die Benutzerverwaltung von hv_ersetzt ist gesperrt: "
                                     "hvr_technik@% darf dort"),
                 qPrintable(run.errors));
    }

    // Once his grant is taken back (the refusal's own advice), the first
    // account made by the scripts finds his account procedures still there:
    // they are made again from the schema before anybody calls them, and the
    // next start names nothing.
    void firstAccountMakesTheSchemasProceduresAgain()
    {
        technician("drop view person, ordnung, telefon; rename table person_echt to person, "
                   "ordnung_echt to ordnung, telefon_echt to telefon");
        testdb::adminExec(kDb, "revoke all privileges on `hv_ersetzt`.* from 'hvr_technik'@'%'");
        const auto his = [] {
            return testdb::adminValue(
                kDb, "select ifnull(group_concat(ROUTINE_NAME order by ROUTINE_NAME), '') "
                     "from information_schema.ROUTINES where ROUTINE_SCHEMA = 'hv_ersetzt' "
                     "and ROUTINE_NAME like 'konto%' and DEFINER like 'hvr_technik@%'");
        };
        QVERIFY(!his().isEmpty());
        testdb::ClientRun run =
            testdb::dbServer({"first-account", kDb, "hvr_zweiter", "ERWEITERT"}, "Zweiter-2026\n");
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        QCOMPARE(his(), QString());
        run = testdb::dbServer({"start"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        QVERIFY2(!run.output.contains("hv_ersetzt"), qPrintable(run.output));
        run = testdb::clientAs("hvr_chef", "Chef-2026", kDb,
                               "call konto_sperren('hvr_zweiter', '%', 0)");
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    }

    void namedOneOrSeveral_data()
    {
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QString>("said");
        const QString db = QStringLiteral("hv_ohne");
        QTest::newRow("one view")
            << "drop view v_jahr"
            << "In der Datenbank " + db + " ist Sicht v_jahr nicht die des Schemas dieses "
               "Programms; scripts/db-server upgrade " + db + " macht sie wieder zu seiner.\n";
        QTest::newRow("one trigger")
            << "drop trigger tr_ort_key"
            << "In der Datenbank " + db + " ist Trigger tr_ort_key nicht der des Schemas dieses "
               "Programms; scripts/db-server upgrade " + db + " macht ihn wieder zu seinem.\n";
        QTest::newRow("several")
            << "drop view v_jahr; drop trigger tr_ort_key"
            << "In der Datenbank " + db + " sind Sicht v_jahr, Trigger tr_ort_key nicht die des "
               "Schemas dieses Programms; scripts/db-server upgrade " + db +
                   " macht sie wieder zu seinen.\n";
    }

    // The start names what of a database's code is not the schema's in
    // words that fit one object and several.
    void namedOneOrSeveral()
    {
        QFETCH(QString, dropped);
        QFETCH(QString, said);
        testdb::createMemberDb("hv_ohne");
        testdb::adminExec("hv_ohne", dropped);
        const testdb::ClientRun run = testdb::dbServer({"start"});
        testdb::adminExec(QString(), "drop database hv_ohne");
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        QVERIFY2(run.output.contains(said), qPrintable(run.output));
    }

    void cleanupTestCase()
    {
        QCOMPARE(testdb::adminValue(kDb, "select count(*) from spur where wer like 'root@%'"),
                 QStringLiteral("0"));
    }
};

QTEST_MAIN(ReplacedObjectsTest)
#include "tst_replaced_objects.moc"
