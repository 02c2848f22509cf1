/*
 * Helpers for tests that work on the database server named by environment variables that
 * scripts/test (or OwnServer) set. Administrator work goes two ways: the mariadb client run as
 * root through the socket with SQL on its input, or named Qt SQL connections "admin_<database>"
 * that are reused between calls. Account checks run the client or a kit connection as a given
 * user. A fixture that cannot be made ends the whole program with qFatal, while adminQuery fails
 * only the running test function.
 */
#include "TestDb.h"
#include "TestPaths.h"

#include "kit/core/Exception.h"
#include "kit/db/Query.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace testdb {

// An empty value counts as unset, so callers only ever get a non-empty string.
QString env(const char *name)
{
    const QByteArray value = qgetenv(name);
    if (value.isEmpty())
        qFatal("%s is not set: run the tests through scripts/test", name);
    return QString::fromLocal8Bit(value);
}

QString serverText()
{
    return env("HARVELON_DB_HOST") + QLatin1Char(':') + env("HARVELON_DB_PORT");
}

QString adminUser()
{
    return env("HARVELON_ADMIN_USER");
}

QString adminPassword()
{
    return adminPasswordIn(env("HARVELON_RUN_DIR"));
}

// The first line starting with "password=" wins, and mid(9) drops those nine characters, so
// "password=abc" gives "abc".
QString adminPasswordIn(const QString &runDir)
{
    // Made by the server's first start, in a file only its owner reads.
    const QString path = runDir + QStringLiteral("/admin.cnf");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("password="))
            return QString::fromUtf8(line.mid(9));
    }
    qFatal("no password in %s", qPrintable(path));
}

// Without a record file the server's files live in the run folder itself; otherwise the record
// holds their folder, with its line end trimmed.
QString serverDirOf(const QString &runDir)
{
    QFile record(runDir + QStringLiteral("/server-folder"));
    if (!record.open(QIODevice::ReadOnly))
        return runDir;
    return QString::fromLocal8Bit(record.readAll()).trimmed();
}

QString userFor(const QString &right)
{
    // The right "LESEN", for example, reads HARVELON_LESEN_USER.
    return env(QStringLiteral("HARVELON_%1_USER").arg(right).toLatin1().constData());
}

QString passwordFor(const QString &right)
{
    return env(QStringLiteral("HARVELON_%1_PASSWORD").arg(right).toLatin1().constData());
}

// A fixture's command: its failure ends the test program, as the fixture is
// not there.
static void run(const QString &program, const QStringList &args, const QByteArray &input = {})
{
    // The input goes to the program's standard input, and any non-zero exit code is fatal, with
    // the program's error output in the message.
    const ClientRun r = runCommand(program, args, input);
    if (r.exitCode != 0)
        qFatal("%s %s failed: %s", qPrintable(program), qPrintable(args.join(' ')),
               qPrintable(r.errors));
}

void createMemberDb(const QString &name, bool demo)
{
    // A database of the tests is a demo database: the demo accounts get their
    // rights on it, with or without the demo members.
    const QStringList args{testpaths::source(QStringLiteral("/scripts/db-server")),
                           QStringLiteral("load"), name, QStringLiteral("--neu"),
                           demo ? QStringLiteral("demo") : QStringLiteral("demo-leer")};
    // The load command with "--neu" and either "demo" or "demo-leer".
    run(QStringLiteral("bash"), args);
}

void createDb(const QString &name, const QString &sql)
{
    // An existing database of that name is dropped, so each call starts from an empty one.
    adminExec(QString(), QStringLiteral("DROP DATABASE IF EXISTS %1; CREATE DATABASE %1 "
                                        "CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;")
                             .arg(name));
    adminExec(name, sql);
}

QString fixture(const QString &file)
{
    QFile f(testpaths::source(QStringLiteral("/tests/data/fixtures/")) + file);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("no fixture %s", qPrintable(file));
    return QString::fromUtf8(f.readAll());
}

