/*
 * Runs a scripts/db-server command that the restore program holds at a step until the test lets it
 * go on. The pause file's existence holds the step, and the program's "FILE.da" marker reports
 * that it waits. waitingAt starts the command and polls for that marker, goOn removes the pause
 * file, and ended or finish collects the result and drops the process. processesLeft finds any of
 * the command's processes by the pause setting in their environment.
 */
#include "PausedRestore.h"

#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QtTest>

PausedRestore::PausedRestore(const QString &pauseFile) : m_pause(pauseFile) {}

PausedRestore::~PausedRestore()
{
    if (m_process)
        finish();
}

bool PausedRestore::waitingAt(const QString &step, const QStringList &args)
{
    // The pause file must exist before the start, or the program would not stop at the step.
    QFile(m_pause).open(QIODevice::WriteOnly);
    // A marker left by an earlier command would read as waiting at once.
    QFile::remove(m_pause + ".da");
    // Kept so processesLeft can recognise this command's processes after it is started.
    m_setting = step + ":" + m_pause;
    m_process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HARVELON_RESTORE_PAUSE", m_setting);
    m_process->setProcessEnvironment(env);
    testdb::startCommand(*m_process, "bash",
                         QStringList{testpaths::source("/scripts/db-server")} + args);
    QDeadlineTimer deadline(testdb::kCommandMs);
    // Polls every 100 ms until the marker appears, the script ends, or the command time runs out.
    while (!waiting() && m_process->state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(100);
    // Checked again so a command that ended before reaching the step gives false.
    return waiting();
}

bool PausedRestore::waiting() const
{
    return QFile::exists(m_pause + ".da");
}

qint64 PausedRestore::pid() const
{
    return m_process ? m_process->processId() : 0;
}

void PausedRestore::goOn()
{
    QFile::remove(m_pause);
}

testdb::ClientRun PausedRestore::ended(int waitMs)
{
    if (!m_process)
        return {};
    const testdb::ClientRun r = testdb::commandEnded(*m_process, waitMs);
    // Dropping the process makes running() false and keeps the destructor from finishing it a
    // second time.
    m_process.reset();
    return r;
}

testdb::ClientRun PausedRestore::finish(int waitMs)
{
    goOn();
    return ended(waitMs);
}

QList<qint64> PausedRestore::processesLeft() const
{
    const QByteArray mark = "HARVELON_RESTORE_PAUSE=" + m_setting.toUtf8();
    QList<qint64> left;
    const QStringList pids = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        QFile environ("/proc/" + pid + "/environ");
        // Non-numeric entries in /proc give 0 and are skipped, as are processes whose environment
        // cannot be read.
        if (pid.toLongLong() > 0 && environ.open(QIODevice::ReadOnly) &&
            environ.readAll().split('\0').contains(mark))
            left << pid.toLongLong();
    }
    return left;
}
