#pragma once

#include "restore/ExitCode.h"

namespace restore {

struct RestoreRun;

// How load makes its database.
struct LoadOptions
{
    bool demo = false;     // a demo database: the demo accounts get their rights there
    bool members = false;  // with the demo members
    bool fresh = false;    // --neu: an existing database is dropped first
};

// load NAME [demo|demo-leer] [--neu]: makes a new member database from
// db/schema.sql. A club's database starts without accounts (its first one
// comes from first-account); a demo database gets the rolle rows and rights
// of the demo accounts. An existing database holds a club's members: it is
// only made again with fresh; otherwise load refuses (Refused) and names
// upgrade.
Exit loadCommand(RestoreRun &run, const LoadOptions &options);

} // namespace restore
