/*
 * Carries a restore's shared pieces (the session, its folders, its state) and the helpers its
 * steps use over that session. The state is written before each step and read back by later
 * commands of the same run. clearState removes the loading account, then the three named
 * databases, then the run's own folders and the state file, in that order.
 */
#include "restore/RestoreRun.h"

#include "restore/LoadStep.h"
#include "restore/Words.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace restore {

namespace {

// A folder the state names, where it is restore's own: prefix then letters
// and digits only (mktemp's), nothing else is removed.
void removeOwnFolder(const QByteArray &folder, const QString &prefix)
{
    const QString path = QFile::decodeName(folder);
    // Both checks must pass before anything is removed: with the prefix /tmp/hv-restore., the path
    // /tmp/hv-restore.aB3 is removed, but /tmp/hv-restore.a/b and /tmp/other are not.
    if (!path.startsWith(prefix))
        return;
    static const QRegularExpression tail("^[A-Za-z0-9]+$");
    if (!tail.match(path.mid(prefix.size())).hasMatch())
        return;
    QDir(path).removeRecursively();
}

} // namespace

RestoreRun::RestoreRun(RootSession &session, const QString &sql, const QString &run,
                       const QByteArray &db)
    : root(session), sqlDir(sql), runDir(run), name(db)
{
}

QString RestoreRun::statePath() const
{
    return stateFile(runDir, name);
}

void RestoreRun::step(Step s)
{
    state.step = stepText(s);
    writeState();
    // halt runs after the state is written, so a test that stops here finds the step already on
    // disk.
    if (halt)
        halt(s);
}

void RestoreRun::writeState()
{
    if (!recorded)
        return;
    restore::writeState(statePath(), state);
}

void RestoreRun::readState()
{
    state = restore::readState(statePath());
}

bool RestoreRun::sql(const char *file, const Vars &vars, Rows *rows)
{
    return root.runFile(sqlDir + "/" + file, vars, rows);
}

bool RestoreRun::exists(const QByteArray &db)
{
    return databaseExists(root, db);
}

bool databaseExists(RootSession &root, const QByteArray &db)
{
    // An empty name is never looked up and counts as absent.
    return !db.isEmpty() &&
           !root.value("SELECT 1 FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = " +
                       root.literal(db))
                .isEmpty();
}

QByteArray unchanged(RootSession &root, const QByteArray &name)
{
    return databaseExists(root, name) ? "Die Datenbank " + name + " ist unverändert. "
                                      : "Die Datenbank " + name + " wurde nicht angelegt. ";
}

bool RestoreRun::hasTables(const QByteArray &db)
{
    return !db.isEmpty() &&
           !root.value("SELECT 1 FROM information_schema.TABLES WHERE TABLE_SCHEMA = " +
                       root.literal(db) + " AND TABLE_TYPE = 'BASE TABLE' LIMIT 1")
                .isEmpty();
}

bool RestoreRun::dropDatabase(const QByteArray &db)
{
    // An empty name counts as dropped, so the unused names of a state pass.
    return db.isEmpty() || root.run("DROP DATABASE IF EXISTS " + RootSession::ident(db));
}

bool RestoreRun::use(const QByteArray &db)
{
    return root.run("USE " + RootSession::ident(db));
}

bool RestoreRun::clearState()
{
    // The loading account goes first, then the databases; the state file
    // goes only with all of them, so that it names what is left.
    bool cleared = true;
    // Each failure is said and the remaining steps are still tried, so a single call removes as
    // much as it can.
    if (!state.account.isEmpty() && !loaderGone(root, sqlDir, state.account)) {
        tell(worded(root.error()) + "\n");
        cleared = false;
    }
    for (const QByteArray &db : {state.staging, state.copy, state.ref}) {
        if (!dropDatabase(db)) {
            tell(worded(root.error()) + "\n");
            cleared = false;
        }
    }
    if (!cleared)
        return false;
    removeOwnFolders(runDir, state);
    QFile::remove(statePath());
    QFile::remove(statePath() + ".neu");
    return true;
}

void removeOwnFolders(const QString &runDir, const RestoreState &state)
{
    removeOwnFolder(state.folder, qEnvironmentVariable("TMPDIR", "/tmp") + "/hv-restore.");
    removeOwnFolder(state.work, runDir + "/restore-arbeit.");
}

QByteArray schemaVersionIn(const QString &sqlDir)
{
    QFile f(sqlDir + "/schema.sql");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Only a whole line of exactly this form matches; without such a line, or without the file,
    // the result is empty.
    static const QRegularExpression row("^SELECT 'ver_db', '([^']*)' FROM DUAL$",
                                        QRegularExpression::MultilineOption);
    return row.match(QString::fromUtf8(f.readAll())).captured(1).toUtf8();
}

} // namespace restore
