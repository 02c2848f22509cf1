#include "restore/Builders.h"

#include "restore/RestoreRun.h"
#include "restore/Words.h"

#include <QRandomGenerator>

namespace restore {

namespace {

// The first grant db/wer-erreicht-namen.sql finds that reaches db: holder, pattern.
Row grantReaching(RestoreRun &run, const QByteArray &db, bool *ok)
{
    Rows rows;
    *ok = run.sql("wer-erreicht-namen.sql", {{"name", db}}, &rows);
    return rows.isEmpty() ? Row() : rows.first();
}

} // namespace

Exit buildersRefused(RestoreRun &run, const QByteArray &lead)
{
    Rows rows;
    if (!run.sql("konten-bauen.sql", {{"db", run.name}}, &rows)) {
        tell(lead + ": " + worded(run.root.error()) + "\n");
        return Exit::Failed;
    }
    QByteArrayList lines = shownRows(rows, true).split('\n');
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return Exit::Done;
    // The first of the two where somebody may, on a line of its own.
    QByteArray text = lead + ": in " + lines.takeFirst() +
                      " könnte Code eines Kontos mit den Rechten des Verwalters laufen.\n";
    for (const QByteArray &line : std::as_const(lines))
        text += "  " + line + "\n";
    tell(text + "Erst wenn das berichtigt ist, geht es mit demselben Befehl weiter.\n");
    return Exit::Builders;
}

bool namesFree(RestoreRun &run)
{
    const QByteArray &staging = run.state.staging;
    const QByteArray &copy = run.state.copy;
    if (staging.isEmpty() && copy.isEmpty())
        return true;
    // Both at once; the grant of one that is reached is named then.
    Rows reached;
    if (!run.sql("welche-namen-erreicht.sql",
                 {{"laden", staging.isEmpty() ? QByteArray() : staging},
                  {"alt", copy.isEmpty() ? QByteArray() : copy},
                  {"referenz", QByteArray()}},
                 &reached)) {
        tell(worded(run.root.error()) + "\n");
        return false;
    }
    for (const QByteArray &db : {staging, copy}) {
        if (db.isEmpty() || !reached.contains(Row{db}))
            continue;
        bool ok = false;
        const Row hit = grantReaching(run, db, &ok);
        if (!ok) {
            tell(worded(run.root.error()) + "\n");
            return false;
        }
        if (hit.size() < 2)
            continue;
        tell("Während restore lief, hat " + shown(hit[0]) + " ein Recht auf das Muster " +
             shown(hit[1]) + " erhalten, das die Datenbank " + db +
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
    return QByteArray::number(random->generate(), 16).rightJustified(8, '0') +
           QByteArray::number(random->generate(), 16).rightJustified(8, '0');
}

QByteArray pickFreeName(RestoreRun &run, const QByteArray &kind)
{
    const QByteArray suffix = randomSuffix();
    Row hit;
    QByteArray made;
    for (const QByteArray &prefix :
         {"hv_" + kind + "_", "hv" + kind, "harvelon_" + kind + "_", "z" + kind}) {
        made = prefix + suffix;
        bool ok = false;
        hit = grantReaching(run, made, &ok);
        if (!ok) {
            tell(worded(run.root.error()) + "\n");
            return {};
        }
        if (hit.size() < 2)
            return made;
    }
    tell("Der Befehl braucht eine Datenbank, die nur der Verwalter lesen kann; doch " +
         shown(hit[0]) + " darf jede Datenbank lesen, deren Name zum Muster " + shown(hit[1]) +
         " passt (auch " + made + "). Erst wenn der Verwalter dieses Recht zurücknimmt, geht es "
         "weiter. Nichts geändert.\n");
    return {};
}

} // namespace restore
