/*
 * Holds root's checks and repairs on a member database, each run as one SQL script of the run with
 * the run's name and reference as parameters. openedForRoot puts them in order for a command's
 * start: leftovers of interrupted runs, existence, ending other sessions, the member test, making
 * the reference, and only then the refusal check, because objectsRefused reads run.ref. Most
 * helpers say a failure through tell and return an empty text or false. listed still shows the
 * rows after a failure.
 */
#include "restore/DatabaseChecks.h"

#include "restore/Leftovers.h"
#include "restore/Reference.h"
#include "restore/SchemaCode.h"
#include "restore/RestoreRun.h"
#include "restore/Words.h"

namespace restore {

namespace {

// An empty but non-null name is turned into a null QByteArray, so run.sql gets the same value for
// both.
QByteArray orNull(const QByteArray &db)
{
    return db.isEmpty() ? QByteArray() : db;
}

// The rows of db/FILE for db ("" for every one), restore's own databases
// left out, shown; a failure said.
QByteArray listed(RestoreRun &run, const char *file, const QByteArray &db)
{
    Rows rows;
    // scratchNames names restore's own databases in the run folder, so the script can leave them
    // out of the list.
    if (!run.sql(file, {{"db", orNull(db)}, {"ref", run.ref}, {"ohne", scratchNames(run.runDir)}},
                 &rows))
        tell(worded(run.root.error()) + "\n");
    return shownRows(rows);
}

} // namespace

Exit openedForRoot(RestoreRun &run, Reference &reference)
{
    const QByteArray &name = run.name;
    // Leftovers are handled before any check, so even a refused command names what earlier runs
    // left behind.
    leftoversAll(run.root, run.sqlDir, run.runDir, run.demoList);
    if (!run.exists(name)) {
        tell("Die Datenbank " + name + " gibt es nicht; eine neue legt scripts/db-server load " + name +
             " an.\n");
        return Exit::Refused;
    }
    // If ending the other sessions fails, the exit is Failed, not a refusal.
    if (!sessionsEnded(run, name)) {
        tell(worded(run.root.error()) + "\n");
        return Exit::Failed;
    }
    if (!isMemberDatabase(run, name)) {
        tell("Die Datenbank " + name + " ist keine Mitgliederdatenbank (ohne Tabelle person oder "
             "rolle); nichts geändert.\n");
        return Exit::Refused;
    }
    // The exit depends on whether make got as far as a name: no name gives Refused, a name gives
    // Failed.
    if (!reference.make(run))
        return reference.name().isEmpty() ? Exit::Refused : Exit::Failed;
    run.ref = reference.name();
    // objectsRefused returns false only when nothing stands in the way, and that is the only path
    // to Done.
    if (!objectsRefused(run, "Die Datenbank " + name + " bleibt unverändert"))
        return Exit::Done;
    // Even on refusal, the old routines that run as root are put out of reach before Builders is
    // returned.
    print(oldRoutinesDefused(run, name));
    return Exit::Builders;
}

bool objectsRefused(RestoreRun &run, const QByteArray &lead)
{
    Rows rows;
    // The run's reference is passed as ref, so run.ref must already be set, as openedForRoot does.
    if (!run.sql("objekte-pruefen.sql", {{"db", run.name}, {"ref", run.ref}}, &rows)) {
        tell(lead + ": " + worded(run.root.error()) + "\n");
        // A failed query counts as a refusal, so the work never goes on unchecked.
        return true;
    }
    const QByteArray found = indentedRows(rows);
    if (found.isEmpty())
        return false;
    tell(lead + ": in ihr könnte Code eines Kontos mit den Rechten des Verwalters laufen.\n" + found +
         "Erst wenn das berichtigt ist, geht es mit demselben Befehl weiter.\n");
    return true;
}

QByteArray objectsDefused(RestoreRun &run)
{
    // A view's text names its functions without the database.
    if (!run.use(run.name)) {
        tell(worded(run.root.error()) + "\n");
        return {};
    }
    return listed(run, "objekte-entschaerfen.sql", run.name);
}

QByteArray oldRoutinesDefused(RestoreRun &run, const QByteArray &db)
{
    // routinen-alt.sql runs with harvelon_konten as the current database.
    if (!run.use("harvelon_konten")) {
        tell(worded(run.root.error()) + "\n");
        return {};
    }
    return listed(run, "routinen-alt.sql", db);
}

QByteArray objectsNotTheSchemas(RestoreRun &run, const QByteArray &db)
{
    return listed(run, "objekte-vergleichen.sql", db);
}

QByteArray tablesOutside(RestoreRun &run, const QByteArray &db)
{
    return listed(run, "tabellen-ausserhalb.sql", db);
}

bool giveRights(RestoreRun &run, const QByteArray &db, bool back)
{
    Rows rows;
    // Because of the &&, the script does not run if switching to harvelon_konten fails; the rows
    // are printed either way, and they are empty then.
    const bool done = run.use("harvelon_konten") &&
                      run.sql("rechte-geben.sql", {{"db", db}, {"zurueck", back ? "1" : "0"}}, &rows);
    print(shownRows(rows));
    if (!done)
        tell(worded(run.root.error()) + "\n");
    return done;
}

bool grantsRevoked(RestoreRun &run, const QByteArray &db, bool rolesOnly)
{
    // Success is the only path that returns without telling.
    if (run.sql("rechte-zuruecknehmen.sql", {{"db", db}, {"nur_rollen", rolesOnly ? "1" : "0"}}))
        return true;
    tell(worded(run.root.error()) + "\n");
    return false;
}

QByteArray storedVersion(RestoreRun &run, const QByteArray &db)
{
    // db is quoted with ident, because it goes into the statement's text as an identifier.
    return run.root.value("SELECT recht FROM " + RootSession::ident(db) +
                          ".rolle WHERE name = 'ver_db' LIMIT 1");
}

bool isMemberDatabase(RestoreRun &run, const QByteArray &db)
{
    // The count is compared as text: only "2" means both tables exist, since a schema and a table
    // name pick out at most one table.
    return run.root.value("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = " +
                          run.root.literal(db) + " AND TABLE_NAME IN ('person', 'rolle')") == "2";
}

} // namespace restore