void adminExec(const QString &database, const QString &sql)
{
    // Runs as root through the socket with the SQL on standard input, so it needs neither TCP nor
    // the administrator's password.
    run(QStringLiteral("mariadb"),
        {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + env("HARVELON_DB_SOCKET"),
         QStringLiteral("-u"), QStringLiteral("root"), database},
        sql.toUtf8());
}

QSqlDatabase openAdminConnection(const QString &name, const QString &database)
{
    // An existing connection is reused unopened. Its settings are set again on every call, so a
    // changed port or run folder takes effect; whether it opened is left to the caller.
    QSqlDatabase db = QSqlDatabase::contains(name)
                          ? QSqlDatabase::database(name, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    db.setHostName(env("HARVELON_DB_HOST"));
    db.setPort(env("HARVELON_DB_PORT").toInt());
    db.setDatabaseName(database);
    db.setUserName(adminUser());
    db.setPassword(adminPassword());
    db.open();
    return db;
}

QSqlDatabase adminConnection(const QString &database)
{
    const QString name = QStringLiteral("admin_") + database;
    // Reuses an open connection. A closed one, such as one closed when a server stopped, is set up
    // and opened again.
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name);
        if (db.isOpen())
            return db;
    }
    QSqlDatabase db = openAdminConnection(name, database);
    if (!db.isOpen())
        qFatal("admin connection: %s", qPrintable(db.lastError().text()));
    return db;
}

QStringList adminColumn(const QString &database, const QString &sql)
{
    // Gives the first column of each row in server order, and an empty list when there are no
    // rows.
    QSqlQuery q(adminConnection(database));
    if (!q.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    QStringList out;
    while (q.next())
        out.append(q.value(0).toString());
    return out;
}

QString adminValue(const QString &database, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(adminConnection(database));
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        qFatal("%s failed", qPrintable(sql));
    // Gives the first column of the first row, or "<no row>" when the query returns nothing.
    return q.next() ? q.value(0).toString() : QStringLiteral("<no row>");
}

void adminQuery(const QString &database, const QString &sql)
{
    QSqlQuery q(adminConnection(database));
    // Unlike the other admin helpers, a failure here fails only the current test function.
    QVERIFY2(q.exec(sql), qPrintable(sql));
}

// Gives one string per grant table, with each table's rows joined in a fixed order, so that
// snapshots taken before and after an action compare as lists. password_last_changed is removed
// because it would differ with no change in rights. proxies_priv contributes only its row count.
QStringList privilegeSnapshot()
{
    QStringList out;
    for (const char *sql :
         {"select group_concat(User, '@', Host, json_remove(Priv, '$.password_last_changed') "
          "order by User, Host) from mysql.global_priv",
          "select group_concat(concat_ws(',', User, Host, Db, Select_priv, Insert_priv, "
          "Update_priv, Delete_priv, Create_priv, Drop_priv, Grant_priv, Alter_priv, "
          "Execute_priv, Trigger_priv) order by User, Host, Db) from mysql.db",
          "select group_concat(concat_ws(',', User, Host, Db, Table_name, Table_priv, "
          "Column_priv) order by User, Host, Db, Table_name) from mysql.tables_priv",
          "select group_concat(concat_ws(',', User, Host, Db, Table_name, Column_name, "
          "Column_priv) order by User, Host, Db, Table_name, Column_name) "
          "from mysql.columns_priv",
          "select group_concat(concat_ws(',', User, Host, Db, Routine_name, Routine_type, "
          "Proc_priv) order by User, Host, Db, Routine_name) from mysql.procs_priv",
          "select group_concat(concat_ws(',', Host, User, Role, Admin_option) "
          "order by Host, User, Role) from mysql.roles_mapping",
          "select count(*) from mysql.proxies_priv"})
        out << adminValue(QString(), QString::fromLatin1(sql));
    return out;
}

QStringList serverAccountRows(bool anonymous)
{
    QStringList users{QStringLiteral("root"), adminUser()};
    // Each right adds both its account from the environment and the right's own name, so eight
    // names and eight placeholders.
    for (const QString right : {"LESEN", "SCHREIBEN", "ERWEITERT"})
        users << userFor(right) << right;
    QSqlQuery q(adminConnection(QString()));
    // With anonymous set, accounts with an empty user name are listed too. Each row reads
    // "User,Host,Priv".
    q.prepare(QStringLiteral("select User, Host, Priv from mysql.global_priv where User in (%1)%2 "
                             "order by User, Host")
                  .arg(QStringList(users.size(), QStringLiteral("?")).join(QStringLiteral(", ")),
                       anonymous ? QStringLiteral(" or User = ''") : QString()));
    for (const QString &user : users)
        q.addBindValue(user);
    if (!q.exec())
        qFatal("server accounts: %s", qPrintable(q.lastError().text()));
    QStringList out;
    while (q.next())
        out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()}
                   .join(QLatin1Char(','));
    return out;
}

