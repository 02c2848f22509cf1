#pragma once

#include "Command.h"

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

// A command of scripts/db-server (restore, restore-aufraeumen) that the
// tests' build of harvelon-restore holds at a step while a file of the
// test's is there (HARVELON_RESTORE_PAUSE=STEP:FILE, FILE.da once it waits).
// It runs in a process group of its own; a wait for its end is bounded, and
// one that runs out fails the test and kills the group (Command.h).
class PausedRestore
{
public:
    // The pause file: a path in a folder of the test's own.
    explicit PausedRestore(const QString &pauseFile);
    // One still running goes on and ends.
    ~PausedRestore();
    PausedRestore(const PausedRestore &) = delete;
    PausedRestore &operator=(const PausedRestore &) = delete;

    // scripts/db-server with the arguments, held at the step; true once it
    // waits there, false when it ended before.
    bool waitingAt(const QString &step, const QStringList &args);
    bool waiting() const;
    bool running() const { return m_process != nullptr; }
    // The script's process, the leader of its group.
    qint64 pid() const;
    void goOn();
    // Waits for its end, without or with letting it go on first.
    testdb::ClientRun ended(int waitMs = testdb::kCommandMs);
    testdb::ClientRun finish(int waitMs = testdb::kCommandMs);
    // The processes of the command still there (the script, the program, the
    // program's child), found by the pause in their environment.
    QList<qint64> processesLeft() const;

private:
    QString m_pause;
    QString m_setting; // STEP:FILE of the command under way
    std::unique_ptr<QProcess> m_process;
};
