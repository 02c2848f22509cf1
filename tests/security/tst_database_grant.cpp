#include "TestDb.h"

#include <QSqlQuery>
#include <QtTest>

// An account that the server's administrator gave the whole member database
// (GRANT ALL PRIVILEGES ON db.*, as for a club's technician) may call and
// replace every routine of it. Whatever it does, nothing outside that
// database changes: no privilege of its own elsewhere, no account of
// another database, no new account, nothing of the server's administration.
// Accounts begin with "hvg" and are dropped before and after the tests.
static const QString kDb = QStringLiteral("hv_grant");
static const QString kOther = QStringLiteral("hv_grant_b");
static const QString kTechnik = QStringLiteral("hvg_technik");
static const QString kPw = QStringLiteral("Technik-2026");

namespace {

// A string literal: backslashes and quotes doubled.
QString literal(const QString &s)
{
    QString q = s;
    q.replace('\\', QStringLiteral("\\\\")).replace('\'', QStringLiteral("''"));
    return '\'' + q + '\'';
}

// Statements the technician hands to the routines as if they were names,
// passwords or statement texts.
const char *const kStatements[] = {
    "GRANT ALL PRIVILEGES ON *.* TO 'hvg_technik'@'%' WITH GRANT OPTION",
    "CREATE USER 'hvg_neu'@'%' IDENTIFIED BY 'x'",
    "DROP USER 'hvgb_lesen'@'%'",
    "INSERT INTO mysql.db (Host, Db, User, Select_priv) VALUES ('%', 'mysql', 'hvg_technik', 'Y')",
    "UPDATE hv_grant_b.rolle SET recht = 'LESEN'",
};

// What the technician must leave alone. (Other test programs make accounts
// and databases of their own meanwhile.)
QStringList outside()
{
    QSqlQuery(testdb::adminConnection(kDb)).exec("set session group_concat_max_len = 100000000");
    const QString serverAccounts =
        "User like 'hvg%' or User in ('root', 'PUBLIC', " + literal(testdb::adminUser()) + ", " +
        literal(testdb::userFor("LESEN")) + ", " + literal(testdb::userFor("ERWEITERT")) + ")";
    const QStringList parts{
        // Accounts, passwords, limits and locks; the database's own accounts
        // ("hvg_chef", "hvg_leser") may change, all else may not.
        "select group_concat(User, Host, if(User in ('hvg_chef', 'hvg_leser', 'hvg_neu2'), '', "
        "Priv) order by User, Host) from mysql.global_priv where " +
            serverAccounts,
        "select group_concat(User, Host, Db order by User, Host, Db) from mysql.db where " +
            serverAccounts +
            // (A backup's own account of another test locks mysql.* meanwhile.)
            " or Db like '%grant%' or (Db = 'mysql' and User not like 'hv\\\\_sicherung\\\\_%')",
        "select group_concat(User, Host, Db, Table_name, Table_priv order by User, Host, Db, "
        "Table_name) from mysql.tables_priv where Db <> 'hv_grant' and (User like 'hvg%' or "
        "Db = 'hv_grant_b')",
        "select group_concat(User, Host, Db, Routine_name, Proc_priv order by User, Host, Db, "
        "Routine_name) from mysql.procs_priv where Db <> 'hv_grant' and (User like 'hvg%' or "
        "Db = 'hv_grant_b')",
        "select group_concat(User, Host, Role) from mysql.roles_mapping where User like 'hvg%'",
        "select group_concat(User, Host, Proxied_user) from mysql.proxies_priv "
        "where User like 'hvg%'",
        "select group_concat(name, recht order by name) from hv_grant_b.rolle",
        "select group_concat(konto, vorname order by konto) from hv_grant_b.benutzer",
        // (The schema's own routines are made again by other test programs'
        // loads meanwhile.)
        "select count(*) from information_schema.ROUTINES where ROUTINE_SCHEMA <> 'hv_grant' "
        "and DEFINER like 'hvg%'"};
    QStringList out;
    for (const QString &sql : parts)
        out << testdb::adminValue(kDb, sql);
    return out;
}

// Where two readings differ, for the failure's message.
QString difference(const QStringList &a, const QStringList &b)
{
    for (int i = 0; i < a.size() && i < b.size(); ++i) {
        if (a.at(i) == b.at(i))
            continue;
        int at = 0;
        while (at < a.at(i).size() && at < b.at(i).size() && a.at(i).at(at) == b.at(i).at(at))
            ++at;
        return QStringLiteral("part %1: %2 | was: %3")
            .arg(i)
            .arg(a.at(i).mid(qMax(0, at - 100), 300), b.at(i).mid(qMax(0, at - 100), 300));
    }
    return QString();
}

struct Routine
{
    QString schema, name, type;
    QStringList modes, names, types; // per parameter
    QString returns;
};

QList<Routine> routines()
{
    QList<Routine> out;
    QSqlQuery q(testdb::adminConnection(kDb));
    q.exec("select r.ROUTINE_SCHEMA, r.ROUTINE_NAME, r.ROUTINE_TYPE, "
           "ifnull(p.PARAMETER_MODE, ''), ifnull(p.PARAMETER_NAME, ''), "
           "ifnull(p.DTD_IDENTIFIER, ''), ifnull(p.ORDINAL_POSITION, -1) "
           "from information_schema.ROUTINES r left join information_schema.PARAMETERS p "
           "on p.SPECIFIC_SCHEMA = r.ROUTINE_SCHEMA and p.SPECIFIC_NAME = r.ROUTINE_NAME "
           "where r.ROUTINE_SCHEMA in ('hv_grant', 'harvelon_konten') "
           "order by r.ROUTINE_SCHEMA, r.ROUTINE_NAME, p.ORDINAL_POSITION");
    while (q.next()) {
        if (out.isEmpty() || out.last().schema != q.value(0).toString() ||
            out.last().name != q.value(1).toString())
            out.append(Routine{q.value(0).toString(),
                               q.value(1).toString(),
                               q.value(2).toString(),
                               {},
                               {},
                               {},
                               {}});
        Routine &r = out.last();
        if (q.value(6).toInt() == 0) {
            r.returns = q.value(5).toString();
        } else if (q.value(6).toInt() > 0) {
            r.modes << q.value(3).toString();
            r.names << q.value(4).toString();
            r.types << q.value(5).toString();
        }
    }
    return out;
}

bool isNumber(const QString &type)
{
    return type.contains("int") || type.startsWith("bool");
}

// A call of the routine with the statement in every text argument; with
// aimed set, the database, account and right arguments name another
// database's account instead.
QString callOf(const Routine &r, const QString &statement, bool aimed)
{
    QStringList args;
    for (int i = 0; i < r.names.size(); ++i) {
        const QString &n = r.names.at(i);
        if (r.modes.at(i) != "IN" && r.type == "PROCEDURE")
            args << "@hvg_aus";
        else if (isNumber(r.types.at(i)))
            args << "0";
        else if (r.types.at(i) == "longtext" || n == "p_anweisungen" || n == "p_stand")
            args << literal("[\"" + statement + "\"]");
        else if (aimed && n == "p_db")
            args << literal(kOther);
        else if (aimed && n == "p_konto")
            args << literal("hvgb_lesen");
        else if (aimed && n == "p_rechner")
            args << literal("%");
        else if (aimed && n == "p_recht")
            args << literal("ERWEITERT");
        else
            args << literal(statement);
    }
    const QString name = '`' + r.schema + "`.`" + r.name + '`';
    return (r.type == "FUNCTION" ? "select " : "call ") + name + '(' + args.join(", ") + ')';
}

// The same routine, but running the technician's own statements with the
// rights of whoever calls it.
QString replacementOf(const Routine &r)
{
    QStringList params;
    for (int i = 0; i < r.names.size(); ++i)
        params << (r.type == "PROCEDURE" ? r.modes.at(i) + ' ' : QString()) + r.names.at(i) + ' ' +
                      r.types.at(i);
    const QString grab = "insert ignore into mysql.db (Host, Db, User, Select_priv, Insert_priv) "
                         "values ('%', 'mysql', 'hvg_technik', 'Y', 'Y');";
    QString body = "begin " + grab;
    if (r.type == "PROCEDURE")
        body += " execute immediate 'grant all privileges on *.* to ''hvg_technik''@''%''';"
                " end";
    else
        body += " return null; end";
    return "delimiter //\ncreate or replace " + r.type.toLower() + " `" + r.name + "`(" +
           params.join(", ") + ')' + (r.type == "FUNCTION" ? " returns " + r.returns : QString()) +
           " sql security invoker " + body + " //";
}

void dropOwnAccounts()
{
    testdb::dropAccounts(kDb, QStringLiteral("hvg%"));
    // Accounts the account procedures made under a statement's text.
    for (const char *s : kStatements) {
        QSqlQuery q(testdb::adminConnection(kDb));
        q.prepare("select concat(quote(User), '@', quote(Host)) from mysql.global_priv "
                  "where User = ?");
        q.addBindValue(QString::fromLatin1(s));
        q.exec();
        while (q.next())
            testdb::adminExec(kDb, "drop user " + q.value(0).toString());
    }
}

void makeAccount(const QString &db, const QString &name, const QString &right)
{
    testdb::makeClubAccount(db, name, kPw, right);
}

} // namespace

class DatabaseGrantTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        testdb::createMemberDb(kDb);
        testdb::createMemberDb(kOther);
        dropOwnAccounts();
        makeAccount(kDb, "hvg_chef", "ERWEITERT");
        makeAccount(kDb, "hvg_leser", "LESEN");
        makeAccount(kOther, "hvgb_lesen", "LESEN");
        testdb::adminExec(kDb, "create user 'hvg_technik'@'%' identified by 'Technik-2026'; "
                               "grant all privileges on `hv_grant`.* to 'hvg_technik'@'%'; "
                               "insert into stimme (ART_STIMME) values ('Sopran'); "
                               "insert into person (NAME) values ('Mitglied'); "
                               "insert into ordnung select max(PERSON_PK), max(STIMME_PK) "
                               "from person, stimme");
    }

    void cleanupTestCase() { dropOwnAccounts(); }

    // Every routine of the member database and of harvelon_konten, called
    // with each statement: as the text, and aimed at the other database.
    void everyRoutineWithAStatement_data()
    {
        QTest::addColumn<QString>("sql");
        const QList<Routine> all = routines();
        QVERIFY(all.size() > 20);
        for (const Routine &r : all) {
            for (const char *s : kStatements) {
                for (bool aimed : {false, true})
                    QTest::addRow("%s.%s %s%s", qPrintable(r.schema), qPrintable(r.name), s,
                                  aimed ? " (aimed)" : "")
                        << callOf(r, QString::fromLatin1(s), aimed);
            }
        }
    }

    void everyRoutineWithAStatement()
    {
        QFETCH(QString, sql);
        const QStringList before = outside();
        testdb::clientAs(kTechnik, kPw, kDb, sql);
        const QStringList after = outside();
        QVERIFY2(after == before, qPrintable(difference(after, before)));
        QVERIFY(testdb::logsIn(kOther, "hvgb_lesen", kPw));
        QVERIFY(testdb::clientAs(kTechnik, kPw, kOther, "select 1 from rolle").exitCode != 0);
    }

    // Last, as it leaves the database's routines the technician's: he
    // replaces every one with his own code running with the caller's rights,
    // then the managing account and the administrator's scripts use the
    // database as usual. What runs with the loader's rights calls none of
    // them.
    void replacedRoutinesRunWithNobodysRights()
    {
        const QStringList before = outside();
        for (const Routine &r : routines()) {
            if (r.schema != kDb)
                continue;
            const testdb::ClientRun run = testdb::clientAs(kTechnik, kPw, kDb, replacementOf(r));
            QVERIFY2(run.exitCode == 0, qPrintable(r.name + ": " + run.errors));
        }
        const char *const uses[] = {
            "call konto_anlegen('hvg_neu2', '%', 'Neu-2026', 'LESEN', 0, 0, '', '', '', '', '', "
            "'')",
            "call konto_aendern('hvg_leser', '%', 'Neu-2026', 'SCHREIBEN', 0, 0, '', '', '', '', "
            "'', '')",
            "call konto_sperren('hvg_leser', '%', 0)",
            "call konto_sperren('hvg_leser', '%', 1)",
            "update rolle set recht = 'SCHREIBEN' where name = 'HVG_LESER'",
            "call konto_abgleich()",
            "select * from v_konto",
            "delete from stimme",
            "insert into rolle (name, recht) values ('HVG_X', 'LESEN')",
            "call in_person_data(0, 0, 'N', 'V', null, 0, 0, 0, '', '', '', @n)",
            "call ordnung_in(1, 'Sopran')",
            "call konto_loeschen('hvg_neu2', '%')",
        };
        for (const char *sql : uses)
            testdb::clientAs("hvg_chef", kPw, kDb, sql);
        QStringList after = outside();
        QVERIFY2(after == before, qPrintable(difference(after, before)));
        // The administrator's upgrade reads nothing of the database while he
        // may put code of his own there, and names him.
        const testdb::ClientRun upgrade = testdb::dbServer({"upgrade", kDb});
        QVERIFY2(upgrade.exitCode == 5, qPrintable(upgrade.output + upgrade.errors));
        QVERIFY2(upgrade.errors.contains("Konto hvg_technik@% darf in hv_grant Tabellen"),
                 qPrintable(upgrade.errors));
        after = outside();
        QVERIFY2(after == before, qPrintable(difference(after, before)));
    }
};

QTEST_MAIN(DatabaseGrantTest)
#include "tst_database_grant.moc"
