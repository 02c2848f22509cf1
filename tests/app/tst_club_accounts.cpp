#include "OwnServer.h"
#include "TestDb.h"
#include "TestPaths.h"

#include <QFile>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// A club's accounts on a server of its own, as scripts/db-server treats them:
// a club's account that merely bears a demo account's name keeps its rights
// through every script; names beyond ASCII are refused before anything is
// made; every data folder gets an administrator's password of its own; a
// restore limits and names every account of the database. A server of its
// own: the demo accounts of the shared test server would be the real ones.
class ClubAccountsTest : public QObject
{
    Q_OBJECT

    OwnServer server;
    QTemporaryDir files;

    static const QString kClub;
    static const QString kDemo;
    static const QString kOwnPassword;
    static const QString kUmlautName;

    // The club's managing account, named as the demo's ERWEITERT account.
    static QString clubManager() { return testdb::userFor(QStringLiteral("ERWEITERT")); }

    static testdb::ClientRun asClubManager(const QString &database, const QString &sql)
    {
        return testdb::clientAs(clubManager(), kOwnPassword, database, sql,
                                {QStringLiteral("--default-character-set=utf8mb4")});
    }

    // Every grant the account holds on one database, as the grant tables keep it.
    static QString grantsOn(const QString &user, const QString &database)
    {
        QSqlQuery(testdb::adminConnection(QString()))
            .exec(QStringLiteral("set session group_concat_max_len = 100000000"));
        return testdb::adminValue(
            QString(),
            QStringLiteral(
                "select concat_ws('#', "
                "(select group_concat(Db, Select_priv, Insert_priv, Execute_priv order by Db) "
                " from mysql.db where User = ? and Db in (?, ?)), "
                "(select group_concat(Table_name, ':', Table_priv order by Table_name) "
                " from mysql.tables_priv where User = ? and Db = ?), "
                "(select group_concat(Routine_name, ':', Proc_priv order by Routine_name) "
                " from mysql.procs_priv where User = ? and Db = ?))"),
            {user, database, QString(database).replace('_', QStringLiteral("\\_")), user, database,
             user, database});
    }

    static QString connectionLimitOf(const QString &user)
    {
        return testdb::adminValue(QString(),
                                  QStringLiteral("select ifnull(json_value(Priv, "
                                                 "'$.max_user_connections'), 0) from "
                                                 "mysql.global_priv where User = ? and Host = '%'"),
                                  {user});
    }

    static testdb::ClientRun script(const QStringList &args, const QByteArray &input = {})
    {
        return testdb::dbServer(args, input);
    }

