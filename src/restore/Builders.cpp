/*
 * Asks the server, through the run's SQL scripts, which grants of other accounts and roles reach
 * given database names, and refuses or picks names by the answer. grantsReaching fills a list of
 * Reaching records, and reachingOf then searches that list by name. namesFree and pickFreeName
 * both build on that pair. buildersRefused reads its own script and turns the rows into a refusal
 * text. Each failure is said through tell before false, an empty name or Failed comes back, so
 * callers only pass the result on.
 */
#include "restore/Builders.h"

#include "restore/RestoreRun.h"
#include "restore/Words.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

namespace restore {

namespace {

// "das Konto name@host" or "die Rolle name", as a sentence names the holder.
QByteArray holderText(const Reaching &grant)
{
    // A role takes "die" and any other kind takes "das"; the kind text itself goes into the
    // sentence as it stands.
    return (grant.kind == "Rolle" ? "die " : "das ") + grant.kind + " " + grant.holder;
}

} // namespace

bool grantsReaching(RestoreRun &run, const QByteArrayList &names, QList<Reaching> *found)
{
    // The names go to the script as one compact JSON array of strings under the parameter namen,
    // for example ["a","b"].
    QJsonArray list;
    for (const QByteArray &name : names)
        list.append(QString::fromUtf8(name));
    Rows rows;
    if (!run.sql("wer-erreicht-namen.sql",
                 {{"namen", QJsonDocument(list).toJson(QJsonDocument::Compact)}}, &rows))
        return false;
    // The list is cleared only after the query succeeded, so a failed query leaves the caller's
    // list as it was.
    found->clear();
    // Rows that are not exactly four wide are skipped rather than read past their end; the columns
    // are taken as name, kind, holder and pattern.
    for (const Row &row : std::as_const(rows))
        if (row.size() == 4)
            found->append({row[0], row[1], row[2], row[3]});
    return true;
}

const Reaching *reachingOf(const QList<Reaching> &found, const QByteArray &name)
{
    // This is a linear search. The pointer it returns points into found and stays valid only while
    // that list is unchanged.
    for (const Reaching &grant : found)
        if (grant.name == name)
            return &grant;
    return nullptr;
}

Exit buildersRefused(RestoreRun &run, const QByteArray &lead)
{
    Rows rows;
    // If the query fails, the result is Failed with the lead, so a server that could not be asked
    // is never taken for one where nobody may build.
    if (!run.sql("konten-bauen.sql", {{"db", run.name}}, &rows)) {
        tell(lead + ": " + worded(run.root.error()) + "\n");
        return Exit::Failed;
    }
    QByteArrayList lines = shownRows(rows, true).split('\n');
    // Trailing empty lines of the shown text are dropped, so an empty result means nobody may
    // build and no blank line is printed.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return Exit::Done;
    // The first of the two where somebody may, on a line of its own.
    QByteArray text = lead + ": in " + lines.takeFirst() +
                      " könnte Code eines Kontos mit den Rechten des Verwalters laufen.\n";
    // Every further line follows the sentence, indented by two spaces.
    for (const QByteArray &line : std::as_const(lines))
        text += "  " + line + "\n";
    tell(text + "Erst wenn das berichtigt ist, geht es mit demselben Befehl weiter.\n");
    return Exit::Builders;
}

bool namesFree(RestoreRun &run)
{
    QByteArrayList names;
    // An empty name is a database the run has not made yet, so nobody is asked about it.
    for (const QByteArray &db : {run.state.staging, run.state.copy})
        if (!db.isEmpty())
            names.append(db);
    // With neither staging nor copy set, no grant can reach anything.
    if (names.isEmpty())
        return true;
    QList<Reaching> reached;
    if (!grantsReaching(run, names, &reached)) {
        tell(worded(run.root.error()) + "\n");
        return false;
    }
    // Only the first reached name is reported; the run stops there.
    for (const QByteArray &db : std::as_const(names)) {
        const Reaching *hit = reachingOf(reached, db);
        if (!hit)
            continue;
        tell("Während restore lief, hat " + shown(holderText(*hit)) + " ein Recht auf das Muster " +
             shown(hit->pattern) + " erhalten, das die Datenbank " + db +
             " von restore erreicht; restore bricht ab, die Datenbank " + run.name +
             " ist unverändert. Erst wenn der Verwalter dieses Recht zurücknimmt, geht restore "
             "wieder.\n");
        return false;
    }
    return true;
}

QByteArray randomSuffix()
{
    QRandomGenerator *random = QRandomGenerator::system();
    // Two 32-bit random values are each written as hex and padded to eight digits, which gives
    // sixteen digits in all; for example 0x1a2b becomes 00001a2b.
    return QByteArray::number(random->generate(), 16).rightJustified(8, '0') +
           QByteArray::number(random->generate(), 16).rightJustified(8, '0');
}

QByteArray pickFreeName(RestoreRun &run, const QByteArray &kind)
{
    // All four candidates share one suffix s, so for kind alt the names are hv_alt_s, hvalts,
    // harvelon_alt_s and zalts.
    const QByteArray suffix = randomSuffix();
    QByteArrayList made;
    for (const QByteArray &prefix :
         {"hv_" + kind + "_", "hv" + kind, "harvelon_" + kind + "_", "z" + kind})
        made.append(prefix + suffix);
    // All four asked at once; the first free one is taken.
    QList<Reaching> reached;
    if (!grantsReaching(run, made, &reached)) {
        tell(worded(run.root.error()) + "\n");
        return {};
    }
    // Candidates are tried in the order they were built, so the hv_ name wins whenever nothing
    // reaches it.
    for (const QByteArray &name : std::as_const(made))
        if (!reachingOf(reached, name))
            return name;
    // This point is reached only when every candidate is reached, so the lookup for the last one
    // cannot come back null.
    const Reaching *hit = reachingOf(reached, made.last());
    tell("Der Befehl braucht eine Datenbank, die nur der Verwalter lesen kann; doch " +
         shown(holderText(*hit)) + " darf jede Datenbank lesen, deren Name zum Muster " +
         shown(hit->pattern) + " passt (auch " + made.last() +
         "). Erst wenn der Verwalter dieses Recht zurücknimmt, geht es weiter. Nichts geändert.\n");
    return {};
}

} // namespace restore
