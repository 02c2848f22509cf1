#pragma once

#include "restore/ExitCode.h"

namespace restore {

struct RestoreRun;

// upgrade NAME [demo]: brings the run's existing member database to the
// current schema in place: the schema adds what is missing and keeps every
// row; then the accounts' rights; then the rows that the program would
// refuse are listed, never changed. Running it again changes nothing. With
// demo the database becomes a demo database. Exit codes: Done, Failed,
// Refused (no such member database, or no name free of grants), TooLong
// (nothing changed), Builders.
Exit upgradeCommand(RestoreRun &run, bool demo);

} // namespace restore
