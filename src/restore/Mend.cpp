#include "restore/Mend.h"

#include <QByteArrayList>

namespace restore {

namespace {

bool beforeSwap(const QByteArray &step)
{
    return step.isEmpty() || step == "laden" || step == "pruefen";
}

} // namespace

bool swapped(const RestoreState &state, const ServerFacts &facts)
{
    return !beforeSwap(state.step) && !facts.stagingHasTables;
}

CodeMend codeMend(const RestoreState &state, const ServerFacts &facts)
{
    if (state.step == "offen" || beforeSwap(state.step) || !facts.nameExists)
        return CodeMend::Nothing;
    if (facts.buildersFound)
        return CodeMend::Held;
    if (swapped(state, facts))
        return CodeMend::MakeCode;
    if (state.copy.isEmpty() && !facts.nameHasObjects)
        return CodeMend::DropEmpty;
    return facts.nameCurrent ? CodeMend::SchemaCode : CodeMend::OldVersion;
}

QByteArray leftovers(const QByteArray &name, const QByteArray &path, const RestoreState &state,
                     const ServerFacts &facts)
{
    QByteArrayList left;
    if (facts.stagingExists)
        left << "die Ladedatenbank " + state.staging;
    if (facts.refExists)
        left << "die Vergleichsdatenbank " + state.ref;
    if (facts.accountThere)
        left << "das Konto " + state.account + "@127.0.0.1";
    if (!state.folder.isEmpty() && facts.folderThere)
        left << "der Ordner " + state.folder;
    if (!state.work.isEmpty() && facts.workThere)
        left << "der Ordner " + state.work;
    left << "die Datei " + path;
    const QByteArray ended = state.stoppedItself ? "blieb stehen" : "wurde abgebrochen";
    QByteArray text = "Ein restore von " + name + " " + ended + ". Übrig sind: " +
                      left.join(", ") + ".\n";
    const bool in = swapped(state, facts);
    if (in && facts.copyExists) {
        text += "Die Datenbank " + name +
                " ist die aus der Sicherung, vollständig; ihr Stand vor restore liegt in der "
                "Datenbank " + state.copy + ".\n"
                "    scripts/db-server restore-aufraeumen " + name + "\n"
                "löscht diese Kopie und die übrigen Reste;\n"
                "    scripts/db-server restore-aufraeumen " + name + " --alt-zurueck\n"
                "holt den Stand vor restore zurück.\n";
        return text;
    }
    if (in)
        text += "Die Datenbank " + name + " ist die aus der Sicherung, vollständig.\n";
    else if (facts.nameExists)
        text += "Die Datenbank " + name + " ist so, wie sie vor restore war.\n";
    else
        text += "Die Datenbank " + name + " wurde nicht angelegt.\n";
    return text + "    scripts/db-server restore-aufraeumen " + name + "\n"
                  "räumt die Reste weg.\n";
}

} // namespace restore
