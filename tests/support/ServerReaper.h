#pragma once

#include <QString>

namespace testdb {

// Has a watcher remove a server of the test's own and its folder, when this
// test program ends in any way:
// a failed check, QtTest's watchdog, an abort, a crash, or CTest's kill at
// its time limit. The watcher waits on a pipe that only this process holds,
// and lives outside its process tree, which CTest kills as a whole. A folder
// that is gone by then (removed by the test itself) is left alone.
// The database server: scripts/db-server remove, HARVELON_RUN_DIR=folder.
void removeServerAtExit(const QString &runDir);
// The print server: scripts/cups-server remove, HARVELON_CUPS_DIR=folder.
void removeCupsServerAtExit(const QString &cupsDir);

} // namespace testdb
