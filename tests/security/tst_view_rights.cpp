#include "TestDb.h"

#include <QtTest>

// The schema's views read with the rights of their reader. A technician
// with the whole member database puts a view of his own in place of person
// that calls his function for every row; the database has members, so the
// function really runs when a reader opens one of the schema's views, and
// it says whose rights it runs with. Were a view of the schema defined with
// SQL SECURITY DEFINER, his function would run as the view's definer (root).
static const QString kDb = QStringLiteral("hv_sicht");
static const QString kTechnik = QStringLiteral("hvw_technik");
static const QString kPw = QStringLiteral("Sicht-2026");

namespace {

const char kPlanted[] = R"(
delimiter //
create function wer_liest() returns int sql security invoker
begin
    declare text varchar(300) default concat('lief als ', current_user());
    signal sqlstate '45000' set message_text = text;
    return 1;
end //
delimiter ;
rename table person to person_echt;
create sql security invoker view person as select * from person_echt where wer_liest() = 1;
)";

} // namespace

class ViewRightsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        testdb::ClientRun run = testdb::dbServer({"load", kDb, "--neu"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        testdb::dropAccounts(kDb, QStringLiteral("hvw\\_%"));
        run = testdb::dbServer({"first-account", kDb, "hvw_leser", "LESEN"}, "Leser-2026\n");
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        testdb::adminExec(kDb, "insert into person (NAME, VORNAME) values ('Muster', 'Anna'), "
                               "('Beispiel', 'Bert')");
        testdb::adminExec(kDb, "create user 'hvw_technik'@'%' identified by 'Sicht-2026'; "
                               "grant all privileges on `hv\\_sicht`.* to 'hvw_technik'@'%'");
        run = testdb::clientAs(kTechnik, kPw, kDb, QString::fromLatin1(kPlanted));
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        // The reader may read the members' rows, as the sync gives every
        // table, and call what the view calls: what the function does, it
        // does with his rights alone.
        testdb::adminExec(kDb, "grant select on hv_sicht.person_echt to 'hvw_leser'@'%'; "
                               "grant execute on function hv_sicht.wer_liest to 'hvw_leser'@'%'");
    }

    void cleanupTestCase() { testdb::dropAccounts(kDb, QStringLiteral("hvw\\_%")); }

    void plantedFunctionRunsAsTheReader_data()
    {
        QTest::addColumn<QString>("view");
        for (const char *view : {"v_person", "v_person_export"})
            QTest::newRow(view) << QString::fromLatin1(view);
    }

    void plantedFunctionRunsAsTheReader()
    {
        QFETCH(QString, view);
        const testdb::ClientRun run =
            testdb::clientAs("hvw_leser", "Leser-2026", kDb, "select * from " + view);
        QVERIFY(run.exitCode != 0);
        QVERIFY2(run.errors.contains("lief als hvw_leser@%"), qPrintable(run.errors));
    }
};

QTEST_MAIN(ViewRightsTest)
#include "tst_view_rights.moc"
