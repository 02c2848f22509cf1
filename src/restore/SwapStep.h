#pragma once

#include "restore/ExitCode.h"

#include <QByteArray>
#include <QString>

namespace restore {

struct RestoreRun;

// What restore does once the file has loaded into its staging database.
struct SwapJob
{
    QByteArray file;
    QByteArray definers; // the file the filter noted the definers in
    bool there = false;  // the database was there when restore began
};

// The staged database is checked (restore/StagedCheck.h), the names and who
// may build there once more just before the swap, then the tables are
// swapped in (restore/Swap.h) and the database gets the schema's code and
// its accounts their rights. A step after the swap that fails brings the
// state before restore back (restoreBack). Exit codes as restore's: Done
// (the state cleared), Refused when a name is reached, Failed when the file
// is refused or a step failed, Builders when somebody may build there;
// CodeGone when the swap stopped with the database's code gone (said
// already).
Exit swapStep(RestoreRun &run, const SwapJob &job);

// The copy of the database before a restore comes back in its place,
// swapped as a restore's staged tables are, with the schema's code; what
// is in the database now goes to a copy of its own. With check, the names
// and who may build there are checked first. Refused when no name is free
// or nothing is there to bring back, Builders when somebody may build
// there, what swapIn returns, or Failed when the code fails.
Exit copyBack(RestoreRun &run, bool check);

} // namespace restore
