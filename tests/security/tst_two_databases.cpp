#include "DialogRecorder.h"
#include "Grids.h"
#include "MemberDbFixture.h"
#include "TestDb.h"
#include "data/Db_zugriff.h"
#include "data/Main_dm.h"
#include "kit/ui/DbNavigator.h"
#include "kit/ui/StringGrid.h"
#include "security/Frm_recht.h"
#include "security/User_dlg.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <atomic>

// Two associations' member databases on one server, each with its own three
// accounts. An account of A reaches nothing of B, and A's managing account,
// through the program or with the raw client, changes no account but A's:
// not B's, not the server's administrator, not root. Accounts begin with
// "hvz" and are dropped before and after the tests.
static const QString kA = QStringLiteral("hv_verein_a");
static const QString kB = QStringLiteral("hv_verein_b");
static const QString kPw = QStringLiteral("Chor-2026");

namespace {

const char *const kRights[] = {"LESEN", "SCHREIBEN", "ERWEITERT"};

// hvza_lesen, hvzb_erweitert, ...
QString account(const QString &db, const QString &right)
{
    return QStringLiteral("hvz") + db.right(1) + QLatin1Char('_') + right.toLower();
}

QString rightIn(const QString &db, const QString &name, const QString &host = QStringLiteral("%"))
{
    return testdb::adminValue(kA, QStringLiteral("select %1.konto_recht_ist(?, ?)").arg(db),
                              {name, host});
}

// What A's accounts must leave alone: B's accounts, the administrator, root
// and the demo accounts with everything they hold on the two databases, the
// role mappings, and B's rights and descriptive rows. (Other test programs
// make accounts and databases of their own meanwhile.)
QString outsideA()
{
    QSqlQuery(testdb::adminConnection(kA)).exec("set session group_concat_max_len = 100000000");
    const QString others = "'" + testdb::adminUser() + "', '" + testdb::userFor("LESEN") + "', '" +
                           testdb::userFor("SCHREIBEN") + "', '" + testdb::userFor("ERWEITERT") +
                           "'";
    const QStringList parts{
        "select group_concat(User, Host, Priv order by User, Host) from mysql.global_priv"
        " where User like 'hvzb%' or User in ('root', 'PUBLIC', " +
            others + ")",
        "select group_concat(User, Host, Db, Table_name, Table_priv order by User, Host, Db,"
        " Table_name) from mysql.tables_priv where User not like 'hvza%'"
        " and Db in ('hv_verein_a', 'hv_verein_b')",
        "select group_concat(User, Host, Db, Routine_name, Proc_priv order by User, Host, Db,"
        " Routine_name) from mysql.procs_priv where User not like 'hvza%'"
        " and Db in ('hv_verein_a', 'hv_verein_b')",
        "select group_concat(User, Host, Db order by User, Host, Db) from mysql.db"
        " where Db like 'hv%verein%' or User in ('root', 'PUBLIC', " +
            others + ")",
        "select group_concat(User, Host, Role order by User, Host, Role) from mysql.roles_mapping",
        "select group_concat(name, recht order by name) from hv_verein_b.rolle",
        "select group_concat(konto, vorname order by konto) from hv_verein_b.benutzer"};
    QStringList out;
    for (const QString &sql : parts)
        out << testdb::adminValue(kA, sql);
    return out.join(QLatin1Char('#'));
}

} // namespace

class TwoDatabasesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<DialogRecorder> boxes;
    std::unique_ptr<Tdm_main> dm;
    Tdb_zugriff db;

    // The one box since the last call.
    QString box()
    {
        const QStringList texts = boxes->texts();
        boxes->clear();
        return texts.size() == 1 ? texts.first() : texts.join(QStringLiteral(" | "));
    }

