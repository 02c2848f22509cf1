#include "restore/SwapStep.h"

#include "restore/Builders.h"
#include "restore/DemoAccounts.h"
#include "restore/RestoreRun.h"
#include "restore/SchemaCode.h"
#include "restore/StagedCheck.h"
#include "restore/Swap.h"
#include "restore/Words.h"

namespace restore {

namespace {

// The run stopped by itself after the swap began: later commands do not
// call it killed.
void stoppedItself(RestoreRun &run)
{
    run.state.stoppedItself = true;
    run.writeState();
}

// After the swap a step failed (not a kill): the state before the restore
// comes back from its copy, with its code and its accounts' rights; a
// database that was not there before goes again. False when that fails
// too (what is left stays named by the state).
bool restoreBack(RestoreRun &run, const SwapJob &job, bool wasDemo)
{
    tell("Ein Schritt nach dem Tausch ist misslungen (siehe oben); restore holt den Stand von " +
         run.name + " vor restore zurück.\n");
    // A demo database stays one, with the demo accounts' rights.
    if (wasDemo)
        markDemo(run.demoList, run.name, true);
    const bool wasNew = run.state.copy.isEmpty();
    if (wasNew) {
        run.step("zurueck");
        run.dropDatabase(run.name);
    } else {
        if (!run.hasTables(run.state.copy) || copyBack(run, false) != 0)
            return false;
        if (wasDemo)
            demoAccounts(run, run.name);
    }
    run.step("fertig");
    run.clearState();
    if (wasNew && !run.exists(run.name))
        tell(job.file + " wurde nicht zurückgeholt; die Datenbank " + run.name +
             " wurde nicht angelegt.\n");
    else
        tell(job.file + " wurde nicht zurückgeholt; die Datenbank " + run.name +
             " ist wieder so, wie sie vor restore war.\n");
    return true;
}

} // namespace

int swapStep(RestoreRun &run, const SwapJob &job)
{
    run.step("pruefen");
    if (!namesFree(run))
        return 3;
    StagedCheck check;
    check.name = run.name;
    check.file = job.file;
    check.staging = run.state.staging;
    check.ref = run.ref;
    check.definers = job.definers;
    check.schemaVersion = run.schemaVersion;
    check.sqlDir = run.sqlDir;
    QByteArray notes, refusal;
    const int checked = checkStaged(run.root, check, &run.state.version, &notes, &refusal);
    print(notes);
    if (checked != 0) {
        tell(refusal);
        return checked;
    }
    if (run.halt)
        run.halt("geprueft");
    // Just before the swap, once more: a grant given while the file loaded.
    if (!namesFree(run))
        return 3;
    const QByteArray lead = job.file + " wird nicht zurückgeholt; die Datenbank " + run.name +
                            (job.there ? " bleibt unverändert" : " wird nicht angelegt");
    if (const int refused = buildersRefused(run, lead))
        return refused;
    switch (const int rc = swapIn(run)) {
    case 0:
        break;
    case 5:
        return 5;
    default:
        stoppedItself(run);
        return rc;
    }
    if (run.halt)
        run.halt("nach-tausch");
    // A backup makes no demo database: grants a demo database of this name
    // left on the server go, as for every database not in the demo list.
    const bool wasDemo = isDemo(run.demoList, run.name);
    if (wasDemo)
        markDemo(run.demoList, run.name, false);
    const int rc = makeCode(run, run.state.version);
    if (rc == 5) {
        // Nothing of the database runs as root while somebody may replace
        // it: it stays as it is, named with the grant.
        stoppedItself(run);
        return 5;
    }
    if (rc != 0) {
        stoppedItself(run);
        restoreBack(run, job, wasDemo);
        return 1;
    }
    run.step("fertig");
    run.clearState();
    print("Datenbank " + run.name + " aus " + job.file + " zurückgeholt\n");
    return 0;
}

int copyBack(RestoreRun &run, bool check)
{
    RestoreState &s = run.state;
    if (s.back && run.hasTables(s.staging)) {
        // A swap back that did not happen: the state before restore is
        // still under the staging name. The copy made for it stays unless
        // empty.
        if (run.hasTables(s.copy)) {
            tell("In der Datenbank " + s.copy + " liegen Tabellen; " + run.name +
                 " bleibt, wie sie ist. Nichts geändert.\n");
            return 3;
        }
        run.dropDatabase(s.copy);
    } else {
        run.dropDatabase(s.staging);
        s.staging = s.copy;
    }
    s.copy = pickFreeName(run, "alt");
    if (s.copy.isEmpty())
        return 3;
    if (check) {
        if (!namesFree(run))
            return 3;
        if (const int refused =
                buildersRefused(run, "Die Datenbank " + run.name + " bleibt, wie sie ist"))
            return refused;
    }
    // The copy's own version, also in the state a kill leaves.
    s.version = tableVersion(run, s.staging);
    s.back = true;
    // The way back is a run of its own: a kill there is a kill, a failure
    // of its own stops it by itself.
    s.stoppedItself = false;
    int rc = swapIn(run);
    if (rc == 0)
        rc = makeCode(run, s.version) == 0 ? 0 : 1;
    if (rc != 0)
        stoppedItself(run);
    return rc;
}

} // namespace restore
