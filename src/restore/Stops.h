#pragma once

#include <QByteArray>

namespace restore {

// TERM, INT and HUP stop a command on a database only where it has changed
// nothing yet; once it changes the database it runs to its end. What it
// made for itself (the reference database) goes, and the process ends with
// 128 + the signal, as a script's command ends on a signal.
void catchStops();
// The signal that asked the command to stop, 0 for none.
int stopSignal();
// What the command says when it stops: "Das Signal TERM hat
// scripts/db-server COMMAND NAME beendet." and that the database is as it
// was.
QByteArray stoppedText(const QByteArray &command, const QByteArray &name);

} // namespace restore
