#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// Commands the tests run (the mariadb client, scripts/db-server, git, ...),
// each bounded in time: one that hangs is killed with everything it started
// and fails the test, instead of being read as a success.
namespace testdb {

// What a command said and how it ended; exitCode is -1 after a crash or a kill.
struct ClientRun
{
    int exitCode = -1;
    QString output;
    QString errors;
};

// How long a command may take before it counts as hung: a restore of a
// club's backup on a machine loaded several times over takes well under it.
constexpr int kCommandMs = 300000;

// Starts the program in a process group of its own, so that a kill after a
// hang reaches the processes it started too. The caller may set up the
// process (environment, channels, files) before.
void startCommand(QProcess &p, const QString &program, const QStringList &args);

// Waits for a command that startCommand started. One still running after
// waitMs is killed with its process group, and the running test fails (the
// test program ends when no test function runs), naming the command and
// the time; false then.
bool finishCommand(QProcess &p, int waitMs = kCommandMs);

// finishCommand, and what the command said.
ClientRun commandEnded(QProcess &p, int waitMs = kCommandMs);

// startCommand, the input on standard input, finishCommand, and what it said.
ClientRun runCommand(QProcess &p, const QString &program, const QStringList &args,
                     const QByteArray &input = {}, int waitMs = kCommandMs);
ClientRun runCommand(const QString &program, const QStringList &args,
                     const QByteArray &input = {}, int waitMs = kCommandMs);

} // namespace testdb