    // Nothing of the name anywhere: no account (nor one the server garbled),
    // no row of rolle or benutzer.
    static void nothingMadeFor(const QString &name)
    {
        QCOMPARE(testdb::adminValue(QString(),
                                    QStringLiteral("select count(*) from mysql.global_priv where "
                                                   "User = ? or convert(User using utf8mb4) like "
                                                   "'j%rgen'"),
                                    {name}),
                 QStringLiteral("0"));
        QCOMPARE(testdb::adminValue(kClub, QStringLiteral("select count(*) from rolle where name "
                                                          "like 'J%RGEN'")),
                 QStringLiteral("0"));
        QCOMPARE(testdb::adminValue(kClub, QStringLiteral("select count(*) from benutzer where "
                                                          "konto like 'j%rgen'")),
                 QStringLiteral("0"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(files.isValid());
        QVERIFY(server.start());
        // A club's database and its first account, which happens to bear the
        // demo's name but has a password of its own; no demo account exists.
        const testdb::ClientRun load = script({QStringLiteral("load"), kClub});
        QVERIFY2(load.exitCode == 0, qPrintable(load.output + load.errors));
        const testdb::ClientRun first = script(
            {QStringLiteral("first-account"), kClub, clubManager(), QStringLiteral("ERWEITERT")},
            kOwnPassword.toUtf8() + '\n');
        QVERIFY2(first.exitCode == 0, qPrintable(first.output + first.errors));
        QCOMPARE(testdb::adminValue(kClub, QStringLiteral("select konto_recht_ist(?, '%')"),
                                    {clubManager()}),
                 QStringLiteral("ERWEITERT"));
    }

    // start, upgrade, restore and a load of a demo database take rights only
    // from the demo accounts they made themselves: the club's account of a
    // demo name keeps ERWEITERT in its database and gets nothing on the demo.
    void clubAccountOfDemoNameKeepsItsRights_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("said");
        const QString backup = files.filePath(QStringLiteral("verein.sql"));
        QTest::newRow("restart") << QStringList{QStringLiteral("start")} << QString();
        QTest::newRow("upgrade") << QStringList{QStringLiteral("upgrade"), kClub} << QString();
        QTest::newRow("restore") << QStringList{QStringLiteral("restore"), kClub, backup,
                                                QStringLiteral("--ersetzen")}
                                 << QString();
        QTest::newRow("load demo")
            << QStringList{QStringLiteral("load"), kDemo, QStringLiteral("demo"),
                           QStringLiteral("--neu")}
            << QStringLiteral("Das Konto %1@% ist nicht das Demokonto (es hat ein eigenes "
                              "Passwort) und erhält in %2 kein Recht.")
                   .arg(clubManager(), kDemo);
    }

    void clubAccountOfDemoNameKeepsItsRights()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, said);
        // Each command starts from the account holding ERWEITERT, whatever the
        // one before did to it.
        testdb::adminExec(
            kClub, QStringLiteral("call konto_recht('%1', '%', 'ERWEITERT')").arg(clubManager()));
        const QString grants = grantsOn(clubManager(), kClub);
        QVERIFY(grants.contains(QStringLiteral("konto_abgleich:Execute")));
        if (command.first() == QLatin1String("start")) {
            QVERIFY(server.stop());
        } else if (command.first() == QLatin1String("restore")) {
            const testdb::ClientRun b = script({QStringLiteral("backup"), kClub, command.value(2)});
            QVERIFY2(b.exitCode == 0, qPrintable(b.output + b.errors));
        }
        const testdb::ClientRun r = script(command);
        const QString out = r.output + r.errors;
        QVERIFY2(r.exitCode == 0, qPrintable(out));
        QVERIFY2(!out.contains(QStringLiteral("Demokonto %1@").arg(clubManager())),
                 qPrintable(out));
        if (!said.isEmpty())
            QVERIFY2(out.contains(said), qPrintable(out));

