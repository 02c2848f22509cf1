#pragma once

#include "restore/ExitCode.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace restore {

class RootSession;

// What scripts/db-server backup writes: mariadb-dump of one database with
// its views, routines, triggers and events. Root reads nothing of it by
// name: the dump runs as an account of its own (hv_sicherung_ and sixteen
// hex digits; db/konto-fuer-eine-datenbank.sql, db/sicherung-rechte.sql)
// that may only read that database, so no club account's code runs with
// root's rights. The account lives as long as its lock file in the run
// folder is held, and goes at the end.
struct BackupJob
{
    QByteArray name; // the database backed up
    int file = -1;   // written with the dump: a new file, open for writing
    QByteArray port;
    QString sqlDir; // db/ of the checkout
    QString runDir;
    // Called once the account is there.
    std::function<void()> accountMade;
};

// Done when the dump is written; Failed otherwise (mariadb-dump's or the
// server's words printed).
Exit backup(RootSession &root, const BackupJob &job);

// The accounts of backups that no run holds now (one killed with -9) log
// in no more.
void backupAccountsGone(RootSession &root, const QString &sqlDir, const QString &runDir);

} // namespace restore
