/*
 * Runs external commands under a time bound. startCommand puts each child in a process group of
 * its own, finishCommand waits and on a hang kills that whole group and fails the test, and
 * commandEnded and runCommand build on the two to return exit code and output. A process must be
 * started by startCommand before the others are used, since the group kill takes its pid as the
 * group id.
 */
#include "Command.h"

#include <QtTest>

#include <csignal>
#include <unistd.h>

namespace testdb {

void startCommand(QProcess &p, const QString &program, const QStringList &args)
{
    // setpgid(0, 0) in the child makes its pid its group id, which kill(-pid) below relies on.
    p.setChildProcessModifier([] { ::setpgid(0, 0); });
    p.start(program, args);
    if (!p.waitForStarted())
        qFatal("cannot start %s: %s", qPrintable(program), qPrintable(p.errorString()));
}

bool finishCommand(QProcess &p, int waitMs)
{
    // A process that already ended reports NotRunning, so it is not treated as hung.
    if (p.waitForFinished(waitMs) || p.state() == QProcess::NotRunning)
        return true;
    const qint64 group = p.processId();
    if (group > 0)
        ::kill(-pid_t(group), SIGKILL);
    p.waitForFinished(10000);
    const QByteArray message =
        QStringLiteral("%1 %2 did not end within %3 s; killed with what it started")
            .arg(p.program(), p.arguments().join(QLatin1Char(' ')))
            .arg(waitMs / 1000)
            .toLocal8Bit();
    // Outside a test function there is no test to fail, so the program stops instead.
    if (QTest::currentTestFunction())
        QTest::qFail(message.constData(), __FILE__, __LINE__);
    else
        qFatal("%s", message.constData());
    return false;
}

ClientRun commandEnded(QProcess &p, int waitMs)
{
    ClientRun r;
    const bool ended = finishCommand(p, waitMs);
    // A killed or crashed command yields -1, never an exit code read as success.
    r.exitCode = ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromUtf8(p.readAllStandardOutput());
    r.errors = QString::fromUtf8(p.readAllStandardError());
    return r;
}

ClientRun runCommand(QProcess &p, const QString &program, const QStringList &args,
                     const QByteArray &input, int waitMs)
{
    startCommand(p, program, args);
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    return commandEnded(p, waitMs);
}

ClientRun runCommand(const QString &program, const QStringList &args, const QByteArray &input,
                     int waitMs)
{
    QProcess p;
    return runCommand(p, program, args, input, waitMs);
}

} // namespace testdb