ClientRun clientAs(const QString &user, const QString &password, const QString &database,
                   const QString &sql, const QStringList &options, int waitMs)
{
    QStringList args{QStringLiteral("--no-defaults"),
                     QStringLiteral("--host=") + env("HARVELON_DB_HOST"),
                     QStringLiteral("--port=") + env("HARVELON_DB_PORT"),
                     QStringLiteral("--user=") + user, QStringLiteral("--batch")};
    // Extra options come before the database name, which the client takes as its last argument.
    args << options;
    if (!database.isEmpty())
        args << database;
    QProcess p;
    // The password goes by the environment, not the command line.
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("MYSQL_PWD"), password);
    p.setProcessEnvironment(e);
    return runCommand(p, QStringLiteral("mariadb"), args, sql.toUtf8(), waitMs);
}

bool deniedByServer(const ClientRun &run)
{
    // MultilineOption lets ^ match at each line of the error output, so any one line starting
    // "ERROR <code> " with a listed code counts.
    static const QRegularExpression denied(
        QStringLiteral("^ERROR (1044|1045|1142|1143|1227|1370|1873|4151) "),
        QRegularExpression::MultilineOption);
    return denied.match(run.errors).hasMatch();
}

QStringList memberAndRightRows(const QString &database)
{
    // Members as "p|key|name|first name" and rights as "r|name|right", sorted together as text.
    // concat_ws skips NULL fields, so a row with a NULL value loses that part.
    return adminColumn(
        database, QStringLiteral("select concat_ws('|', 'p', PERSON_PK, NAME, VORNAME) from person "
                                 "union all select concat_ws('|', 'r', name, recht) from rolle "
                                 "order by 1"));
}

QStringList restoreDatabases()
{
    return adminColumn(QString(), "select SCHEMA_NAME from information_schema.SCHEMATA where "
                                  "SCHEMA_NAME like '%laden%' or SCHEMA_NAME like '%alt%' or "
                                  "SCHEMA_NAME like '%referenz%' order by 1");
}

QStringList restoreLeftovers()
{
    // In LIKE, "\_" matches a literal underscore, so only accounts starting with "hv_restore" are
    // listed.
    return restoreDatabases() + adminColumn(QString(), "select User from mysql.global_priv where "
                                                       "User like 'hv\\_restore%'");
}

