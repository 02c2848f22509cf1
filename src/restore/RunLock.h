#pragma once

#include <QByteArray>
#include <QString>

namespace restore {

// One restore of a name at a time: restore-NAME.lock in the run folder,
// held while a command works on the name; a run that dies lets go of it.
class RunLock
{
public:
    RunLock() = default;
    ~RunLock();
    RunLock(const RunLock &) = delete;
    RunLock &operator=(const RunLock &) = delete;

    // False when another run holds it.
    bool take(const QString &runDir, const QByteArray &name);

private:
    int m_fd = -1;
};

// Whether a run works on the name now.
bool busy(const QString &runDir, const QByteArray &name);

} // namespace restore
