#pragma once

#include "restore/ExitCode.h"

#include <QByteArray>

namespace restore {

struct RestoreRun;

// Who may make or replace objects in a database of the run's name (there
// or not) or in harvelon_konten, whose routines root runs for every account
// sync (db/konten-bauen.sql): printed after lead, with the REVOKE that takes
// it back. Done when nobody may, Builders when somebody may, Failed when the
// server could not be asked. Root reads, loads or runs nothing of a database by name
// while somebody may put code of his own there.
Exit buildersRefused(RestoreRun &run, const QByteArray &lead);

// Whether the databases the run works with (staging, copy) are still free
// of every grant: one given while it runs would reach the loaded file or the
// copy. Says which grant reaches one, and returns false then.
bool namesFree(RestoreRun &run);

// Sixteen random hex digits, which make a name of restore's own.
QByteArray randomSuffix();

// A database name of the kind given (laden, alt, referenz) that no grant of
// an account or role reaches; "" (and the refusal said) when every one is
// reached.
QByteArray pickFreeName(RestoreRun &run, const QByteArray &kind);

} // namespace restore
