#include "restore/UpgradeCommand.h"

#include "restore/DatabaseChecks.h"
#include "restore/DemoAccounts.h"
#include "restore/OldRoles.h"
#include "restore/Reference.h"
#include "restore/RestoreRun.h"
#include "restore/Stops.h"
#include "restore/TooLongValues.h"
#include "restore/Words.h"

namespace restore {

namespace {

QByteArray tooLongText(RestoreRun &run, const QByteArray &found)
{
    const QByteArray &name = run.name;
    const QByteArray text = "Die Datenbank " + name + " bleibt unverändert: diese gespeicherten "
                            "Werte sind länger, als ihr Feld in der neuen Version fasst.\n" +
                            indented(found);
    const QByteArray db = run.root.literal(name);
    if (run.root.value("SELECT 1 FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = " + db +
                       " UNION ALL SELECT 1 FROM information_schema.VIEWS WHERE TABLE_SCHEMA = " +
                       db + " LIMIT 1")
            .isEmpty())
        // As restore brings back a dump of an older version: without its
        // views and procedures the previous program cannot open it.
        return text + "Die Datenbank " + name + " hat keine Sichten und Prozeduren (so bringt "
               "restore die Sicherung einer älteren Version zurück); das bisherige Programm öffnet "
               "sie nicht mehr. Bitte jeden dieser Werte mit dem Programm mariadb kürzen (UPDATE) "
               "oder in der Sicherungsdatei vor einem neuen restore und dann erneut "
               "scripts/db-server upgrade " + name + " aufrufen.\n";
    return text + "Bitte jeden dieser Werte kürzen (im bisherigen Programm, das die unveränderte "
           "Datenbank weiter öffnet, oder mit UPDATE) und dann erneut scripts/db-server upgrade " +
           name + " aufrufen.\n";
}

// db/FILE's rows, run in the run's database, for the administrator.
QByteArray listedIn(RestoreRun &run, const char *file, const Vars &vars, bool *ok)
{
    Rows rows;
    *ok = run.use(run.name) && run.sql(file, vars, &rows);
    if (!*ok)
        tell(worded(run.root.error()) + "\n");
    return shownRows(rows);
}

// The rows that the program would no longer take as they are; they stay,
// the secretary mends them in the program.
bool refusedRowsListed(RestoreRun &run)
{
    bool ok = false;
    QByteArray found = listedIn(run, "upgrade-zeilen.sql", {}, &ok);
    if (ok)
        found += listedIn(run, "upgrade-steuerzeichen.sql", {}, &ok);
    if (!ok)
        return false;
    if (found.isEmpty()) {
        print("Keine Zeile gefunden, die das Programm ablehnen würde.\n");
        return true;
    }
    print("Diese Zeilen sind unverändert geblieben; das Programm nähme sie so nicht mehr an. Bitte "
          "im Programm berichtigen:\n" + indented(found));
    return true;
}

// After the schema: the old roles taken over, the accounts listed and given
// their rights, the demo accounts limited (or given theirs on a demo
// database), what is not as the schema makes it named.
bool accountsAfterSchema(RestoreRun &run)
{
    const QByteArray &name = run.name;
    bool ok = takeOverRoles(run);
    // Accounts that an older set-up gave privileges on the whole server
    // reach every association's data: named with the statements that mend it.
    if (ok)
        print(listedIn(run, "konten-serverweit.sql",
                       {{"verwalter", qgetenv("HARVELON_ADMIN_USER")}}, &ok));
    ok = ok && giveRights(run, name);
    // New tables of the schema are granted to the demo accounts too.
    ok = ok && (isDemo(run.demoList, name) ? makeDemoAccounts(run, name) : demoAccounts(run));
    if (ok)
        print(listedIn(run, "konten-hinweise.sql", {{"db", name}}, &ok));
    return ok;
}

} // namespace

Exit upgradeCommand(RestoreRun &run, bool demo)
{
    const QByteArray &name = run.name;
    Reference reference;
    const Exit opened = openedForRoot(run, reference);
    if (opened != Exit::Done)
        return opened;
    print(objectsDefused(run));
    bool ok = false;
    const QByteArray found = tooLongValues(run, &ok);
    if (!ok)
        return Exit::Failed;
    if (!found.isEmpty()) {
        tell(tooLongText(run, found));
        return Exit::TooLong;
    }
    // The last moment at which nothing has changed.
    if (stopSignal()) {
        tell(stoppedText("upgrade", name));
        return Exit::Stopped;
    }
    const QByteArray before = storedVersion(run, name);
    if (!runSchema(run.root, run.sqlDir, name)) {
        tell(worded(run.root.error()) + "\nDie Datenbank " + name + " konnte nicht auf den neuen "
             "Stand gebracht werden (siehe oben); keine Zeile wurde gelöscht.\n");
        return Exit::Failed;
    }
    // With demo the administrator makes it a demo database (the demo's own,
    // or a test's), on which the demo accounts get their rights.
    if (demo)
        markDemo(run.demoList, name, true);
    if (!accountsAfterSchema(run))
        return Exit::Failed;
    tell(objectsNotTheSchemas(run, name) + tablesOutside(run, name));
    const QByteArray after = storedVersion(run, name);
    print("Datenbank " + name + ": Version " + (before.isEmpty() ? "(keine)" : before) + " -> " +
          after + "\n");
    return refusedRowsListed(run) ? Exit::Done : Exit::Failed;
}

} // namespace restore
