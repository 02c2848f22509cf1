#pragma once

#include "restore/RootSession.h"

#include <QByteArray>
#include <QByteArrayView>

namespace restore {

// Why the load stopped, as restore tells it.
struct LoadErrors
{
    // The load never got to the file: the login failed, or somebody held
    // the account's one connection.
    bool notLoggedIn = false;
    // The file's line where it stopped: the line its statement starts at,
    // moved on by the line within the statement that the server's message
    // names; 0 for none.
    qint64 line = 0;
    // Why, where the line reached beyond the staging database: a command
    // of the mariadb client, a statement refused for want of a right, or a
    // table's engine changed.
    QByteArray why;
    // The server's message as the administrator reads it, after "Der
    // Server meldete:", control characters written out, cut short.
    QByteArray shownLines;
};

// The load's error: the login's (loggedIn false), or that of the file's
// statement that failed.
LoadErrors loadErrors(const SqlError &error, bool loggedIn, QByteArrayView statement = {});

// Whether the statement holds a command of the mariadb client: a backslash
// command outside quotes, or a named one as its first word. restore sends
// it to the server as it stands, which cannot run it.
bool clientCommand(QByteArrayView statement);

// Whether the statement is an ALTER TABLE that sets a storage engine: a
// dump makes each table with its engine and never changes one.
bool changesEngine(QByteArrayView statement);

// The server's syntax error without the file's text that it quotes
// ("near '...'"), the line number kept.
QByteArray withoutQuotedText(const QByteArray &message);

} // namespace restore