private slots:
    void initTestCase()
    {
        testdb::createMemberDb(kA);
        testdb::createMemberDb(kB);
        testdb::dropAccounts(kA, QStringLiteral("hvz%"));
        for (const QString &d : {kA, kB}) {
            for (const char *right : kRights)
                testdb::makeClubAccount(d, account(d, right), kPw, right);
        }
        testdb::adminExec(kB, QStringLiteral("insert into person (NAME) values ('Bmitglied')"));
    }

    void cleanupTestCase() { testdb::dropAccounts(kA, QStringLiteral("hvz%")); }

    // The program, logged in to A as A's managing account.
    void init()
    {
        boxes = std::make_unique<DialogRecorder>();
        dm = std::make_unique<Tdm_main>();
        dm_main = dm.get();
        QCOMPARE(db.login(account(kA, "ERWEITERT"), kPw, QString(), kA, testdb::serverText()), 0);
    }

    void cleanup()
    {
        dm.reset();
        boxes.reset();
    }

    void eachAccountWorksInItsOwnDatabase_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("right");
        for (const QString &d : {kA, kB}) {
            for (const char *right : kRights)
                QTest::newRow(qPrintable(account(d, right))) << d << QString::fromLatin1(right);
        }
    }

    void eachAccountWorksInItsOwnDatabase()
    {
        QFETCH(QString, database);
        QFETCH(QString, right);
        QCOMPARE(rightIn(database, account(database, right)), right);
        const testdb::ClientRun r =
            testdb::clientAs(account(database, right), kPw, database,
                             "select count(*) from person; select recht from rolle limit 1");
        QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
        QCOMPARE(testdb::writesMembers(database, account(database, right), kPw),
                 right != QLatin1String("LESEN"));
    }

    // With the raw client, every account of A is refused every read and
    // write on B.
    void accountsOfAReachNothingOfB_data()
    {
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("sql");
        const char *const statements[] = {
            "select count(*) from hv_verein_b.person",
            "select * from hv_verein_b.rolle",
            "select * from hv_verein_b.v_person",
            "select * from hv_verein_b.v_konto",
            "insert into hv_verein_b.person (NAME) values ('Fremd')",
            "update hv_verein_b.person set NAME = 'Fremd'",
            "delete from hv_verein_b.person",
            "update hv_verein_b.rolle set recht = 'ERWEITERT'",
            "insert into hv_verein_b.stimme (ART_STIMME) values ('Fremd')",
            "call hv_verein_b.in_person_data(0, 0, 'F', 'F', null, 0, 0, 0, '', '', '', @n)",
            "call hv_verein_b.konto_abgleich()",
            "call hv_verein_b.konto_loeschen('hvzb_lesen', '%')",
            "call hv_verein_b.konto_recht('hvza_lesen', '%', 'ERWEITERT')",
            "drop table hv_verein_b.rolle",
            "use hv_verein_b",
        };
        for (const char *right : kRights) {
            for (const char *sql : statements)
                QTest::addRow("%s: %s", right, sql) << QString::fromLatin1(right) << sql;
        }
    }

    void accountsOfAReachNothingOfB()
    {
        QFETCH(QString, right);
        QFETCH(QString, sql);
        const QString before = outsideA();
        const testdb::ClientRun r = testdb::clientAs(account(kA, right), kPw, kA, sql);
        QVERIFY2(r.exitCode != 0, qPrintable(sql));
        QVERIFY2(testdb::deniedByServer(r), qPrintable(r.errors));
        QCOMPARE(outsideA(), before);
        QCOMPARE(testdb::adminValue(kA, "select count(*) from hv_verein_b.person"),
                 QStringLiteral("1"));
    }

    // The user list of A shows A's accounts and no other.
    void userListOfAShowsOnlyA()
    {
        Tdlg_user d;
        d.show();
        QCOMPARE(gridColumn(d.stg_user, 1),
                 QStringList({"hvza_erweitert", "hvza_lesen", "hvza_schreiben"}));
        QCOMPARE(gridColumn(d.stg_user, 9), QStringList({"ERWEITERT", "LESEN", "SCHREIBEN"}));
        QVERIFY(boxes->messages.isEmpty());
    }

    // Through the program's user administration A's managing account cannot
    // change, lock, drop or give a right to an account that is not A's.
    void userAdministrationOfATouchesOnlyA_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("host");
        QTest::newRow("B's reader") << "hvzb_lesen"
                                    << "%";
        QTest::newRow("B's managing account") << "hvzb_erweitert"
                                              << "%";
        QTest::newRow("administrator") << testdb::adminUser() << "%";
        QTest::newRow("root") << "root"
                              << "localhost";
        QTest::newRow("demo account of every database") << testdb::userFor("LESEN") << "%";
    }

    void userAdministrationOfATouchesOnlyA()
    {
        QFETCH(QString, name);
        QFETCH(QString, host);
        const QString before = outsideA();
        const QString refusal = QStringLiteral("Diesen Benutzer gibt es in dieser Datenbank nicht");

        QCOMPARE(db.alter_user(name, QStringLiteral("Geaendert-1"), QStringLiteral("ERWEITERT"),
                               QString(), QString(), 0, 0, QString(), QString(), QString(),
                               QString(), host),
                 -1);
        QVERIFY2(box().startsWith(refusal), qPrintable(name));
        QCOMPARE(db.set_user_active(name, false, host), -1);
        QVERIFY(box().startsWith(refusal));
        QCOMPARE(db.drop_user(name, host), -1);
        QVERIFY(box().startsWith(refusal));
        int uid = 0, gid = 0;
        char active = 0;
        QString s[8];
        QCOMPARE(
            db.get_user(name, uid, gid, active, s[0], s[1], s[2], s[3], s[4], s[5], s[6], host),
            -1);
        box();
        // The same name on another host would catch its logins over the socket.
        QCOMPARE(db.create_user(name, kPw, QStringLiteral("ERWEITERT"), QString(), QString(), 0, 0,
                                QString(), QString(), QString(), QString(),
                                host == "%" ? QStringLiteral("localhost") : QStringLiteral("%")),
                 -1);
        QVERIFY(box().startsWith("Der Benutzername ist auf dem Server schon vergeben."));
        QCOMPARE(outsideA(), before);
        if (name.startsWith("hvzb"))
            QVERIFY(testdb::logsIn(kB, name, kPw));
    }

    // The rights editor's rows name B's accounts, the administrator and root:
    // closing it raises or lowers none of them, only A's own.
    void rightsEditorOfATouchesOnlyA()
    {
        const QString before = outsideA();
        testdb::adminExec(kA, "insert into rolle values ('HVZB_LESEN', 'ERWEITERT'), "
                              "('HVZB_ERWEITERT', 'LESEN'), ('HV_ADMIN', 'LESEN'), "
                              "('ROOT', 'LESEN'); "
                              "update rolle set recht = 'ERWEITERT' where name = 'LESER'; "
                              "delete from rolle where name = 'HVZA_SCHREIBEN'");
        QCOMPARE(db.sync_rollen(), 0);
        // The demo account, where it holds rights in both databases, is
        // named as not raised; nothing else is said.
        for (const kit::ui::Message &m : boxes->messages)
            QVERIFY2(m.type == kit::ui::MsgType::Warning && m.text.contains("\"LESER\"") &&
                         !m.text.contains("HVZB"),
                     qPrintable(m.text));
        boxes->clear();
        QCOMPARE(outsideA(), before);
        QCOMPARE(rightIn(kB, "hvzb_lesen"), QStringLiteral("LESEN"));
        QCOMPARE(rightIn(kB, "hvzb_erweitert"), QStringLiteral("ERWEITERT"));
        // A's writer lost his row: the server now lets him read only, as the
        // program does.
        QCOMPARE(rightIn(kA, "hvza_schreiben"), QStringLiteral("LESEN"));
        QVERIFY(
            testdb::clientAs("hvza_schreiben", kPw, kA, "update person set NAME = NAME").exitCode !=
            0);
        testdb::adminExec(kA, "delete from rolle where name in ('HVZB_LESEN', 'HVZB_ERWEITERT', "
                              "'HV_ADMIN', 'ROOT'); "
                              "update rolle set recht = 'LESEN' where name = 'LESER'; "
                              "insert into rolle values ('HVZA_SCHREIBEN', 'SCHREIBEN')");
        QCOMPARE(db.sync_rollen(), 0);
        QCOMPARE(rightIn(kA, "hvza_schreiben"), QStringLiteral("SCHREIBEN"));
    }

    // The same through the rights editor itself, as the main window's
    // command runs it: rows posted in the grid, then the server's rights
    // brought in step.
    void rightsEditorFormOfATouchesOnlyA()
    {
        const QString before = outsideA();
        {
            Tfrm_recht d;
            d.show();
            for (const char *name : {"HVZB_LESEN", "ROOT"}) {
                d.dbn_recht->btnClick(kit::ui::DbNavigator::Insert);
                typeIntoCell(d.dbg_recht, d.table().currentRow(), 0, QString::fromLatin1(name));
                typeIntoCell(d.dbg_recht, d.table().currentRow(), 1, QStringLiteral("ERWEITERT"));
                d.dbn_recht->btnClick(kit::ui::DbNavigator::Post);
            }
            d.btn_recht->click();
        }
        QCOMPARE(db.sync_rollen(), 0);
        QVERIFY2(boxes->messages.isEmpty(), qPrintable(boxes->texts().join('|')));
        QCOMPARE(outsideA(), before);
        QCOMPARE(rightIn(kB, "hvzb_lesen"), QStringLiteral("LESEN"));
        QVERIFY(testdb::clientAs("hvzb_lesen", kPw, kA, "select count(*) from person").exitCode !=
                0);
        testdb::adminExec(kA, "delete from rolle where name in ('HVZB_LESEN', 'ROOT')");
    }

    // With the raw client A's managing account holds no account privilege:
    // the server refuses the account statements and grants outright, and
    // the procedures refuse what is not A's.
    void managingAccountOfAWithTheRawClient_data()
    {
        QTest::addColumn<QString>("sql");
        const char *const statements[] = {
            "alter user 'hvzb_lesen'@'%' identified by 'x'",
            "alter user 'hvzb_lesen'@'%' account lock",
            "alter user 'hv_admin'@'%' identified by 'x'",
            "set password for 'root'@'localhost' = password('x')",
            "create user 'hvzx'@'%' identified by 'x'",
            "drop user 'hvzb_lesen'@'%'",
            "drop user 'hvza_lesen'@'%'",
            "rename user 'hvzb_lesen'@'%' to 'hvzq'@'%'",
            "grant select on hv_verein_b.* to 'hvza_lesen'@'%'",
            "grant select on hv_verein_a.person to 'hvzb_lesen'@'%'",
            "grant all on hv_verein_a.* to 'hvza_lesen'@'%'",
            "revoke select on hv_verein_b.person from 'hvzb_lesen'@'%'",
            "call konto_recht('hvzb_lesen', '%', 'ERWEITERT')",
            "call konto_sql('drop user ''hvzb_lesen''@''%''')",
            "call konto_aendern('hvzb_lesen', '%', 'x', 'ERWEITERT', 0, 0, '', '', '', '', '', '')",
            "call konto_sperren('root', 'localhost', 0)",
            "call konto_loeschen('hv_admin', '%')",
            "select * from mysql.global_priv",
        };
        for (const char *sql : statements)
            QTest::newRow(sql) << QString::fromLatin1(sql);
    }

    void managingAccountOfAWithTheRawClient()
    {
        QFETCH(QString, sql);
        const QString before = outsideA();
        const testdb::ClientRun r = testdb::clientAs("hvza_erweitert", kPw, kA, sql);
        QVERIFY2(r.exitCode != 0, qPrintable(r.output));
        QCOMPARE(outsideA(), before);
        QVERIFY(testdb::logsIn(kB, "hvzb_lesen", kPw));
    }

    // Two managers make one name at once. A's call (the program's) has
    // passed its checks and waits for a row lock on its descriptive row while
    // B's manager makes the name whole. A's call is then refused in German,
    // and B's account keeps everything: it exists once, logs in, holds its
    // right in B, and B's rows stay; A keeps no row of it.
    void twoManagersMakeOneName()
    {
        const QString name = QStringLiteral("hvz_wettlauf");
        QSqlQuery program(dm_main->my_mtg.handle());
        QVERIFY(program.exec("set session innodb_lock_wait_timeout = 3600"));
        QVERIFY(program.exec("select connection_id()") && program.next());
        const qulonglong programId = program.value(0).toULongLong();
        std::atomic<bool> locked{false};
        QString failure;
        testdb::ClientRun made;
        QThread *other = QThread::create([&] {
            {
                QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), "halter");
                c.setHostName(testdb::env("HARVELON_DB_HOST"));
                c.setPort(testdb::env("HARVELON_DB_PORT").toInt());
                c.setDatabaseName(kA);
                c.setUserName(testdb::adminUser());
                c.setPassword(testdb::adminPassword());
                QSqlQuery q(c);
                if (!c.open() || !q.exec("start transaction") ||
                    !q.exec("insert into benutzer (konto, rechner) values ('hvz_wettlauf', '%')")) {
                    failure = "lock: " + c.lastError().text() + q.lastError().text();
                    locked = true;
                    return;
                }
                locked = true;
                // Generous, yet within the test function's time: a loaded
                // machine may take long to reach the lock. The program's call
                // shows its statement on benutzer while the held row stops it.
                bool waits = false;
                for (int i = 0; i < 4000 && !waits; ++i) {
                    q.exec(QStringLiteral("select count(*) from information_schema.PROCESSLIST "
                                          "where ID = %1 and INFO like '%benutzer%'")
                               .arg(programId));
                    waits = q.next() && q.value(0).toInt() > 0;
                    if (!waits)
                        QThread::msleep(50);
                }
                if (!waits)
                    failure = QStringLiteral("the program's call never waited for the lock");
                made = testdb::clientAs("hvzb_erweitert", kPw, kB,
                                        "call konto_anlegen('hvz_wettlauf', '%', 'Gewinner-1', "
                                        "'SCHREIBEN', 5, 6, 'b', 'B', 'B-Zeile', 'Berta', '', "
                                        "'Bauer')");
                q.exec("rollback");
                c.close();
            }
            QSqlDatabase::removeDatabase("halter");
        });
        other->start();
        while (!locked)
            QThread::msleep(10);
        const int result = db.create_user(
            name, QStringLiteral("Verlierer-1"), QStringLiteral("LESEN"), QString(), QString(), 0,
            0, QStringLiteral("A-Zeile"), QStringLiteral("Anna"), QString(), QString());
        other->wait();
        delete other;
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(made.exitCode == 0, qPrintable(made.errors));
        QCOMPARE(result, -1);
        QCOMPARE(box(), QStringLiteral("Der Benutzername ist auf dem Server schon vergeben. "
                                       "Neuer Benutzer konnte nicht angelegt werden"));
        QCOMPARE(
            testdb::adminValue(kA, "select count(*) from mysql.global_priv where User = ?", {name}),
            QStringLiteral("1"));
        QVERIFY(testdb::logsIn(kB, name, "Gewinner-1"));
        QCOMPARE(rightIn(kB, name), QStringLiteral("SCHREIBEN"));
        QCOMPARE(testdb::adminValue(kB,
                                    "select concat_ws('|', uid, beschrieb, vorname) from "
                                    "benutzer where konto = ?",
                                    {name}),
                 QStringLiteral("5|B-Zeile|Berta"));
        QCOMPARE(testdb::adminValue(kB, "select recht from rolle where name = 'HVZ_WETTLAUF'"),
                 QStringLiteral("SCHREIBEN"));
        QCOMPARE(testdb::adminValue(kA, "select count(*) from benutzer where konto = ?", {name}),
                 QStringLiteral("0"));
        QCOMPARE(testdb::adminValue(kA, "select count(*) from rolle where name = 'HVZ_WETTLAUF'"),
                 QStringLiteral("0"));
        testdb::adminExec(kB, "call konto_loeschen('hvz_wettlauf', '%')");
    }

    // One account may hold different rights in the two databases; as it
    // belongs to neither alone, neither managing account may change it.
    void oneAccountTwoRights()
    {
        testdb::adminExec(kA, "create user 'hvz_beide'@'%' identified by 'Chor-2026'; "
                              "call hv_verein_a.konto_recht('hvz_beide', '%', 'SCHREIBEN'); "
                              "call hv_verein_b.konto_recht('hvz_beide', '%', 'LESEN')");
        QVERIFY(testdb::clientAs("hvz_beide", kPw, kA, "update person set NAME = NAME").exitCode ==
                0);
        QVERIFY(testdb::clientAs("hvz_beide", kPw, kB, "select count(*) from person").exitCode ==
                0);
        QVERIFY(testdb::clientAs("hvz_beide", kPw, kB, "update person set NAME = NAME").exitCode !=
                0);
        QCOMPARE(db.set_user_active("hvz_beide", false), -1);
        QVERIFY(box().startsWith("Diesen Benutzer gibt es in dieser Datenbank nicht"));
        QVERIFY(testdb::logsIn(kA, "hvz_beide", kPw));
        // Lowering it in A's rights editor cannot reach the server, and the
        // user is told so; a row that says what the server gives is silent.
        testdb::adminExec(kA, "insert into rolle values ('HVZ_BEIDE', 'LESEN')");
        QCOMPARE(db.sync_rollen(), 0);
        QCOMPARE(boxes->messages.size(), 1);
        QCOMPARE(boxes->messages.first().type, kit::ui::MsgType::Warning);
        QCOMPARE(box(), QStringLiteral("Das Recht LESEN von \"HVZ_BEIDE\" gilt auf dem Server "
                                       "nicht: das Konto hvz_beide@% hat auch Rechte in einer "
                                       "anderen Datenbank und behält hier SCHREIBEN; ändern kann "
                                       "es nur der Verwalter des Servers."));
        QCOMPARE(rightIn(kA, "hvz_beide"), QStringLiteral("SCHREIBEN"));
        testdb::adminExec(kA, "update rolle set recht = 'SCHREIBEN' where name = 'HVZ_BEIDE'");
        QCOMPARE(db.sync_rollen(), 0);
        QVERIFY2(boxes->messages.isEmpty(), qPrintable(box()));
        testdb::adminExec(kA, "delete from rolle where name = 'HVZ_BEIDE'");
        testdb::dropAccounts(kA, QStringLiteral("hvz\\_beide"));
    }
};

QTEST_MAIN(TwoDatabasesTest)
#include "tst_two_databases.moc"
