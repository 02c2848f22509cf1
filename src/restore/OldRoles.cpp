/*
 * Moves the accounts off the roles LESEN, SCHREIBEN and ERWEITERT. If no account is mapped to any
 * of them, nothing is done. Otherwise rollen-uebernehmen.sql runs in the run's database with the
 * settings' account names, and its rows are printed. The roles' grants are then revoked. The roles
 * themselves are removed only when none of them still holds a right at host ''.
 */
#include "restore/OldRoles.h"

#include "restore/DatabaseChecks.h"
#include "restore/RestoreRun.h"
#include "restore/Words.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace restore {

namespace {

const QByteArray kRoles = "('LESEN', 'SCHREIBEN', 'ERWEITERT')";

// The names of the accounts of settings.env.
QByteArray settingsAccounts()
{
    // A JSON array of four names, the admin's first; an unset variable gives an empty name.
    QJsonArray names{qEnvironmentVariable("HARVELON_ADMIN_USER")};
    for (const char *right : {"LESEN", "SCHREIBEN", "ERWEITERT"})
        names.append(qEnvironmentVariable(QByteArray("HARVELON_") + right + "_USER"));
    return QJsonDocument(names).toJson(QJsonDocument::Compact);
}

} // namespace

bool takeOverRoles(RestoreRun &run)
{
    RootSession &root = run.root;
    if (root.value("SELECT 1 FROM mysql.roles_mapping WHERE Role IN " + kRoles + " LIMIT 1").isEmpty())
        return true;
    Rows rows;
    const bool taken = run.use(run.name) &&
                       run.sql("rollen-uebernehmen.sql",
                               {{"db", run.name}, {"settings", settingsAccounts()}}, &rows);
    // The script's rows are printed even when it failed.
    print(shownRows(rows));
    if (!taken) {
        tell(worded(root.error()) + "\n");
        return false;
    }
    if (!grantsRevoked(run, run.name, true))
        return false;
    bool ok = false;
    // ok tells a failed query apart from one that finds no rows.
    const QByteArray held = root.value(
        "SELECT 1 FROM mysql.db WHERE User IN " + kRoles + " AND Host = ''"
        " UNION SELECT 1 FROM mysql.tables_priv WHERE User IN " + kRoles + " AND Host = ''"
        " UNION SELECT 1 FROM mysql.procs_priv WHERE User IN " + kRoles + " AND Host = ''", &ok);
    // Roles that still hold rights are kept, and that counts as success. Roles without rights are
    // removed, and only a failure of that removal fails the call.
    if (ok && (!held.isEmpty() || run.sql("rollen-entfernen.sql", {})))
        return true;
    tell(worded(root.error()) + "\n");
    return false;
}

} // namespace restore
