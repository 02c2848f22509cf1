#pragma once

namespace restore {

struct RestoreRun;

// On every start of the server: the demo accounts hold nothing beyond the
// demo databases; routines of earlier versions that run as root are put out
// of reach in every database; each member database whose views, routines
// or triggers of the schema's names are not the schema's own is named with
// the command that mends it, and each table that lies outside the data
// folder. Where no name is free for the reference database, the comparison
// waits for the administrator; the server runs all the same.
void startChecks(RestoreRun &run);

} // namespace restore
