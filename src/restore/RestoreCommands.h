#pragma once

#include "restore/ExitCode.h"

#include <QByteArray>

namespace restore {

struct RestoreRun;

// restore NAME FILE [--ersetzen]: makes a member database again from its
// backup, or from a dump of one database made with mariadb-dump NAME. An
// existing database of that name is only replaced with replace, and only
// once the whole file has loaded into a database of its own and its code
// is gone: a file that does not load, or is not a whole backup of this
// database, changes nothing. The accounts live on the server, not in the
// backup: the database's accounts there get the rights its rolle gives
// them. Exit codes as the script's: Done, Failed, Refused with nothing
// changed, Builders when somebody may build there.
Exit restoreCommand(RestoreRun &run, const QByteArray &file, bool replace);

// restore-aufraeumen NAME [--alt-zurueck]: clears what an interrupted
// restore of the name left; with back, the database's state before that
// restore, kept in its copy, comes back first.
Exit clearCommand(RestoreRun &run, bool back);

// After a run of restore that a signal ended: what it made goes where the
// swap had not begun; else the database's code is mended and the rest
// named. Nothing while another run holds the name.
Exit endCommand(RestoreRun &run);

} // namespace restore
