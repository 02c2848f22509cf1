#pragma once

#include "restore/ExitCode.h"

#include <QByteArray>

namespace restore {

struct RestoreRun;

// backup NAME FILE: a backup of one member database with its views,
// procedures and triggers, as the statements that make it again
// (restore/BackupCommand.h). Written under a name of its own beside FILE
// and renamed once complete: a failed backup leaves no file that looks like
// one, and an earlier backup of that name stays as it was. Only a plain
// file is written. Exit codes: Done, Failed, Usage (FILE is no plain
// file's path), Refused (no such database), Stopped.
Exit backupCommand(RestoreRun &run, const QByteArray &file);

} // namespace restore
