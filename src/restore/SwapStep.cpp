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
        run.step(Step::Back);
        run.dropDatabase(run.name);
    } else {
        if (!run.hasTables(run.state.copy) || copyBack(run, false) != Exit::Done)
            return false;
        if (wasDemo)
            demoAccounts(run, run.name);
    }
    run.step(Step::Done);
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

Exit swapStep(RestoreRun &run, const SwapJob &job)
{
    run.step(Step::Check);
    if (!namesFree(run))
        return Exit::Refused;
    StagedCheck check;
    check.name = run.name;
    check.file = job.file;
    check.staging = run.state.staging;
    check.ref = run.ref;
    check.definers = job.definers;
    check.schemaVersion = run.schemaVersion;
    check.sqlDir = run.sqlDir;
    QByteArray notes, refusal;
    const Exit checked = checkStaged(run.root, check, &run.state.version, &notes, &refusal);
    print(notes);
    if (checked != Exit::Done) {
        tell(refusal);
        return checked;
    }
    if (run.halt)
        run.halt(Step::Checked);
    // Just before the swap, once more: a grant given while the file loaded.
    if (!namesFree(run))
        return Exit::Refused;
    const QByteArray lead = job.file + " wird nicht zurückgeholt; die Datenbank " + run.name +
                            (job.there ? " bleibt unverändert" : " wird nicht angelegt");
    if (const Exit refused = buildersRefused(run, lead); refused != Exit::Done)
        return refused;
    switch (const Exit rc = swapIn(run)) {
    case Exit::Done:
        break;
    case Exit::Builders:
        return Exit::Builders;
    default:
        stoppedItself(run);
        return rc;
    }
    if (run.halt)
        run.halt(Step::Swapped);
    // A backup makes no demo database: grants a demo database of this name
    // left on the server go, as for every database not in the demo list.
    const bool wasDemo = isDemo(run.demoList, run.name);
    if (wasDemo)
        markDemo(run.demoList, run.name, false);
    const Exit rc = makeCode(run, run.state.version);
    if (rc == Exit::Builders) {
        // Nothing of the database runs as root while somebody may replace
        // it: it stays as it is, named with the grant.
        stoppedItself(run);
        return Exit::Builders;
    }
    if (rc != Exit::Done) {
        stoppedItself(run);
        restoreBack(run, job, wasDemo);
        return Exit::Failed;
    }
    run.step(Step::Done);
    run.clearState();
    print("Datenbank " + run.name + " aus " + job.file + " zurückgeholt\n");
    return Exit::Done;
}

Exit copyBack(RestoreRun &run, bool check)
{
    RestoreState &s = run.state;
    if (s.back && run.hasTables(s.staging)) {
        // A swap back that did not happen: the state before restore is
        // still under the staging name. The copy made for it stays unless
        // empty.
        if (run.hasTables(s.copy)) {
            tell("In der Datenbank " + s.copy + " liegen Tabellen; " + run.name +
                 " bleibt, wie sie ist. Nichts geändert.\n");
            return Exit::Refused;
        }
        run.dropDatabase(s.copy);
    } else {
        run.dropDatabase(s.staging);
        s.staging = s.copy;
    }
    s.copy = pickFreeName(run, "alt");
    if (s.copy.isEmpty())
        return Exit::Refused;
    if (check) {
        if (!namesFree(run))
            return Exit::Refused;
        if (const Exit refused =
                buildersRefused(run, "Die Datenbank " + run.name + " bleibt, wie sie ist");
            refused != Exit::Done)
            return refused;
    }
    // The copy's own version, also in the state a kill leaves.
    s.version = tableVersion(run, s.staging);
    s.back = true;
    // The way back is a run of its own: a kill there is a kill, a failure
    // of its own stops it by itself.
    s.stoppedItself = false;
    Exit rc = swapIn(run);
    if (rc == Exit::Done)
        rc = makeCode(run, s.version) == Exit::Done ? Exit::Done : Exit::Failed;
    if (rc != Exit::Done)
        stoppedItself(run);
    return rc;
}

} // namespace restore
