#pragma once

#include "restore/ExitCode.h"
#include "restore/FileRun.h"

#include <QByteArray>
#include <QString>

namespace restore {

class RootSession;

// One load of a file given to restore into its staging database, as the
// loading account: the account is made (db/konto-fuer-eine-datenbank.sql), the file
// filtered and checked on its way to a session of it, and from the load's
// end on the account can no longer log in.
struct LoadJob
{
    QByteArray name;     // the database restored
    QByteArray file;
    QByteArray kind;     // "datenbank" or "dump", as the check said
    QByteArray source;
    QByteArray staging;
    QByteArray account;
    QByteArray definers; // the file the filter notes the definers in
    QByteArray port;
    QString sqlDir;      // db/ of the checkout
    // Called once the account is there, and with each line before it goes.
    std::function<void()> accountMade;
    LineHook lineHook;
};

// Done when the file loaded; Refused when it is no longer the file checked
// (the refusal printed); Failed otherwise, with what the administrator reads
// printed.
Exit load(RootSession &root, const LoadJob &job);

// The password of an account of a run's own: 32 letters and digits from
// the system's random source.
QByteArray newPassword();

// The loading account can no longer log in, and a session of it still
// open is ended (db/konto-weg.sql in sqlDir).
bool loaderGone(RootSession &root, const QString &sqlDir, const QByteArray &account);

} // namespace restore
