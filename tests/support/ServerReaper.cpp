#include "ServerReaper.h"
#include "TestPaths.h"

#include <QtGlobal>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testdb {

namespace {

void removeAtExit(const char *script, const char *folderVariable, const QString &folder)
{
    // Made before the fork: the child may only make async-signal-safe calls.
    const QByteArray watch =
        QByteArrayLiteral("cat >/dev/null; [ -d \"$3\" ] || exit 0; "
                          "env \"$2=$3\" bash \"$1\" remove; rm -rf -- \"$3\"");
    const QByteArray path = testpaths::source(QStringLiteral("/scripts/") + QLatin1String(script))
                                .toLocal8Bit();
    const QByteArray dir = folder.toLocal8Bit();
    const char *argv[] = {"bash",         "-c",           watch.constData(), "hv-test-reaper",
                          path.constData(), folderVariable, dir.constData(),   nullptr};

    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        qFatal("no pipe for the server's watcher");
    const pid_t child = ::fork();
    if (child < 0)
        qFatal("cannot start the server's watcher");
    if (child == 0) {
        ::setsid();
        // The grandchild is the watcher: its parent ends at once, so it is
        // no longer in this process's tree.
        if (::fork() != 0)
            ::_exit(0);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(ends[0], 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::close_range(3, ~0U, 0);
        ::execv("/bin/bash", const_cast<char *const *>(argv));
        ::_exit(127);
    }
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Never closed: the watcher sees the end of the pipe when this process ends.
    Q_UNUSED(ends[1]);
}

} // namespace

void removeServerAtExit(const QString &runDir)
{
    removeAtExit("db-server", "HARVELON_RUN_DIR", runDir);
}

void removeCupsServerAtExit(const QString &cupsDir)
{
    removeAtExit("cups-server", "HARVELON_CUPS_DIR", cupsDir);
}

} // namespace testdb
