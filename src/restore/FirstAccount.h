#pragma once

#include "restore/ExitCode.h"

#include <QByteArray>

namespace restore {

struct RestoreRun;

// first-account NAME KONTO RECHT: the first managing account of the run's
// member database (a new association's, or one copied from another
// server), made by the account work of harvelon_konten as the program's
// user administration makes every later one. The password is asked twice
// on the terminal without echo, or read as one line from standard input;
// it never stands on a command line. Exit codes: Done, Failed, Usage (the
// two passwords differ), Refused, Builders.
Exit firstAccountCommand(RestoreRun &run, const QByteArray &account, const QByteArray &right);

} // namespace restore
