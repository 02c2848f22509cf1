#include "restore/LoadCommand.h"

#include "restore/DatabaseChecks.h"
#include "restore/DemoAccounts.h"
#include "restore/Reference.h"
#include "restore/RestoreRun.h"
#include "restore/SchemaCode.h"
#include "restore/Words.h"

#include <QFile>

namespace restore {

namespace {

QByteArray existsText(const QByteArray &name)
{
    return "Die Datenbank " + name + " gibt es schon; load legt nur neue Datenbanken an und hat "
           "nichts geändert.\n"
           "Eine bestehende Mitgliederdatenbank bringt\n"
           "    scripts/db-server upgrade " + name + "\n"
           "auf den Stand dieses Programms, ohne eine Zeile zu verlieren.\n"
           "Nur wer sie samt allen Mitgliedern löschen und leer neu anlegen will, gibt\n"
           "    scripts/db-server load " + name + " --neu\n";
}

// The existing database goes, and with it every grant on it: the server
// keeps a dropped database's grants, and the new one would take their
// holders for its own accounts. A session in it keeps its rights on the
// name past the drop: it ends first.
bool dropped(RestoreRun &run, bool demo)
{
    const QByteArray &name = run.name;
    // Made again as a demo database, it stays one throughout.
    if (!demo)
        markDemo(run.demoList, name, false);
    if (sessionsEnded(run, name) && grantsRevoked(run, name, false) && run.dropDatabase(name))
        return true;
    tell(worded(run.root.error()) + "\n");
    return false;
}

// The demo accounts, their rolle rows and their rights.
bool demoAccountsIn(RestoreRun &run)
{
    RootSession &root = run.root;
    if (!makeDemoAccounts(run))
        return false;
    if (!run.use(run.name) ||
        !run.sql("demo-rollen.sql", {{"lesen", qgetenv("HARVELON_LESEN_USER")},
                                     {"schreiben", qgetenv("HARVELON_SCHREIBEN_USER")},
                                     {"erweitert", qgetenv("HARVELON_ERWEITERT_USER")}})) {
        tell(worded(root.error()) + "\n");
        return false;
    }
    return demoAccounts(run, run.name);
}

} // namespace

Exit loadCommand(RestoreRun &run, const LoadOptions &options)
{
    const QByteArray &name = run.name;
    RootSession &root = run.root;
    if (run.exists(name)) {
        if (!options.fresh) {
            tell(existsText(name));
            return Exit::Refused;
        }
        if (!dropped(run, options.demo))
            return Exit::Failed;
    }
    if (!markDemo(run.demoList, name, options.demo)) {
        tell(QFile::encodeName(run.demoList) + " ließ sich nicht schreiben.\n");
        return Exit::Failed;
    }
    if (!root.run("CREATE DATABASE " + RootSession::ident(name) +
                  " CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci") ||
        !runSchema(root, run.sqlDir, name)) {
        tell(worded(root.error()) + "\n");
        return Exit::Failed;
    }
    // A club's database starts without accounts: its first one comes from
    // first-account. The demo accounts are for the demo and the tests only.
    if (options.demo && !demoAccountsIn(run))
        return Exit::Failed;
    if (!giveRights(run, name))
        return Exit::Failed;
    if (options.members && !(run.use(name) && run.sql("demo.sql", {}))) {
        tell(worded(root.error()) + "\n");
        return Exit::Failed;
    }
    return Exit::Done;
}

} // namespace restore
