#pragma once

#include "restore/ExitCode.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace restore {

class RootSession;

// backup NAME FILE: a backup of one member database with its views,
// procedures and triggers, as the statements that make it again
// (restore/BackupCommand.h). Written under a name of its own beside FILE
// and renamed once complete: a failed backup leaves no file that looks like
// one, and an earlier backup of that name stays as it was. Only a plain
// file is written. Exit codes: Done, Failed, Usage (FILE is no plain
// file's path), Refused (no such database), Stopped.
struct BackupRequest
{
    QByteArray name;
    QByteArray file;
    QString sqlDir;
    QString runDir;
    QString demoList;
    std::function<void()> accountMade;
};

Exit backupCommand(RootSession &root, const BackupRequest &request);

} // namespace restore
