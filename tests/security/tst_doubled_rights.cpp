#include "DialogRecorder.h"
#include "TestDb.h"
#include "data/Db_zugriff.h"
#include "data/Main_dm.h"

#include <QtTest>

// An older member database may hold two rows of rolle for one name (its
// table had no key). The program takes the first row its query delivers;
// after the upgrade and every sync the server gives each account that right
// and no other. Accounts begin with "hvd" and are dropped before and after.
static const QString kDb = QStringLiteral("hv_doppelt");
static const QString kPw = QStringLiteral("Doppelt-2026");

namespace {

void makeAccount(const QString &name, const QString &right)
{
    testdb::makeClubAccount(kDb, name, kPw, right);
}

bool writes(const QString &name)
{
    return testdb::writesMembers(kDb, name, kPw);
}

} // namespace

class DoubledRightsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<DialogRecorder> boxes;
    std::unique_ptr<Tdm_main> dm;
    Tdb_zugriff db;

    // Every account of the database: its right on the server is the one the
    // program reads for its name.
    void serverFollowsTheProgram()
    {
        const QStringList names = testdb::adminColumn(kDb, "select konto from v_konto");
        QVERIFY(names.size() >= 4);
        for (const QString &name : names)
            QCOMPARE(name + '=' + testdb::adminValue(kDb, "select konto_recht_ist(?, '%')", {name}),
                     name + '=' + db.get_rolle(name));
    }

private slots:
    void initTestCase()
    {
        testdb::createMemberDb(kDb);
        testdb::dropAccounts(kDb, QStringLiteral("hvd%"));
        makeAccount("hvd_chef", "ERWEITERT");
        makeAccount("hvd_runter", "SCHREIBEN");
        makeAccount("hvd_rauf", "LESEN");
        makeAccount("hvd_gleich", "SCHREIBEN");
        // The table as an older version had it: no key, so a second row per
        // name; the rows already there are delivered first.
        testdb::adminExec(kDb, "alter table rolle drop primary key; "
                               "drop trigger tr_rolle_name_in; drop trigger tr_rolle_name_up; "
                               "update rolle set recht = 'LESEN' where name = 'HVD_RUNTER'; "
                               "update rolle set recht = 'ERWEITERT' where name = 'HVD_RAUF'; "
                               "insert into rolle values ('HVD_RUNTER', 'SCHREIBEN'), "
                               "('HVD_RAUF', 'LESEN'), ('HVD_GLEICH', 'LESEN')");
    }

    void cleanupTestCase() { testdb::dropAccounts(kDb, QStringLiteral("hvd%")); }

    void init()
    {
        boxes = std::make_unique<DialogRecorder>();
        dm = std::make_unique<Tdm_main>();
        dm_main = dm.get();
        QCOMPARE(db.login("hvd_chef", kPw, QString(), kDb, testdb::serverText()), 0);
    }

    void cleanup()
    {
        dm.reset();
        boxes.reset();
    }

    // The upgrade names the doubled names with the right that counts, and
    // gives every account that right.
    void upgradeListsAndFinishes()
    {
        const testdb::ClientRun r = testdb::dbServer({"upgrade", kDb});
        QVERIFY2(r.exitCode == 0, qPrintable(r.output + r.errors));
        for (const char *line :
             {"Für \"HVD_RUNTER\" stehen 2 Zeilen in rolle; Harvelon und der Server nehmen die "
              "erste (LESEN). Bitte die übrigen löschen.",
              "Für \"HVD_RAUF\" stehen 2 Zeilen in rolle; Harvelon und der Server nehmen die erste "
              "(ERWEITERT). Bitte die übrigen löschen.",
              "Für \"HVD_GLEICH\" stehen 2 Zeilen in rolle; Harvelon und der Server nehmen die "
              "erste (SCHREIBEN). Bitte die übrigen löschen."})
            QVERIFY2(r.output.contains(QString::fromUtf8(line)), qPrintable(r.output));
        QVERIFY2(!r.output.contains("Subquery"), qPrintable(r.output));
        QCOMPARE(testdb::adminValue(kDb, "select recht from rolle where name = 'ver_db'"),
                 QStringLiteral("1.8.5.0"));
        serverFollowsTheProgram();
        QVERIFY(!writes("hvd_runter"));
        QVERIFY(writes("hvd_rauf"));
        QVERIFY(writes("hvd_gleich"));
    }

    // The rights editor's sync, after the first rows changed again: no
    // failure, every account follows, the lowered one can no longer write.
    void syncFollowsTheFirstRow()
    {
        testdb::adminExec(kDb, "update rolle set recht = 'LESEN' where name = 'HVD_GLEICH' "
                               "and recht = 'SCHREIBEN'");
        QCOMPARE(db.sync_rollen(), 0);
        QVERIFY2(boxes->messages.isEmpty(), qPrintable(boxes->texts().join('|')));
        serverFollowsTheProgram();
        QVERIFY(!writes("hvd_gleich"));
        QVERIFY(!writes("hvd_runter"));
        QVERIFY(writes("hvd_rauf"));
    }
};

QTEST_MAIN(DoubledRightsTest)
#include "tst_doubled_rights.moc"
