#include "restore/RunLock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace restore {

namespace {

int lockFile(const QString &runDir, const QByteArray &name)
{
    return ::open(QFile::encodeName(runDir + "/restore-" + QString::fromUtf8(name) + ".lock").constData(),
                  O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

} // namespace

RunLock::~RunLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RunLock::take(const QString &runDir, const QByteArray &name)
{
    m_fd = lockFile(runDir, name);
    return m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
}

bool busy(const QString &runDir, const QByteArray &name)
{
    // A lock of its own: flock locks belong to an opening, so one this
    // process holds counts too.
    RunLock probe;
    return !probe.take(runDir, name);
}

} // namespace restore
