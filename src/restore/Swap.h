#pragma once

#include "restore/ExitCode.h"

namespace restore {

struct RestoreRun;

// Swaps the staged tables in: the database's triggers, views, routines and
// events go first (triggers do not move between databases), then one RENAME
// TABLE moves its tables to the copy and the staged ones in. A new database
// is made first, in the staging database's character set. All in root's one
// session, which asks the privilege tables again right before it drops the
// code and right before the RENAME (db/restore-sperre.sql): a grant given
// after the earlier checks stops it there. The grants on the database's
// routines, which go with them, and the writes of its accounts, which it
// takes while the code is away, are kept in the work folder for
// giveRightsBack.
// Done once the tables are in (Step::Code); Builders when it stopped before
// anything changed (the state as it was); CodeGone when the database's code
// was gone but its tables had not moved; Failed on another failure before
// the swap (the state stays, for the mend). Says why.
Exit swapIn(RestoreRun &run);

// The grants swapIn kept, given back on the routines and tables of those
// names that the database has now.
bool giveRightsBack(RestoreRun &run);

} // namespace restore
