/*
 * Runs the start-up checks: the demo accounts are limited first, since that needs no reference
 * database, and the comparisons with the schema run only when a reference could be made.
 */
#include "restore/StartChecks.h"

#include "restore/DatabaseChecks.h"
#include "restore/DemoAccounts.h"
#include "restore/Reference.h"
#include "restore/RestoreRun.h"
#include "restore/Words.h"

namespace restore {

void startChecks(RestoreRun &run)
{
    demoAccounts(run);
    Reference reference;
    if (!reference.make(run)) {
        tell("Die Mitgliederdatenbanken wurden nicht mit db/schema.sql verglichen.\n");
        return;
    }
    run.ref = reference.name();
    print(oldRoutinesDefused(run, {}));
    print(objectsNotTheSchemas(run, {}));
    print(tablesOutside(run, {}));
}

} // namespace restore
