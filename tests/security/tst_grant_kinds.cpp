#include "OwnServer.h"
#include "TestDb.h"

#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// Grants of every kind the server knows, written as an administrator writes
// them: on one table, one routine, a column, a database name holding "_"
// (stored as a pattern, where "_" matches any character), a name pattern,
// the whole server, through a role. The account work reads them as the
// server does: one that lets an account make or replace code stops the
// account work and the upgrade, naming the account; every other one is
// listed by upgrade and restore with what it really allows, and its
// account gets the connection limit. On a server of its own: grants on the
// whole server reach every test's database.
static const QString kDb = QStringLiteral("hv_gk_a");
static const QString kOther = QStringLiteral("hv_gk_b");
static const QString kPw = QStringLiteral("Konto-2026");

namespace {

void dropOwn()
{
    for (const QString &role : testdb::adminColumn(
             kDb, "select quote(User) from mysql.global_priv where User like 'hvq\\_r%' "
                  "and Host = ''"))
        testdb::adminExec(kDb, "drop role " + role);
    testdb::dropAccounts(kDb, QStringLiteral("hvq\\_%"));
}

QString limitOf(const QString &account)
{
    return testdb::adminValue(kDb,
                              "select ifnull(json_value(Priv, '$.max_user_connections'), 0) "
                              "from mysql.global_priv where User = ? and Host = '%'",
                              {account});
}


// The accounts and roles of the table of grant combinations below, and what
// it gave PUBLIC.
void dropCombinations()
{
    for (const QString &role : testdb::adminColumn(
             kDb, "select quote(User) from mysql.global_priv where User like 'hvgt\\_r%' "
                  "and Host = ''"))
        testdb::adminExec(kDb, "drop role " + role);
    testdb::dropAccounts(kDb, QStringLiteral("hvgt\\_%"));
    testdb::adminExec(kDb, "delete from mysql.db where User in ('PUBLIC', '') or User like 'hvgt\\_%'; "
                           "delete from mysql.tables_priv where User = 'PUBLIC'; "
                           "delete from mysql.columns_priv where User = 'PUBLIC'; "
                           "delete from mysql.procs_priv where User = 'PUBLIC'; "
                           "flush privileges; drop table if exists hv_gk_a.hvgt_neu");
}

// What the raw client can really do in the database, one statement a line,
// each tried whatever the one before did: read, write rows (any of insert,
// update, delete), call a routine (the server may refuse what the routine
// then does, not the call) and make a table. Nothing it may do changes a row.
struct Can
{
    bool read = false, write = false, call = false, create = false;
};

Can whatTheClientCan(const QString &user, const QString &password)
{
    const testdb::ClientRun run = testdb::clientAs(
        user, password, QString(),
        "SELECT NAME FROM hv_gk_a.person LIMIT 0;\n"
        "INSERT INTO hv_gk_a.person (NAME) SELECT 'x' FROM DUAL WHERE FALSE;\n"
        "UPDATE hv_gk_a.person SET NAME = 'x' WHERE FALSE;\n"
        "DELETE FROM hv_gk_a.person WHERE FALSE;\n"
        "CALL hv_gk_a.ordnung_in(0, '');\n"
        "CREATE TABLE hv_gk_a.hvgt_neu (a INT);\n",
        {QStringLiteral("--force")});
    QMap<int, int> errorAt;
    static const QRegularExpression error(QStringLiteral("^ERROR (\\d+) \\(\\w+\\) at line (\\d+)"),
                                          QRegularExpression::MultilineOption);
    for (auto it = error.globalMatch(run.errors); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        errorAt.insert(m.captured(2).toInt(), m.captured(1).toInt());
    }
    // A login refused outright is no line of its own.
    if (run.errors.contains(QLatin1String("ERROR 1045")))
        return {};
    Can can;
    can.read = !errorAt.contains(1);
    can.write = !errorAt.contains(2) || !errorAt.contains(3) || !errorAt.contains(4);
    can.call = errorAt.value(5) != 1370;
    can.create = !errorAt.contains(6);
    return can;
}

// The end of the listing's sentence for what the client can do there.
QString sentenceOf(const Can &can)
{
    QStringList parts;
    if (can.read)
        parts << QStringLiteral("lesen");
    if (can.write)
        parts << QStringLiteral("Zeilen schreiben");
    if (can.call)
        parts << QStringLiteral("Prozeduren aufrufen");
    return parts.isEmpty() ? QStringLiteral("nichts lesen und nichts ändern")
                           : parts.join(QStringLiteral(", "));
}

} // namespace

