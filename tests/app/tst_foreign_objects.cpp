#include "TestDb.h"

#include <QTemporaryDir>
#include <QtTest>

// A member database copied from another server brings that server's
// routines, views, triggers and events, defined by its root. The upgrade and
// the restore name each one the schema does not make, with its definer, and
// leave none running with more than an ordinary account's rights (the
// restore takes none of them over): an ordinary update afterwards runs
// nothing as root. One of an account of the old server is not made root's
// on the way.
static const QString kDb = QStringLiteral("hv_fremd");

namespace {

const char kForeign[] = R"(
create table spur (wer varchar(300), wo varchar(100)) engine = Aria;
delimiter //
create definer = 'root'@'localhost' trigger tr_fremd after update on person for each row
    insert into spur values (current_user(), 'trigger');
create definer = 'root'@'localhost' procedure fremd_p() sql security definer
    insert into spur values (current_user(), 'prozedur');
create definer = 'root'@'localhost' function fremd_f() returns int sql security definer
begin
    insert into spur values (current_user(), 'funktion');
    return 1;
end //
create definer = 'root'@'localhost' event ev_fremd on schedule every 1 day disable
    do insert into spur values (current_user(), 'ereignis') //
create definer = 'hvf_alt'@'%' event ev_alt on schedule every 1 day enable
    do insert into spur values (current_user(), 'ereignis') //
delimiter ;
create definer = 'root'@'localhost' sql security definer view v_fremd as
    select NAME from person where fremd_f() = 1;
insert into person (NAME) values ('Mitglied');
)";

// What ran with root's rights.
QString ranAsRoot()
{
    return testdb::adminValue(kDb, "select ifnull(group_concat(wo order by wo), '') from spur "
                                   "where wer like 'root@%'");
}

} // namespace

class ForeignObjectsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir files;

    // An ordinary writer's update and calls.
    static void useAsWriter()
    {
        const QString user = testdb::userFor("SCHREIBEN");
        const QString pw = testdb::passwordFor("SCHREIBEN");
        testdb::clientAs(user, pw, kDb, "update person set VORNAME = 'x'");
        testdb::clientAs(user, pw, kDb, "call fremd_p()");
        testdb::clientAs(user, pw, kDb, "select * from v_fremd");
    }

private slots:
    void initTestCase() { QVERIFY(files.isValid()); }

    void defused_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("upgrade") << false;
        QTest::newRow("restore") << true;
    }

    void defused()
    {
        QFETCH(bool, restore);
        testdb::createMemberDb(kDb);
        testdb::adminExec(kDb, QString::fromLatin1(kForeign));
        testdb::adminExec(kDb, "alter event ev_fremd enable");
        // A view of an account of the old server that is still on this one.
        testdb::adminExec(kDb, QStringLiteral("create definer = '%1'@'%' sql security definer "
                                              "view v_alt as select NAME from person")
                                   .arg(testdb::userFor("SCHREIBEN")));
        // Not vacuous: before, the writer's update runs the trigger as root.
        testdb::clientAs(testdb::userFor("SCHREIBEN"), testdb::passwordFor("SCHREIBEN"), kDb,
                         "update person set VORNAME = 'vorher'");
        QCOMPARE(ranAsRoot(), QStringLiteral("trigger"));
        testdb::adminExec(kDb, "delete from spur");

        testdb::ClientRun run;
        if (restore) {
            const QString file = files.filePath("fremd.sql");
            run = testdb::dbServer({"backup", kDb, file});
            QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
            run = testdb::dbServer({"restore", kDb, file, "--ersetzen"});
        } else {
            run = testdb::dbServer({"upgrade", kDb});
        }
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        if (restore) {
            // The restore takes none of them over from the file.
            for (const char *line : {"Prozedur fremd_p (von root@localhost)",
                                     "Funktion fremd_f (von root@localhost)",
                                     "Sicht v_fremd (von root@localhost)",
                                     "Trigger tr_fremd (von root@localhost)",
                                     "Ereignis ev_fremd (von root@localhost)"})
                QVERIFY2(run.output.contains(
                             QStringLiteral("Nicht übernommen aus der Sicherung (macht das Schema "
                                            "nicht): ") +
                             QString::fromUtf8(line)),
                         qPrintable(run.output));
            QCOMPARE(testdb::adminValue(kDb, "select (select count(*) from "
                                             "information_schema.ROUTINES where ROUTINE_SCHEMA = "
                                             "'hv_fremd' and ROUTINE_NAME like 'fremd%') + (select "
                                             "count(*) from information_schema.EVENTS where "
                                             "EVENT_SCHEMA = 'hv_fremd')"),
                     QStringLiteral("0"));
        } else {
            for (const char *line :
                 {"Prozedur fremd_p (von root@localhost) macht das Schema nicht; sie läuft jetzt "
                  "mit den Rechten ihres Aufrufers.",
                  "Funktion fremd_f (von root@localhost) macht das Schema nicht",
                  "Sicht v_fremd (von root@localhost) macht das Schema nicht",
                  "Trigger tr_fremd auf person (von root@localhost) macht das Schema nicht; er "
                  "liefe mit Rechten über die Datenbank hinaus und ist entfernt. Seine Anweisung "
                  "war: CREATE TRIGGER",
                  "Ereignis ev_fremd (von root@localhost) macht das Schema nicht; es liefe mit "
                  "Rechten über die Datenbank hinaus und ist abgeschaltet."})
                QVERIFY2(run.output.contains(QString::fromUtf8(line)), qPrintable(run.output));
            QCOMPARE(testdb::adminValue(kDb, "select group_concat(SECURITY_TYPE) from "
                                             "information_schema.ROUTINES where ROUTINE_SCHEMA = "
                                             "'hv_fremd' and ROUTINE_NAME like 'fremd%'"),
                     QStringLiteral("INVOKER,INVOKER"));
            QCOMPARE(testdb::adminValue(kDb, "select group_concat(distinct STATUS) from "
                                             "information_schema.EVENTS "
                                             "where EVENT_SCHEMA = 'hv_fremd'"),
                     QStringLiteral("DISABLED"));
        }
        QCOMPARE(testdb::adminValue(kDb,
                                    "select (select count(*) from information_schema.EVENTS "
                                    "where EVENT_SCHEMA = 'hv_fremd' and EVENT_NAME = 'ev_alt' "
                                    "and DEFINER like 'root@%') + "
                                    "(select count(*) from information_schema.VIEWS "
                                    "where TABLE_SCHEMA = 'hv_fremd' and TABLE_NAME = 'v_alt' "
                                    "and DEFINER like 'root@%')"),
                 QStringLiteral("0"));
        // A restored database is no demo database: the writer gets his
        // right there again.
        if (restore) {
            const testdb::ClientRun up = testdb::dbServer({"upgrade", kDb, "demo"});
            QVERIFY2(up.exitCode == 0, qPrintable(up.output + up.errors));
        }
        useAsWriter();
        QCOMPARE(ranAsRoot(), QString());
        // The schema's own objects are no news.
        QVERIFY2(!run.output.contains("v_person"), qPrintable(run.output));
        QVERIFY2(!run.output.contains("konto_anlegen"), qPrintable(run.output));
    }
};

QTEST_MAIN(ForeignObjectsTest)
#include "tst_foreign_objects.moc"
