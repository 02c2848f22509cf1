/*
 * Builds the reference database from db/schema.sql, either in the run's own session (make) or in a
 * forked child with a session of its own (start, then done to wait). The state names the database
 * before it is created, so an interrupted run can still find and drop it. drop, which the
 * destructor also calls, waits for any child and removes the database over the run's session
 * wherever this object made it.
 */
#include "restore/Reference.h"

#include "restore/Builders.h"
#include "restore/RestoreRun.h"
#include "restore/Words.h"

#include <sys/wait.h>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace restore {

namespace {

const QByteArray kFailed = "Aus db/schema.sql ließ sich keine Vergleichsdatenbank anlegen (siehe "
                           "oben); nichts geändert.\n";

} // namespace

bool runSchema(RootSession &root, const QString &sqlDir, const QByteArray &db)
{
    // made is computed first, so the reset in the return still happens when USE or the schema
    // fails.
    const bool made = root.run("USE " + RootSession::ident(db)) &&
                      root.runFile(sqlDir + "/schema.sql", {});
    // A reset that succeeds leaves the schema's error as it was.
    return root.reset() && made;
}

bool makeReferenceDb(RootSession &root, const QString &sqlDir, const QByteArray &name)
{
    const bool made = root.run("CREATE DATABASE " + RootSession::ident(name) +
                               " CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci") &&
                      runSchema(root, sqlDir, name);
    if (!made)
        tell(worded(root.error()) + "\n");
    return made;
}

Reference::~Reference()
{
    drop();
}

bool Reference::make(RestoreRun &run)
{
    if (m_made)
        return true;
    m_root = &run.root;
    // A kill while it is made leaves it named: the state names it first.
    if (!run.dropDatabase(run.state.ref)) {
        tell(worded(run.root.error()) + "\n");
        return false;
    }
    m_name = pickFreeName(run, "referenz");
    if (m_name.isEmpty())
        return false;
    run.state.ref = m_name;
    run.writeState();
    // m_made is set before the database is created, so drop also removes one that was only half
    // built.
    m_made = true;
    if (!makeReferenceDb(run.root, run.sqlDir, m_name)) {
        tell(kFailed);
        return false;
    }
    if (run.halt)
        run.halt(Step::ReferenceMade);
    return true;
}

bool Reference::start(RestoreRun &run, const QByteArray &name)
{
    m_root = &run.root;
    m_name = name;
    m_made = true;
    // The buffers are flushed before the fork so that the child does not print the parent's
    // pending output a second time.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t parent = ::getpid();
    m_child = ::fork();
    if (m_child == 0) {
        // It dies with the run, whatever ends it.
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
            ::_exit(1);
        // Nothing of the run's: not its lock, nor its session, which stays
        // the parent's, untouched (no destructor runs here).
        ::closefrom(3);
        RootSession root;
        bool ok = root.open(qgetenv("HARVELON_DB_SOCKET"));
        if (!ok)
            tell(worded(root.error()) + "\n");
        if (ok && run.halt)
            run.halt(Step::Reference);
        ok = ok && makeReferenceDb(root, run.sqlDir, name);
        std::fflush(stderr);
        ::_exit(ok ? 0 : 1);
    }
    return m_child > 0;
}

bool Reference::done()
{
    int status = 0;
    // Success needs a normal exit with status 0; a killed child or a failed wait counts as
    // failure.
    const bool ok = m_child > 0 && ::waitpid(m_child, &status, 0) == m_child && WIFEXITED(status) &&
                    WEXITSTATUS(status) == 0;
    // m_child is reset so that drop does not wait on the same child again.
    m_child = -1;
    if (!ok)
        tell(kFailed);
    return ok;
}

void Reference::drop()
{
    // Waiting first keeps the child from still building while the database is dropped.
    if (m_child > 0) {
        int status = 0;
        ::waitpid(m_child, &status, 0);
        m_child = -1;
    }
    if (m_made && m_root)
        m_root->run("DROP DATABASE IF EXISTS " + RootSession::ident(m_name));
    m_made = false;
}

} // namespace restore