class GrantKindsTest : public QObject
{
    Q_OBJECT

    OwnServer server;
    QTemporaryDir files;

    QString backup() const { return files.filePath(QStringLiteral("gk.sql")); }

private slots:
    void initTestCase()
    {
        QVERIFY(server.start());
        QVERIFY(files.isValid());
        for (const auto &[args, input] :
             {std::pair<QStringList, QByteArray>{{"load", kDb}, {}},
              {{"load", kOther}, {}},
              {{"first-account", kDb, "hvq_chef", "ERWEITERT"}, "Chef-2026\n"},
              {{"backup", kDb, backup()}, {}}}) {
            const testdb::ClientRun run = testdb::dbServer(args, input);
            QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        }
    }

    void cleanup()
    {
        for (const QString &account : testdb::adminColumn(
                 kDb, "select quote(User) from mysql.global_priv where User like 'hvq\\_%' "
                      "and User <> 'hvq_chef' and Host <> ''"))
            testdb::adminExec(kDb, "drop user " + account + "@'%'");
        for (const QString &role : testdb::adminColumn(
                 kDb, "select quote(User) from mysql.global_priv where User like 'hvq\\_r%' "
                      "and Host = ''"))
            testdb::adminExec(kDb, "drop role " + role);
    }

    void cleanupTestCase() { dropOwn(); }

    // Each grant lets hvq_bau (or his role) make or replace code in the
    // database: the manager's account work and the upgrade refuse, naming
    // who holds it, an account or a role.
    void mayBuildIsRefused_data()
    {
        QTest::addColumn<QString>("grant");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("holder");
        QTest::newRow("one table") << "grant alter on hv_gk_a.person to 'hvq_bau'@'%'"
                                   << "hvq_bau@%" << "Konto";
        QTest::newRow("one routine")
            << "grant alter routine on procedure hv_gk_a.ordnung_in to 'hvq_bau'@'%'"
            << "hvq_bau@%" << "Konto";
        QTest::newRow("a name pattern") << "grant create on `hv\\_gk%`.* to 'hvq_bau'@'%'"
                                        << "hvq_bau@%" << "Konto";
        QTest::newRow("the whole server") << "grant create view on *.* to 'hvq_bau'@'%'"
                                          << "hvq_bau@%" << "Konto";
        QTest::newRow("a role") << "create role hvq_rbau; grant trigger on hv_gk_a.* to hvq_rbau; "
                                   "grant hvq_rbau to 'hvq_bau'@'%'"
                                << "hvq_rbau" << "Rolle";
        QTest::newRow("a role's name pattern")
            << "create role hvq_rmuster; grant create on `hv\\_gk%`.* to hvq_rmuster; "
               "grant hvq_rmuster to 'hvq_bau'@'%'"
            << "hvq_rmuster" << "Rolle";
    }

    void mayBuildIsRefused()
    {
        QFETCH(QString, grant);
        QFETCH(QString, named);
        QFETCH(QString, holder);
        testdb::adminExec(kDb, "create user 'hvq_bau'@'%' identified by 'Konto-2026'; " + grant);
        const testdb::ClientRun sync =
            testdb::clientAs("hvq_chef", "Chef-2026", kDb, "call konto_abgleich()");
        QVERIFY(sync.exitCode != 0);
        QVERIFY2(sync.errors.contains("Die Benutzerverwaltung von hv_gk_a ist gesperrt: " + named +
                                      " darf dort"),
                 qPrintable(sync.errors));
        const testdb::ClientRun upgrade = testdb::dbServer({"upgrade", kDb});
        QVERIFY2(upgrade.exitCode == 5, qPrintable(upgrade.output + upgrade.errors));
        QVERIFY2(upgrade.errors.contains(holder + " " + named + " darf in hv_gk_a Tabellen"),
                 qPrintable(upgrade.errors));
    }