        // Its rights in the club's database, as they were, and in use.
        QCOMPARE(grantsOn(clubManager(), kClub), grants);
        const testdb::ClientRun work = asClubManager(
            kClub, QStringLiteral("call konto_abgleich(); "
                                  "insert into stimme (ART_STIMME) values ('hvk_probe'); "
                                  "delete from stimme where ART_STIMME = 'hvk_probe';"));
        QVERIFY2(work.exitCode == 0, qPrintable(work.errors));
        // Nothing on the demo database, loaded or not.
        QCOMPARE(grantsOn(clubManager(), kDemo), QString());
        const testdb::ClientRun demo =
            asClubManager(kDemo, QStringLiteral("select count(*) from person"));
        QVERIFY(demo.exitCode != 0);
        QVERIFY2(testdb::deniedByServer(demo), qPrintable(demo.errors));
    }

    // A name beyond ASCII is refused in German before anything is made, by
    // first-account and by konto_anlegen called with the raw client.
    void nameBeyondAsciiRefused()
    {
        const QString refusal =
            QStringLiteral("Der Benutzername darf nur ASCII-Zeichen enthalten (keine Umlaute).");
        const auto drop = qScopeGuard([] {
            QSqlQuery(testdb::adminConnection(QString()))
                .exec(QStringLiteral("drop user if exists '%1'@'%'").arg(kUmlautName));
        });
        const testdb::ClientRun first = script(
            {QStringLiteral("first-account"), kClub, kUmlautName, QStringLiteral("ERWEITERT")},
            "Juergens-Passwort 1\n");
        QVERIFY(first.exitCode != 0);
        QVERIFY2(first.errors.contains(refusal), qPrintable(first.output + first.errors));
        nothingMadeFor(kUmlautName);

        const testdb::ClientRun call = asClubManager(
            kClub, QStringLiteral("call konto_anlegen('%1', '%', 'Juergens-Passwort 1', "
                                  "'LESEN', 0, 0, '', '', '', '', '', '')")
                       .arg(kUmlautName));
        QVERIFY(call.exitCode != 0);
        QVERIFY2(call.errors.contains(refusal), qPrintable(call.errors));
        nothingMadeFor(kUmlautName);
    }

    // Such an account made by hand is named by the upgrade, for the
    // administrator to make anew.
    void upgradeNamesAccountBeyondAscii()
    {
        const auto drop = qScopeGuard([] {
            QSqlQuery(testdb::adminConnection(QString()))
                .exec(QStringLiteral("drop user if exists '%1'@'%'").arg(kUmlautName));
        });
        testdb::adminQuery(QString(), QStringLiteral("create user '%1'@'%' identified by "
                                                     "'Juergens-Passwort 1'")
                                          .arg(kUmlautName));
        testdb::adminQuery(
            QString(),
            QStringLiteral("grant select on %1.person to '%2'@'%'").arg(kClub, kUmlautName));
        const testdb::ClientRun r = script({QStringLiteral("upgrade"), kClub});
        QVERIFY2(r.exitCode == 0, qPrintable(r.output + r.errors));
        const QStringList lines = r.output.split(QLatin1Char('\n'));
        const QString lead = QStringLiteral("Konto %1@%: der Name enthält Zeichen ausserhalb von "
                                            "ASCII")
                                 .arg(kUmlautName);
        QVERIFY2(std::any_of(lines.begin(), lines.end(),
                             [&](const QString &line) {
                                 return line.startsWith(lead) &&
                                        line.contains(
                                            QStringLiteral("DROP USER '%1'@'%';").arg(kUmlautName));
                             }),
                 qPrintable(r.output));
    }

    // A restore gives every account of the database the connection limit,
    // one the administrator made without it too, and names each account with
    // the right it holds afterwards: one lowered since the backup gets its
    // row's right back, and the administrator reads it. A carriage return in
    // an account's name is shown as \r, not sent to the terminal.
    void restoreLimitsAndNamesEveryAccount()
    {
        const QString technik = QStringLiteral("hvk_technik");
        const QString kasse = QStringLiteral("hvk_kasse");
        const auto drop = qScopeGuard([] {
            testdb::adminExec(QString(), QStringLiteral("drop user if exists 'hvk_zeile\\r'@'%'"));
        });
        testdb::adminExec(kClub, QStringLiteral("create user 'hvk_zeile\\r'@'%' identified by "
                                                "'Zeile-1'; grant select on %1.person to "
                                                "'hvk_zeile\\r'@'%';")
                                     .arg(kClub));
        testdb::adminExec(kClub, QStringLiteral("create user '%1'@'%' identified by 'Technik-1' "
                                                "with max_user_connections 0; "
                                                "grant select on %2.person to '%1'@'%'; "
                                                "insert into rolle (name, recht) values "
                                                "(upper('%1'), 'LESEN');")
                                     .arg(technik, kClub));
        testdb::adminExec(kClub, QStringLiteral("call konto_anlegen('%1', '%', 'Kasse-1', "
                                                "'SCHREIBEN', 0, 0, '', '', '', '', '', '')")
                                     .arg(kasse));

        const QString backup = files.filePath(QStringLiteral("vor-der-aenderung.sql"));
        const testdb::ClientRun b = script({QStringLiteral("backup"), kClub, backup});
        QVERIFY2(b.exitCode == 0, qPrintable(b.output + b.errors));
        // Lowered as the user administration lowers it, its row too.
        testdb::adminExec(kClub, QStringLiteral("call konto_aendern('%1', '%', '', 'LESEN', 0, 0, "
                                                "'', '', '', '', '', '')")
                                     .arg(kasse));
        QCOMPARE(
            testdb::adminValue(kClub, QStringLiteral("select konto_recht_ist(?, '%')"), {kasse}),
            QStringLiteral("LESEN"));
        QCOMPARE(connectionLimitOf(technik), QStringLiteral("0"));

        const testdb::ClientRun r =
            script({QStringLiteral("restore"), kClub, backup, QStringLiteral("--ersetzen")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.output + r.errors));
        QCOMPARE(connectionLimitOf(technik), QStringLiteral("20"));
        QCOMPARE(testdb::adminValue(QString(),
                                    QStringLiteral("select count(*) from mysql.global_priv g "
                                                   "where harvelon_konten.hier(?, g.User, g.Host) "
                                                   "and ifnull(json_value(g.Priv, "
                                                   "'$.max_user_connections'), 0) not between 1 "
                                                   "and 20"),
                                    {kClub}),
                 QStringLiteral("0"));
        for (const QString &line :
             // It held SELECT on one table only: now the whole of LESEN.
             {QStringLiteral("Konto %1@% hat in %2 das Recht LESEN (bisher abweichende Rechte).")
                  .arg(technik, kClub),
              QStringLiteral("Konto %1@% hat in %2 das Recht SCHREIBEN (bisher LESEN).")
                  .arg(kasse, kClub),
              QStringLiteral("Konto %1@% hat in %2 das Recht ERWEITERT (unverändert).")
                  .arg(clubManager(), kClub)})
            QVERIFY2(r.output.split(QLatin1Char('\n')).contains(line),
                     qPrintable(line + QStringLiteral("\n---\n") + r.output));
        QVERIFY2(r.output.contains(
                     QStringLiteral(R"(Konto hvk_zeile\r@% hat in %1 das Recht )").arg(kClub)),
                 qPrintable(r.output));
        QVERIFY2(!(r.output + r.errors).contains(QLatin1Char('\r')),
                 qPrintable(r.output + r.errors));
        QCOMPARE(
            testdb::adminValue(kClub, QStringLiteral("select konto_recht_ist(?, '%')"), {kasse}),
            QStringLiteral("SCHREIBEN"));
    }

    // Two fresh data folders, two administrator's passwords, neither of them
    // in the repository's scripts. Last: the second server points the
    // environment at itself while it runs.
    void everyDataFolderItsOwnAdminPassword()
    {
        const QString first = testdb::adminPasswordIn(server.runDir());
        QString second;
        {
            const QList<QByteArray> names{"HARVELON_RUN_DIR", "HARVELON_DB_SOCKET",
                                          "HARVELON_DB_PORT", "HARVELON_DB_PORT_OVERRIDE"};
            QList<QByteArray> values;
            for (const QByteArray &name : names)
                values << qgetenv(name.constData());
            const auto back = qScopeGuard([&] {
                for (int i = 0; i < names.size(); ++i)
                    qputenv(names[i].constData(), values[i]);
            });
            OwnServer other;
            QVERIFY(other.start());
            second = testdb::adminPasswordIn(other.runDir());
        }
        QVERIFY(first != second);
        QVERIFY2(first.size() >= 20, qPrintable(first));
        QVERIFY2(second.size() >= 20, qPrintable(second));
        for (const char *path : {"/scripts/db-server", "/scripts/settings.env"}) {
            QFile f(testpaths::source() + QLatin1String(path));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray text = f.readAll();
            QVERIFY2(!text.contains(first.toUtf8()), path);
            QVERIFY2(!text.contains(second.toUtf8()), path);
        }
    }
};

const QString ClubAccountsTest::kClub = QStringLiteral("hvk_verein");
const QString ClubAccountsTest::kDemo = QStringLiteral("hvk_demo");
const QString ClubAccountsTest::kOwnPassword = QStringLiteral("Vereins-Passwort 7");
const QString ClubAccountsTest::kUmlautName = QStringLiteral("jürgen");

QTEST_MAIN(ClubAccountsTest)
#include "tst_club_accounts.moc"
