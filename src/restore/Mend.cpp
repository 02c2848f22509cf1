#include "restore/Mend.h"

#include "restore/Builders.h"
#include "restore/Reference.h"
#include "restore/RestoreRun.h"
#include "restore/SchemaCode.h"
#include "restore/Words.h"

#include <QByteArrayList>
#include <QFileInfo>

namespace restore {

namespace {

bool accountThere(RestoreRun &run, const QByteArray &account)
{
    return !account.isEmpty() &&
           !run.root.value("SELECT 1 FROM mysql.global_priv WHERE User = " + run.root.literal(account) +
                           " AND Host = '127.0.0.1'")
                .isEmpty();
}

bool fileThere(const QByteArray &path)
{
    return !path.isEmpty() && QFileInfo::exists(QFile::decodeName(path));
}

} // namespace

bool swapped(const RestoreState &state, const ServerFacts &facts)
{
    return !beforeSwap(state.step) && !facts.stagingHasTables;
}

CodeMend codeMend(const RestoreState &state, const ServerFacts &facts)
{
    if (state.step == stepText(Step::Open) || state.step == stepText(Step::Done) ||
        beforeSwap(state.step) || !facts.nameExists)
        return CodeMend::Nothing;
    // The swap makes the copy before it drops the database's code: without
    // it, nothing of the database has changed yet.
    if (!state.copy.isEmpty() && !facts.copyExists && facts.stagingHasTables)
        return CodeMend::Nothing;
    if (swapped(state, facts))
        return CodeMend::MakeCode;
    if (state.copy.isEmpty() && !facts.nameHasObjects)
        return CodeMend::DropEmpty;
    return CodeMend::CodeAgain;
}

QByteArray leftovers(const QByteArray &name, const QByteArray &path, const RestoreState &state,
                     const ServerFacts &facts)
{
    QByteArrayList left;
    // After a swap back the staging name holds the state before restore.
    if (facts.stagingExists)
        left << (state.back ? "die Datenbank " : "die Ladedatenbank ") + state.staging;
    if (facts.refExists)
        left << "die Vergleichsdatenbank " + state.ref;
    if (facts.accountThere)
        left << "das Konto " + state.account + "@127.0.0.1";
    if (facts.folderThere)
        left << "der Ordner " + state.folder;
    if (facts.workThere)
        left << "der Ordner " + state.work;
    left << "die Datei " + path;
    QByteArray text = "Ein restore von " + name + " " +
                      (state.stoppedItself ? "blieb stehen" : "wurde abgebrochen") +
                      ". Übrig sind: " + left.join(", ") + ".\n";
    const QByteArray clear = "    scripts/db-server restore-aufraeumen " + name + "\n";
    // Its tables are whole; its code only once the mend could make it.
    const QByteArray whole =
        facts.nameHasCode ? ", vollständig" : ", aber noch ohne den Code des Schemas (Sichten, "
                                              "Prozeduren und Trigger)";
    const bool in = swapped(state, facts);
    if (state.back && in) {
        if (facts.copyExists)
            return text + "Die Datenbank " + name + " hat wieder ihren Stand vor restore" + whole +
                   "; die Tabellen aus der Sicherung liegen in der Datenbank " + state.copy +
                   ".\n" + clear + "löscht diese Kopie und die übrigen Reste.\n";
        return text + "Die Datenbank " + name + " hat wieder ihren Stand vor restore" + whole +
               ".\n" + clear + "räumt die Reste weg.\n";
    }
    // Where the file's tables and the state before restore are: a swap back
    // that did not happen left the state before restore under the staging
    // name.
    const bool fromFile = in || state.back;
    const bool beforeThere = state.back ? facts.stagingExists : facts.copyExists;
    if (fromFile && beforeThere)
        return text + "Die Datenbank " + name + " ist die aus der Sicherung" + whole +
               "; ihr Stand vor restore liegt in der Datenbank " +
               (state.back ? state.staging : state.copy) + ".\n" + clear +
               "löscht diese Kopie und die übrigen Reste;\n"
               "    scripts/db-server restore-aufraeumen " + name + " --alt-zurueck\n"
               "holt den Stand vor restore zurück.\n";
    if (fromFile)
        text += "Die Datenbank " + name + " ist die aus der Sicherung" + whole + ".\n";
    else if (facts.nameExists)
        text += "Die Datenbank " + name + " ist so, wie sie vor restore war.\n";
    else
        text += "Die Datenbank " + name + " wurde nicht angelegt.\n";
    return text + clear + "räumt die Reste weg.\n";
}

ServerFacts readFacts(RestoreRun &run)
{
    const RestoreState &s = run.state;
    ServerFacts f;
    f.nameExists = run.exists(run.name);
    f.nameHasObjects =
        f.nameExists && !run.root.value("SELECT 1 FROM information_schema.TABLES WHERE TABLE_SCHEMA = " +
                                        run.root.literal(run.name) + " LIMIT 1")
                             .isEmpty();
    f.nameHasCode =
        f.nameExists &&
        !run.root.value("SELECT 1 FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = " +
                        run.root.literal(run.name) +
                        " UNION ALL SELECT 1 FROM information_schema.TRIGGERS WHERE "
                        "TRIGGER_SCHEMA = " + run.root.literal(run.name) + " LIMIT 1")
             .isEmpty();
    f.stagingExists = run.exists(s.staging);
    f.stagingHasTables = f.stagingExists && run.hasTables(s.staging);
    f.copyExists = run.exists(s.copy);
    f.refExists = run.exists(s.ref);
    f.accountThere = accountThere(run, s.account);
    f.folderThere = fileThere(s.folder);
    f.workThere = fileThere(s.work);
    return f;
}

void mend(RestoreRun &run, Reference &reference, bool still)
{
    // "abgebrochen" only for a kill; a run that stopped by itself says so,
    // and the way back is named as such.
    const QByteArray stopped =
        run.state.back ? (run.state.stoppedItself
                              ? "blieb stehen, als er den Stand vor restore zurückholte"
                              : "wurde abgebrochen, als er den Stand vor restore zurückholte")
                       : (run.state.stoppedItself ? "blieb mitten im Ersetzen stehen"
                                                  : "wurde mitten im Ersetzen abgebrochen");
    const CodeMend code = codeMend(run.state, readFacts(run));
    // Mended once the grant is gone: the state stays as it is.
    if (code != CodeMend::Nothing &&
        buildersRefused(run, "Ein restore von " + run.name + " " + stopped +
                                 "; der Code des Schemas wird in " + run.name +
                                 " nicht neu angelegt") == Exit::Done) {
        if (code == CodeMend::DropEmpty)
            run.dropDatabase(run.name);
        else
            tell("Ein restore von " + run.name + " " + stopped + "; der Code des Schemas wird in " +
                 run.name + " neu angelegt.\n");
        // Its triggers and the code the schema does not make went for the
        // swap: the schema's code is made again in place.
        if (code != CodeMend::DropEmpty && reference.make(run)) {
            run.ref = reference.name();
            printToStderr(true);
            if (code == CodeMend::MakeCode)
                makeCode(run, run.state.version);
            else
                codeAgain(run);
            printToStderr(false);
        }
        run.step(Step::Open);
    }
    if (!still) {
        // The mend's reference is no leftover.
        reference.drop();
        tellLeftovers(run);
    }
}

void tellLeftovers(RestoreRun &run)
{
    tell(leftovers(run.name, QFile::encodeName(run.statePath()), run.state, readFacts(run)));
}

} // namespace restore