QStringList codeNames(const QString &database)
{
    QSqlQuery q(adminConnection(QString()));
    // All three placeholders take the same database. Routines read as "PROCEDURE name" or
    // "FUNCTION name", views and triggers as their bare names.
    q.prepare(QStringLiteral(
        "select concat_ws(' ', ROUTINE_TYPE, ROUTINE_NAME) from information_schema.ROUTINES "
        "where ROUTINE_SCHEMA = ? union all select TABLE_NAME from information_schema.VIEWS "
        "where TABLE_SCHEMA = ? union all select TRIGGER_NAME from information_schema.TRIGGERS "
        "where TRIGGER_SCHEMA = ? order by 1"));
    for (int i = 0; i < 3; ++i)
        q.addBindValue(database);
    if (!q.exec())
        qFatal("codeNames: %s", qPrintable(q.lastError().text()));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QStringList restoreMarked(QStringList rows)
{
    // "r|ver_db|" is nine characters, so "r|ver_db|X" becomes "r|ver_db|restore X".
    for (QString &row : rows)
        if (row.startsWith(QStringLiteral("r|ver_db|")))
            row.insert(9, QStringLiteral("restore "));
    return rows;
}

ClientRun dbServer(const QStringList &args, const QByteArray &input)
{
    return runCommand(QStringLiteral("bash"),
                      QStringList{testpaths::source(QStringLiteral("/scripts/db-server"))} + args,
                      input);
}

ClientRun makeClubDatabase(const QString &db, const QString &manager, const QString &password)
{
    // Returns the failed load's run without making the account; the password and a newline go to
    // first-account's standard input.
    const ClientRun load = dbServer({QStringLiteral("load"), db});
    if (load.exitCode != 0)
        return load;
    return dbServer({QStringLiteral("first-account"), db, manager, QStringLiteral("ERWEITERT")},
                    password.toUtf8() + "\n");
}

std::unique_ptr<kit::db::Connection> connectTo(const QString &name, const QString &database,
                                               const QString &user, const QString &password)
{
    // A failed open is left to the caller; logsIn counts a kit::Exception from it as a refused
    // login.
    auto con = std::make_unique<kit::db::Connection>(name);
    con->setDatabase(database);
    con->setUsername(user);
    con->setPassword(password);
    con->setServer(serverText());
    con->open();
    return con;
}

void killConnection(kit::db::Connection &connection)
{
    // Asks the server for the id of this connection's own session, then kills that session as
    // root, leaving the connection object holding a dead session.
    kit::db::Query id(connection, QStringLiteral("id"),
                      {QStringLiteral("select connection_id() as id")});
    id.open();
    const QString n = id.fieldByName(QStringLiteral("id")).asString();
    id.close();
    adminExec(QString(), QStringLiteral("kill %1").arg(n));
}

void makeAccount(const QString &database, const QString &user, const QString &password)
{
    QString quoted = password;
    // Single quotes are doubled for the SQL literal, so it's becomes it''s.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    // Dropping first lets a repeated call replace the account. The account may only read the one
    // database.
    adminExec(database, QStringLiteral("DROP USER IF EXISTS '%1'@'%'; CREATE USER '%1'@'%' "
                                       "IDENTIFIED BY '%2'; GRANT SELECT ON %3.* TO '%1'@'%';")
                            .arg(user, quoted, database));
}

void makeClubAccount(const QString &database, const QString &user, const QString &password,
                     const QString &right)
{
    adminExec(database, QStringLiteral("call konto_anlegen('%1', '%', '%2', '%3', 0, 0, '', '', "
                                       "'', '', '', '')")
                            .arg(user, password, right));
}

bool writesMembers(const QString &database, const QString &user, const QString &password)
{
    // The update matches no rows, so it changes nothing and succeeds only if the server grants the
    // user UPDATE on person.
    return clientAs(user, password, database,
                    QStringLiteral("update person set NAME = NAME where 1 = 0"))
               .exitCode == 0;
}

bool logsIn(const QString &database, const QString &user, const QString &password)
{
    try {
        // The connection is closed again at once when the temporary is destroyed; only whether
        // opening threw matters.
        connectTo(QStringLiteral("logs_in_") + user, database, user, password);
        return true;
    } catch (const kit::Exception &) {
        return false;
    }
}

void dropAccounts(const QString &database, const QString &pattern)
{
    // quote() yields 'user'@'host' forms ready for DROP USER; the pattern is a LIKE pattern, so
    // "hv%" drops every account starting with hv.
    const QStringList names =
        adminColumn(database, QStringLiteral("select concat(quote(User), '@', quote(Host)) from "
                                             "mysql.global_priv where User like '%1'")
                                  .arg(pattern));
    for (const QString &k : names)
        adminExec(database, QStringLiteral("drop user ") + k);
}

} // namespace testdb
