#include "restore/RestoreCommands.h"

#include "restore/Builders.h"
#include "restore/DumpCheck.h"
#include "restore/FileRun.h"
#include "restore/Leftovers.h"
#include "restore/LoadStep.h"
#include "restore/Mend.h"
#include "restore/Reference.h"
#include "restore/RestoreRun.h"
#include "restore/RunLock.h"
#include "restore/SwapStep.h"
#include "restore/Words.h"

#include <QDir>

#include <sys/stat.h>

namespace restore {

namespace {

// The end of a run that did not finish: before the swap, everything it
// made goes; after it began, the state stays and is named, with the
// database's code mended (unless the run has said what is left).
void endRun(RestoreRun &run, Reference &reference, bool told = false)
{
    if (beforeSwap(run.state.step)) {
        run.clearState();
        return;
    }
    if (run.state.step == stepText(Step::Done) || told)
        return;
    mend(run, reference, true);
    // The run's reference is no leftover, nor one its state names.
    reference.drop();
    run.dropDatabase(run.state.ref);
    tellLeftovers(run);
}

bool lockFor(RunLock &lock, RestoreRun &run)
{
    if (lock.take(run.runDir, run.name))
        return true;
    tell("Ein restore von " + run.name + " läuft gerade; nichts geändert.\n");
    return false;
}

// Names for the run's databases (laden, alt, referenz) that no grant
// reaches: the first choices asked of the server at once, a kind whose
// first choice is reached picked on its own.
bool pickNames(RestoreRun &run, QByteArray *refName)
{
    QByteArrayList names;
    const QByteArray kinds[3] = {"laden", "alt", "referenz"};
    for (const QByteArray &kind : kinds)
        names.append("hv_" + kind + "_" + randomSuffix());
    QList<Reaching> reached;
    if (!grantsReaching(run, names, &reached)) {
        tell(worded(run.root.error()) + "\n");
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (reachingOf(reached, names[i]))
            names[i] = pickFreeName(run, kinds[i]);
        if (names[i].isEmpty())
            return false;
    }
    run.state.staging = names[0];
    run.state.copy = names[1];
    *refName = names[2];
    return true;
}

} // namespace

Exit restoreCommand(RestoreRun &run, const QByteArray &file, bool replace)
{
    RunLock lock;
    if (!lockFor(lock, run))
        return Exit::Refused;
    const QByteArray &name = run.name;
    // Its own name's leftovers too: the refusal below points to them.
    leftoversAll(run.root, run.sqlDir, run.runDir, run.demoList, name);
    if (QFile::exists(run.statePath())) {
        tell("Erst wenn scripts/db-server restore-aufraeumen " + name +
             " die Reste des abgebrochenen restore weggeräumt hat (siehe oben), geht restore von " +
             name + " wieder; nichts geändert.\n");
        return Exit::Refused;
    }
    if (run.root.value("SELECT @@have_symlink") == "YES") {
        tell("Der Server läuft, wie ihn eine ältere Version von scripts/db-server gestartet hat: er "
             "legt die Dateien einer Tabelle dorthin, wohin eine Sicherung es verlangt (DATA "
             "DIRECTORY, INDEX DIRECTORY). Erst nach scripts/db-server stop und scripts/db-server "
             "start geht restore; nichts geändert.\n");
        return Exit::Refused;
    }
    const DumpCheck check = checkFile(name, file.constData());
    const QByteArray refusal = check.refusal(file.constData());
    if (!refusal.isEmpty()) {
        tell(refusal);
        return Exit::Refused;
    }
    // Whether the database is there, and whether the server has the check
    // of who may build there (bauer).
    Rows start;
    if (!run.sql("restore-anfang.sql", {{"db", name}}, &start) || start.isEmpty()) {
        tell(worded(run.root.error()) + "\n");
        return Exit::Failed;
    }
    const bool there = start.first().value(0) == "1";
    if (there && !replace) {
        tell("Die Datenbank " + name + " gibt es schon; restore hat nichts geändert.\n"
             "Wer sie durch die Sicherung ersetzen will (alle Änderungen seit der Sicherung gehen "
             "dabei verloren), gibt\n"
             "    scripts/db-server restore " + name + " " + file + " --ersetzen\n");
        return Exit::Refused;
    }
    SwapJob job;
    job.file = file;
    job.there = there;
    // Nobody may make or replace objects in the database it makes or
    // replaces; checked again before the swap, with this version's check.
    if (start.first().value(1) == "1") {
        const QByteArray lead = file + " wird nicht zurückgeholt; die Datenbank " + name +
                                (there ? " bleibt unverändert" : " wird nicht angelegt");
        if (buildersRefused(run, lead) != Exit::Done)
            return Exit::Builders;
    }
    QByteArray refName;
    if (!pickNames(run, &refName))
        return Exit::Refused;
    // hv_restore_ and twelve hex digits, as the next command knows them.
    run.state.account = "hv_restore_" + randomSuffix().left(12);
    // The definers the file gave, in a folder of
    // the run folder, which no other user writes in; named by the state
    // before it is made.
    run.state.work = QFile::encodeName(run.runDir) + "/restore-arbeit." + randomSuffix();
    run.state.ref = refName;
    run.state.step = stepText(Step::Load);
    run.writeState();
    Reference reference;
    if (::mkdir(run.state.work.constData(), 0700) != 0) {
        tell("Im Ordner " + QFile::encodeName(run.runDir) +
             " ließ sich kein Arbeitsordner für restore anlegen; nichts geändert.\n");
        run.clearState();
        return Exit::Failed;
    }
    job.definers = run.state.work + "/definer";
    // The schema's reference is made while the file loads.
    if (!reference.start(run, refName)) {
        endRun(run, reference);
        return Exit::Failed;
    }
    run.step(Step::Load);

    LoadJob load;
    load.name = name;
    load.file = file;
    load.kind = check.kind();
    load.source = check.source();
    load.staging = run.state.staging;
    load.account = run.state.account;
    load.definers = job.definers;
    load.port = qgetenv("HARVELON_DB_PORT");
    load.sqlDir = run.sqlDir;
    load.accountMade = run.accountMade;
    load.lineHook = run.lineHook;
    const Exit loaded = restore::load(run.root, load);
    const bool referenceMade = reference.done();
    if (loaded != Exit::Done || !referenceMade) {
        endRun(run, reference);
        return loaded == Exit::Refused ? Exit::Refused : Exit::Failed;
    }
    run.ref = refName;
    const Exit rc = swapStep(run, job);
    if (rc != Exit::Done)
        endRun(run, reference, rc == Exit::CodeGone);
    return rc == Exit::CodeGone ? Exit::Builders : rc;
}

Exit clearCommand(RestoreRun &run, bool back)
{
    RunLock lock;
    if (!lockFor(lock, run))
        return Exit::Refused;
    const QByteArray &name = run.name;
    QFile::remove(run.statePath() + ".neu");
    if (!QFile::exists(run.statePath())) {
        print("Von einem abgebrochenen restore von " + name + " ist nichts übrig.\n");
        return Exit::Done;
    }
    run.readState();
    const QByteArray &step = run.state.step;
    if (!(beforeSwap(step) || step == stepText(Step::Open)) &&
        buildersRefused(run, "Die Reste des abgebrochenen restore von " + name + " bleiben") !=
            Exit::Done)
        return Exit::Builders;
    Reference reference;
    mend(run, reference, true);
    if (back && run.state.back && !run.hasTables(run.state.staging)) {
        // The swap back has happened: the copy holds the file's tables.
        print("Die Datenbank " + name + " ist wieder so, wie sie vor restore war.\n");
    } else if (back && !run.state.back && !swapped(run.state, readFacts(run))) {
        // The file's tables never moved in: there is nothing to bring back.
        print(run.exists(name) ? "Die Datenbank " + name + " ist so, wie sie vor restore war.\n"
                               : "Die Datenbank " + name + " wurde nicht angelegt.\n");
    } else if (back) {
        if (!run.hasTables(run.state.back ? run.state.staging : run.state.copy)) {
            tell("Einen Stand von " + name + " vor restore gibt es nicht mehr; " + name +
                 " bleibt, wie sie ist. Nichts geändert.\n");
            endRun(run, reference);
            return Exit::Refused;
        }
        if (!reference.make(run))
            return Exit::Failed;
        run.ref = reference.name();
        if (const Exit rc = copyBack(run, true); rc != Exit::Done) {
            endRun(run, reference);
            return rc;
        }
        print("Die Datenbank " + name + " ist wieder so, wie sie vor restore war.\n");
    }
    if (!run.clearState()) {
        endRun(run, reference);
        return Exit::Failed;
    }
    print("Die Reste des abgebrochenen restore von " + name + " sind weggeräumt.\n");
    return Exit::Done;
}

Exit endCommand(RestoreRun &run)
{
    RunLock lock;
    if (!lock.take(run.runDir, run.name) || !QFile::exists(run.statePath()))
        return Exit::Done;
    run.readState();
    Reference reference;
    const bool before = beforeSwap(run.state.step);
    endRun(run, reference);
    // Ended before the swap, the run has left nothing; else its leftovers
    // are named.
    if (before && !QFile::exists(run.statePath()))
        tell(unchanged(run.root, run.name) + "Von restore ist nichts übrig.\n");
    else if (before)
        tellLeftovers(run);
    return Exit::Done;
}

} // namespace restore
