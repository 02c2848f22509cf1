#pragma once

#include "Command.h"
#include "kit/db/Connection.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

// The private server that scripts/test starts, as the tests reach it. Every
// value comes from the environment; a missing one fails the test run.
namespace testdb {

QString env(const char *name);
// "127.0.0.1:PORT", as the login form's server text.
QString serverText();
QString adminUser();
// The administrator's password, from admin.cnf in the server's run folder;
// of the server whose run folder is given.
QString adminPassword();
QString adminPasswordIn(const QString &runDir);
// The folder of the server's own files (data, socket, pid, log, files) of a
// run folder: the one its server-folder names (scripts/common.sh), or the
// run folder itself.
QString serverDirOf(const QString &runDir);
// Account name and password of the account with the given right
// ("LESEN", "SCHREIBEN", "ERWEITERT").
QString userFor(const QString &right);
QString passwordFor(const QString &right);

// Makes (or remakes: load --neu) a member database from db/schema.sql as a
// demo database: the demo accounts with their rolle rows and rights; with
// demo set, the demo members too.
void createMemberDb(const QString &name, bool demo = false);
// Makes (or remakes) a database of a test's own, in the member database's
// character set and collation, and runs the statements in it.
void createDb(const QString &name, const QString &sql);
// The statements of a file in tests/data/fixtures, as text.
QString fixture(const QString &file);
// Runs statements on the server as the administrator (mariadb client).
void adminExec(const QString &database, const QString &sql);
// A Qt connection of its own, as the administrator, for checks behind the
// program's back. Named after the database.
QSqlDatabase adminConnection(const QString &database);
// A connection of the given name as the administrator, opened (not open when
// the server refused it: lastError says why); for a thread of a test's own,
// which removes it when done.
QSqlDatabase openAdminConnection(const QString &name, const QString &database);
// First column of every row of a query run through adminConnection.
QStringList adminColumn(const QString &database, const QString &sql);
// First column of the first row of a query run through adminConnection with
// positional values bound; "<no row>" without a row. A failure ends the test
// program.
QString adminValue(const QString &database, const QString &sql, const QVariantList &values = {});
// One statement through adminConnection; a failure fails the running test
// function, which goes on.
void adminQuery(const QString &database, const QString &sql);
// User, host and privileges, "user,host,priv", of the server's own accounts
// (root, the administrator, the account of each right) and of the three
// roles; with anonymous set, of the anonymous account too. In the order of
// user and host.
QStringList serverAccountRows(bool anonymous = false);

// The server's privilege tables (mysql.global_priv, db, tables_priv,
// columns_priv, procs_priv, roles_mapping, proxies_priv) as rows of text, for
// a check that nothing changed them. A login's stamp is left out.
QStringList privilegeSnapshot();

// Runs statements with the mariadb client as the given account over TCP,
// outside the program; database may be empty. Options go to the client
// after its own; one still running after waitMs fails the test.
ClientRun clientAs(const QString &user, const QString &password, const QString &database,
                   const QString &sql, const QStringList &options = {}, int waitMs = 120000);
// Whether the client's errors hold the server's refusal of a missing right
// or login, told by its number: the server's words are German.
bool deniedByServer(const ClientRun &run);

// Runs scripts/db-server with the arguments (e.g. "upgrade", NAME) on the
// tests' server, the input on its standard input, and says what it printed.
ClientRun dbServer(const QStringList &args, const QByteArray &input = {});
// A club's own database, as its administrator makes one: load, then
// first-account with its manager (ERWEITERT). The first run that failed,
// else the last.
ClientRun makeClubDatabase(const QString &db, const QString &manager, const QString &password);

// A kit connection of the given name to a database of the private server,
// open, as the given account.
std::unique_ptr<kit::db::Connection> connectTo(const QString &name, const QString &database,
                                               const QString &user, const QString &password);

// Has the server end the connection, so that the program meets it dropped.
void killConnection(kit::db::Connection &connection);

// An account of a test's own, made afresh with the password, that may read
// the database (from any host, as the tests reach the server over TCP).
void makeAccount(const QString &database, const QString &user, const QString &password);
// An account of a member database, made by its account procedure as the
// administrator: the password and the right, no descriptive fields.
void makeClubAccount(const QString &database, const QString &user, const QString &password,
                     const QString &right);
// True when the account may change members in the database, tried with the
// raw client by an update that touches no row: the server gives it
// SCHREIBEN or ERWEITERT.
bool writesMembers(const QString &database, const QString &user, const QString &password);
// True when the account logs in to the database with the password.
bool logsIn(const QString &database, const QString &user, const QString &password);

// A club's members and rights as rows ("p|key|name|first name",
// "r|name|recht"), for a check that nothing changed them.
QStringList memberAndRightRows(const QString &database);
// The names of a database's routines, views and triggers.
QStringList codeNames(const QString &database);
// The databases restore makes for its runs (loading, copy, reference).
QStringList restoreDatabases();
// Those databases and restore's loading accounts: what a run may not leave.
QStringList restoreLeftovers();

// Rows of a club's data, "r|name|recht" among them, as they stand while
// the database's code is away for a restore: the version row marked.
QStringList restoreMarked(QStringList rows);

// Drops every account of the server whose name is like the pattern (an SQL
// "like" pattern).
void dropAccounts(const QString &database, const QString &pattern);

} // namespace testdb