    // The refusal lists accounts by name: a stored carriage return in one
    // is shown escaped, so it cannot overwrite the line on the terminal.
    void refusalShowsControlCharacters()
    {
        testdb::adminExec(kDb, "create user 'hvq_b\\rau'@'%' identified by 'Konto-2026'; "
                               "grant create on hv_gk_a.* to 'hvq_b\\rau'@'%'");
        const testdb::ClientRun upgrade = testdb::dbServer({"upgrade", kDb});
        QVERIFY2(upgrade.exitCode == 5, qPrintable(upgrade.output + upgrade.errors));
        QVERIFY2(upgrade.errors.contains("Konto hvq_b\\rau@% darf in hv_gk_a Tabellen"),
                 qPrintable(upgrade.errors));
        QVERIFY(!upgrade.errors.contains(QLatin1Char('\r')));
    }

    // Each grant lets hvq_konto reach the database without making code
    // there: upgrade and restore succeed, list him with what he really can
    // do there, and give him the connection limit.
    void everyAccountThatReachesIsListedAndLimited_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("grant");
        QTest::addColumn<QStringList>("listed");
        const struct
        {
            const char *name;
            const char *grant;
            QStringList listed;
        } cases[] = {
            {"written plainly on a name with _",
             "grant select, insert, update, delete on hv_gk_a.* to 'hvq_konto'@'%'",
             {"Konto hvq_konto@% hat in hv_gk_a das Recht LESEN",
              "Konto hvq_konto@% kann in hv_gk_a lesen, Zeilen schreiben."}},
            {"a name pattern",
             "grant select on `hv\\_gk\\_%`.* to 'hvq_konto'@'%'",
             {"Konto hvq_konto@% hat in hv_gk_a das Recht LESEN",
              "Konto hvq_konto@% kann in hv_gk_a lesen."}},
            {"a role with a right",
             "create role hvq_rlesen; grant select on hv_gk_a.person to hvq_rlesen; "
             "grant hvq_rlesen to 'hvq_konto'@'%'",
             {"Rolle hvq_rlesen hat Rechte in hv_gk_a", "Konto hvq_konto@% hat in hv_gk_a",
              "Mit ihr kann man dort lesen."}},
            {"rights in two databases",
             "grant select on hv_gk_a.person to 'hvq_konto'@'%'; "
             "grant select on hv_gk_b.person to 'hvq_konto'@'%'",
             {"Konto hvq_konto@% hat in hv_gk_a das Recht LESEN und Rechte ausserhalb"}},
            // An account of this database alone holds its right whole
            // afterwards, and nothing more.
            {"one column",
             "grant update (NAME) on hv_gk_a.person to 'hvq_konto'@'%'",
             {"Konto hvq_konto@% hat in hv_gk_a das Recht LESEN (bisher abweichende Rechte).",
              "Konto hvq_konto@% kann in hv_gk_a lesen.\n"}},
            {"one routine",
             "grant execute on procedure hv_gk_a.ordnung_in to 'hvq_konto'@'%'",
             {"Konto hvq_konto@% hat in hv_gk_a das Recht LESEN (bisher abweichende Rechte).",
              "Konto hvq_konto@% kann in hv_gk_a lesen.\n"}},
            {"the whole server",
             "grant select on *.* to 'hvq_konto'@'%'",
             {"Konto hvq_konto@% hat in hv_gk_a das Recht LESEN und Rechte ausserhalb"}},
        };
        for (const auto &c : cases) {
            QTest::addRow("upgrade: %s", c.name)
                << QStringList{"upgrade", kDb} << QString::fromLatin1(c.grant) << c.listed;
            QTest::addRow("restore: %s", c.name)
                << QStringList{"restore", kDb, backup(), "--ersetzen"}
                << QString::fromLatin1(c.grant) << c.listed;
        }
    }

    void everyAccountThatReachesIsListedAndLimited()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, grant);
        QFETCH(QStringList, listed);
        testdb::adminExec(kDb, "create user 'hvq_konto'@'%' identified by 'Konto-2026'; " + grant);
        QCOMPARE(limitOf("hvq_konto"), QStringLiteral("0"));
        const testdb::ClientRun run = testdb::dbServer(command);
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        for (const QString &line : listed)
            QVERIFY2(run.output.contains(line), qPrintable(line + "\n" + run.output));
        QVERIFY2(!run.errors.contains("ERROR"), qPrintable(run.errors));
        QCOMPARE(limitOf("hvq_konto"), QStringLiteral("20"));
        // A grant on the whole database that makes no code is not said to.
        QVERIFY2(!run.output.contains("jede Tabelle und Prozedur ändern"), qPrintable(run.output));
    }

    // One table of grant combinations: for the account hvgt_k each gives,
    // the listing of upgrade says what the raw client, logging in as it does
    // (from 127.0.0.1, with the account's default role), really can do
    // there afterwards; an account that may make tables stops the upgrade,
    // named, and one that may not is not named. The rows given says what the
    // client can do, so a fixture that reaches nothing shows up too.
    void listingIsWhatTheClientCanDo_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("grants");
        QTest::addColumn<QString>("can");
        QTest::addColumn<bool>("creates");
        QTest::newRow("a name ahead of a pattern over it")
            << "%"
            << "grant select on `hv\\_gk\\_a`.* to hvgt_k@'%'; "
               "grant insert, update, delete on `hv\\_gk%`.* to hvgt_k@'%'"
            << "lesen" << false;
        QTest::newRow("the longer of two patterns first")
            << "%"
            << "grant insert on `hv%`.* to hvgt_k@'%'; grant select on `hv\\_gk%`.* to hvgt_k@'%'"
            << "lesen" << false;
        QTest::newRow("an escaped name ahead of the plain one")
            << "%"
            << "grant select on hv_gk_a.* to hvgt_k@'%'; "
               "grant insert on `hv\\_gk\\_a`.* to hvgt_k@'%'"
            << "Zeilen schreiben" << false;
        QTest::newRow("a pattern's create that another row comes before")
            << "%"
            << "grant select on `hv\\_gk\\_a`.* to hvgt_k@'%'; "
               "grant create, drop on `hv\\_gk%`.* to hvgt_k@'%'"
            << "lesen" << false;
        QTest::newRow("a pattern's create that holds")
            << "%"
            << "grant select, create on `hv\\_gk%`.* to hvgt_k@'%'"
            << "lesen" << true;
        QTest::newRow("a role's table")
            << "%"
            << "create role hvgt_r; grant select on hv_gk_a.person to hvgt_r; "
               "grant hvgt_r to hvgt_k@'%'; set default role hvgt_r for hvgt_k@'%'"
            << "lesen" << false;
        QTest::newRow("a role's name added to an own pattern")
            << "%"
            << "grant insert on `hv\\_gk%`.* to hvgt_k@'%'; create role hvgt_r; "
               "grant select on `hv\\_gk\\_a`.* to hvgt_r; grant hvgt_r to hvgt_k@'%'; "
               "set default role hvgt_r for hvgt_k@'%'"
            << "lesen, Zeilen schreiben" << false;
        QTest::newRow("a role's rows merged with its role's")
            << "%"
            << "create role hvgt_r1; create role hvgt_r2; "
               "grant select on `hv\\_gk\\_a`.* to hvgt_r1; "
               "grant insert on `hv\\_gk%`.* to hvgt_r2; grant hvgt_r2 to hvgt_r1; "
               "grant hvgt_r1 to hvgt_k@'%'; set default role hvgt_r1 for hvgt_k@'%'"
            << "lesen" << false;
        QTest::newRow("PUBLIC alone")
            << "%"
            << "grant select on hv_gk_a.person to PUBLIC"
            << "lesen" << false;
        QTest::newRow("PUBLIC added to an own table")
            << "%"
            << "grant insert on hv_gk_a.person to hvgt_k@'%'; "
               "grant select on hv_gk_b.person to hvgt_k@'%'; "
               "grant select on hv_gk_a.person to PUBLIC"
            << "lesen, Zeilen schreiben" << false;
        QTest::newRow("PUBLIC's pattern behind its name")
            << "%"
            << "grant select on `hv\\_gk\\_a`.* to PUBLIC; grant insert on `hv%`.* to PUBLIC"
            << "lesen" << false;
        QTest::newRow("a table and a column")
            << "%"
            << "grant select on hv_gk_a.person to hvgt_k@'%'; "
               "grant update (NAME) on hv_gk_a.person to hvgt_k@'%'; "
               "grant select on hv_gk_b.person to hvgt_k@'%'"
            << "lesen, Zeilen schreiben" << false;
        QTest::newRow("a routine")
            << "%"
            << "grant execute on procedure hv_gk_a.ordnung_in to hvgt_k@'%'; "
               "grant select on hv_gk_b.person to hvgt_k@'%'"
            << "Prozeduren aufrufen" << false;
        QTest::newRow("a row for the client's host")
            << "%"
            << "insert into mysql.db (Host, Db, User, Select_priv) "
               "values ('127.0.0.1', 'hv\\\\_gk\\\\_a', 'hvgt_k', 'Y'); flush privileges"
            << "lesen" << false;
        QTest::newRow("a host's row ahead of any host's")
            << "127.0.0.1"
            << "insert into mysql.db (Host, Db, User, Select_priv) "
               "values ('%', 'hv\\\\_gk\\\\_a', 'hvgt_k', 'Y'); "
               "insert into mysql.db (Host, Db, User, Insert_priv) "
               "values ('127.0.0.1', 'hv%', 'hvgt_k', 'Y'); flush privileges"
            << "Zeilen schreiben" << false;
        // A row of no user applies to every account, behind its own row;
        // PUBLIC, once there, takes such rows of any host too.
        QTest::newRow("an anonymous row behind the account's own, and PUBLIC")
            << "%"
            << "insert into mysql.db (Host, Db, User, Select_priv) "
               "values ('%', 'hv\\\\_gk\\\\_a', 'hvgt_k', 'Y'); "
               "insert into mysql.db (Host, Db, User, Insert_priv) "
               "values ('%', 'hv\\\\_gk%', '', 'Y'); flush privileges; "
               "grant select on hv_gk_b.person to PUBLIC"
            << "lesen, Zeilen schreiben" << false;
    }

    void listingIsWhatTheClientCanDo()
    {
        QFETCH(QString, host);
        QFETCH(QString, grants);
        QFETCH(QString, can);
        QFETCH(bool, creates);
        dropCombinations();
        const QString account = "hvgt_k@" + host;
        testdb::adminExec(kDb, "create user hvgt_k@'" + host + "' identified by '" + kPw +
                                   "'; " + grants);
        const testdb::ClientRun run = testdb::dbServer({"upgrade", kDb});
        const Can client = whatTheClientCan(QStringLiteral("hvgt_k"), kPw);
        const QString limit = host == QLatin1String("%") ? limitOf(QStringLiteral("hvgt_k")) : "20";
        dropCombinations();
        QCOMPARE(sentenceOf(client), can);
        QCOMPARE(client.create, creates);
        const QString named = "Konto " + account + " darf in hv_gk_a Tabellen";
        if (creates) {
            QVERIFY2(run.exitCode == 5, qPrintable(run.output + run.errors));
            QVERIFY2(run.errors.contains(named), qPrintable(run.errors));
            return;
        }
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        QVERIFY2(!run.errors.contains(named), qPrintable(run.errors));
        const QString line = "Konto " + account + " kann in hv_gk_a " + can + ".";
        const QString everyone = "Rolle PUBLIC hat Rechte in hv_gk_a und gibt sie jedem Konto des "
                                 "Servers. Mit ihr kann man dort ";
        if (grants.contains(QLatin1String("hvgt_k"))) {
            QVERIFY2(run.output.contains(line + "\n"), qPrintable(line + "\n" + run.output));
            // An account whose roles reach only this database is one of its own.
            if (!grants.contains(QLatin1String("grant select on hv_gk_b")) &&
                !grants.contains(QLatin1String("`.*")) && !grants.contains(QLatin1String("mysql.db")))
                QVERIFY2(!run.output.contains("Konto " + account + " hat in hv_gk_a das Recht LESEN und"),
                         qPrintable(run.output));
        } else {
            // Reached by PUBLIC alone: counted in its line, not listed.
            QVERIFY2(run.output.contains(everyone + can + ". Allein durch sie erreichen "),
                     qPrintable(run.output));
            QVERIFY2(!run.output.contains("Konto " + account), qPrintable(run.output));
        }
        QCOMPARE(limit, QStringLiteral("20"));
        if (grants.contains(QLatin1String("PUBLIC")))
            QVERIFY2(run.output.contains(everyone), qPrintable(run.output));
        else
            QVERIFY2(!run.output.contains("Rolle PUBLIC"), qPrintable(run.output));
    }
};

QTEST_MAIN(GrantKindsTest)
#include "tst_grant_kinds.moc"
