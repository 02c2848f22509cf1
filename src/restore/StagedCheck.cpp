/*
 * Checks a freshly loaded staging database before any swap. checkStaged reads the version, then
 * asks restore-tabellen.sql which schema tables are missing or of the wrong kind, and refuses the
 * file with a list when any are. Only after that does it switch to the staging database, drop its
 * objects through code-entfernen.sql and list the schema's views through schema-sichten.sql, both
 * into one result. The definers come from the tab-separated file the dump filter wrote, and they
 * only enrich the messages and notes.
 */
#include "restore/StagedCheck.h"

#include "restore/RootSession.h"
#include "restore/Words.h"

#include <QFile>
#include <QHash>

namespace restore {

namespace {

// A field of the definers file as it was: \t, \n, \0 and \\ as the file
// writes them (restore/DumpFilter.h).
QByteArray unescaped(const QByteArray &field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        const char c = field[++i];
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c == '0' ? '\0' : c;
    }
    return out;
}

struct Given
{
    QByteArray kind;
    QByteArray name;
    QByteArray who;
};

QList<Given> readDefiners(const QByteArray &path)
{
    QList<Given> out;
    QFile f(QString::fromUtf8(path));
    // A definers file that is absent or unreadable gives an empty list, and the messages then name
    // no definer.
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        // Only lines of exactly three fields count; the empty line after the last newline, or a
        // line with a stray tab, is skipped.
        if (fields.size() == 3)
            out.append({unescaped(fields[0]), unescaped(fields[1]), unescaped(fields[2])});
    }
    return out;
}

QByteArray givenTo(const QList<Given> &given, const QByteArray &kind, const QByteArray &name)
{
    // The first matching entry wins; the result is empty when the file named no definer for it.
    for (const Given &g : given)
        if (g.kind == kind && g.name == name)
            return g.who;
    return {};
}

QByteArray kindWord(const QByteArray &kind)
{
    static const QHash<QByteArray, QByteArray> words{{"VIEW", "Sicht"},
                                                     {"PROCEDURE", "Prozedur"},
                                                     {"FUNCTION", "Funktion"},
                                                     {"TRIGGER", "Trigger"},
                                                     {"EVENT", "Ereignis"}};
    // Kinds that are not in the table are shown as they stand.
    return words.value(kind, kind);
}

} // namespace

Exit checkStaged(RootSession &root, const StagedCheck &job, QByteArray *version, QByteArray *notes,
                 QByteArray *refusal)
{
    // Every server failure takes the session's error text as the refusal and ends with Failed.
    const auto failed = [&] {
        *refusal = worded(root.error()) + "\n";
        return Exit::Failed;
    };
    Rows rows;
    // The version row is read from rolle once it is known to be a table.
    if (!root.runFile(job.sqlDir + "/stand-lesen.sql", {{"db", job.staging}}, &rows))
        return failed();
    *version = rows.isEmpty() ? QByteArray() : rows.first().value(0);
    // alle is "1" only when the staged version equals this program's schema version.
    const bool current = *version == job.schemaVersion;
    const QList<Given> given = readDefiners(job.definers);

    rows.clear();
    if (!root.runFile(job.sqlDir + "/restore-tabellen.sql",
                      {{"db", job.staging}, {"ref", job.ref}, {"alle", current ? "1" : "0"}},
                      &rows))
        return failed();
    QByteArray found;
    for (const Row &r : std::as_const(rows)) {
        const QByteArray name = r.value(0);
        const QByteArray kind = r.value(1);
        // The definer the file gave to a view of this name, if any, is added to the message.
        const QByteArray who = givenTo(given, "VIEW", name);
        if (kind == "fehlt")
            found += shown("  In der Sicherung fehlt die Tabelle " + name +
                           (who.isEmpty() ? QByteArray()
                                          : "; an ihrer Stelle macht sie eine Sicht (von " + who + ")") +
                           ".") + "\n";
        else if (kind == "tabelle")
            found += shown("  In der Sicherung ist " + name +
                           " eine Tabelle; das Schema legt unter diesem Namen eine Sicht an, die es "
                           "neben ihr nicht geben kann.") + "\n";
        else
            found += shown("  In der Sicherung ist " + name + " keine Tabelle, sondern " +
                           (kind == "VIEW" ? QByteArray("eine Sicht") : kind) +
                           (who.isEmpty() ? QByteArray() : " (von " + who + ")") +
                           "; wo die Zeilen der Tabelle geblieben sind, muss der Verwalter selbst "
                           "klären.") + "\n";
    }
    // The refusal comes before the USE and the drops, so a refused file leaves the staging
    // database as it was loaded.
    if (!found.isEmpty()) {
        *refusal = job.file + " wird nicht zurückgeholt; nichts geändert:\n" + found;
        return Exit::Refused;
    }

    // Dropped in the staged database itself; the schema's views come after.
    rows.clear();
    if (!root.run("USE " + RootSession::ident(job.staging)) ||
        !root.runFile(job.sqlDir + "/code-entfernen.sql",
                      {{"db", job.staging}, {"ref", job.ref}, {"drucken", "1"}, {"behalten", "0"}},
                      &rows) ||
        !root.runFile(job.sqlDir + "/schema-sichten.sql", {}, &rows))
        return failed();
    // Both scripts append to rows: rows whose first value is SCHEMA name the schema's views, and
    // every other row is a dropped object given as kind, name and definer, with the file's definer
    // preferred over the server's.
    QList<QByteArray> schemaViews;
    for (const Row &r : std::as_const(rows)) {
        if (r.value(0) == "SCHEMA") {
            schemaViews << r.value(1);
            continue;
        }
        const QByteArray who = givenTo(given, r.value(0), r.value(1));
        *notes += shown("Nicht übernommen aus der Sicherung (macht das Schema nicht): " +
                        kindWord(r.value(0)) + " " + r.value(1) + " (von " +
                        (who.isEmpty() ? r.value(2) : who) + ")") + "\n";
    }
    // The file's views were never made.
    for (const Given &g : given) {
        // A view the definers file lists but the schema does not make is noted even when no
        // dropped row named it; a missing definer shows as "?".
        if (g.kind == "VIEW" && !schemaViews.contains(g.name))
            *notes += shown("Nicht übernommen aus der Sicherung (macht das Schema nicht): Sicht " +
                            g.name + " (von " + (g.who.isEmpty() ? QByteArray("?") : g.who) + ")") +
                      "\n";
    }
    return Exit::Done;
}

} // namespace restore
