#include "restore/SchemaCode.h"

#include "restore/Builders.h"
#include "restore/DatabaseChecks.h"
#include "restore/DemoAccounts.h"
#include "restore/Reference.h"
#include "restore/RestoreRun.h"
#include "restore/Swap.h"
#include "restore/Words.h"

namespace restore {

namespace {

QByteArray missingTables(const QByteArray &name, const Rows &rows)
{
    QByteArray found;
    for (const Row &r : rows) {
        const QByteArray table = r.value(0);
        const QByteArray kind = r.value(1);
        if (kind == "fehlt")
            found += shown("  In " + name + " fehlt die Tabelle " + table + ".");
        else if (kind == "tabelle")
            found += shown("  In " + name + " ist " + table +
                           " eine Tabelle; das Schema legt unter diesem Namen eine Sicht an.");
        else
            found += shown("  In " + name + " ist " + table + " keine Tabelle, sondern " + kind + ".");
        found += "\n";
    }
    return found;
}

// What the schema does not make is named and defused; then, where nothing
// stands in the way, the accounts get the rights rolle gives them, and
// every account that reaches the database is printed.
bool rightsAfterRestore(RestoreRun &run, const QByteArray &version)
{
    print(objectsDefused(run));
    if (objectsRefused(run, "Kein Konto hat in " + run.name + " ein Recht erhalten"))
        return true;
    if (version != run.schemaVersion) {
        print("Die Datenbank " + run.name + " hat den Stand einer älteren Version; scripts/db-server "
              "upgrade " + run.name + " bringt sie auf den Stand dieses Programms und gibt dann ihren "
              "Konten die Rechte.\n");
        return true;
    }
    return giveRights(run, run.name, run.state.back);
}

} // namespace

bool restoreMark(RestoreRun &run, const QByteArray &db, bool on)
{
    return run.sql("restore-marke.sql", {{"db", db}, {"an", on ? "1" : "0"}});
}

bool sessionsEnded(RestoreRun &run, const QByteArray &db)
{
    Rows rows;
    const bool ended = run.sql("sitzungen-beenden.sql", {{"db", db}}, &rows);
    print(shownRows(rows));
    return ended;
}

QByteArray tableVersion(RestoreRun &run, const QByteArray &db)
{
    Rows rows;
    if (!run.sql("stand-lesen.sql", {{"db", db}}, &rows))
        tell(worded(run.root.error()) + "\n");
    return rows.value(0).value(0);
}

bool schemaCode(RestoreRun &run)
{
    Rows rows;
    // The code goes (printing nothing), then the tables are checked, also
    // where the first failed.
    if (!run.use(run.name) ||
        !run.sql("code-entfernen.sql",
                 {{"db", run.name}, {"ref", run.ref}, {"drucken", "0"}, {"behalten", "0"}}))
        tell(worded(run.root.error()) + "\n");
    if (!run.sql("restore-tabellen.sql", {{"db", run.name}, {"ref", run.ref}, {"alle", "1"}}, &rows))
        tell(worded(run.root.error()) + "\n");
    const QByteArray found = missingTables(run.name, rows);
    if (!found.isEmpty()) {
        tell("Der Code des Schemas ist in " + run.name +
             " nicht angelegt, kein Konto hat dort ein Recht erhalten:\n" + found +
             "Wo die Zeilen dieser Tabellen geblieben sind, muss der Verwalter selbst klären; dann "
             "legt scripts/db-server upgrade " + run.name + " den Code an.\n");
        return false;
    }
    if (!runSchema(run.root, run.sqlDir, run.name)) {
        tell(worded(run.root.error()) + "\nDer Code des Schemas ließ sich in " + run.name +
             " nicht anlegen (siehe oben).\n");
        return false;
    }
    return giveRightsBack(run);
}

Exit makeCode(RestoreRun &run, QByteArray version)
{
    const Exit refused = buildersRefused(
        run, "Der Code des Schemas ist in " + run.name + " nicht angelegt, kein Konto hat dort ein Recht erhalten");
    if (refused != Exit::Done) {
        demoAccounts(run);
        return refused;
    }
    if (!sessionsEnded(run, run.name)) {
        tell(worded(run.root.error()) + "\n");
        return Exit::Failed;
    }
    // A state file of an older version names no version.
    if (version.isEmpty())
        version = tableVersion(run, run.name);
    if (version == run.schemaVersion && !schemaCode(run))
        return Exit::Failed;
    // An older version gets no code here; the program names its upgrade.
    if (version != run.schemaVersion && (!restoreMark(run, run.name, false) || !giveRightsBack(run)))
        tell(worded(run.root.error()) + "\n");
    // Grants a demo database of this name left go, also those just given back.
    demoAccounts(run);
    return rightsAfterRestore(run, version) ? Exit::Done : Exit::Failed;
}

Exit codeAgain(RestoreRun &run)
{
    if (!sessionsEnded(run, run.name)) {
        tell(worded(run.root.error()) + "\n");
        return Exit::Failed;
    }
    const QByteArray version = tableVersion(run, run.name);
    // The code made again has no grants but those given back: the accounts
    // get their rights as after every swap.
    if (version == run.schemaVersion)
        return schemaCode(run) && rightsAfterRestore(run, version) ? Exit::Done : Exit::Failed;
    if (!restoreMark(run, run.name, false) || !giveRightsBack(run))
        tell(worded(run.root.error()) + "\n");
    tell("Die Datenbank " + run.name + " hat den Stand einer älteren Version; scripts/db-server "
         "upgrade " + run.name + " legt ihren Code an.\n");
    return Exit::Done;
}

} // namespace restore
