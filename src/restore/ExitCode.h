#pragma once

namespace restore {

// harvelon-restore's exit codes (restore, upgrade, first-account, load), as scripts/db-server and the tests read
// them; the steps of a run return them too.
enum class Exit {
    Done = 0,       // done
    Failed = 1,     // a step failed, or the server could not be asked
    Usage = 2,      // the command line is not one of restore's
    Refused = 3,    // refused (a file, a name reached, a run under way), nothing changed
    TooLong = 4,    // upgrade: stored values longer than their new fields, nothing changed
    Builders = 5,   // somebody may build in the database: nothing of it ran
    CodeGone = 6,   // the swap stopped with the database's code gone (said);
                    // the command then ends with Builders
    Halted = 9,     // a test build stopped the run at its fault point
    Stopped = 128,  // a signal stopped it before it changed anything: 128 + the signal
};

} // namespace restore
