#pragma once

#include <QByteArray>

namespace restore {

// What the loading client wrote to its standard error when it stopped.
struct LoadErrors
{
    // The client never got to the file: its first error is no line's (the
    // login failed, or somebody held the account's one connection).
    bool notLoggedIn = false;
    // The file's line where it stopped: the line its statement starts at,
    // moved on by the line within the statement that the server's message
    // names; 0 for none.
    qint64 line = 0;
    // Why, where the line reached beyond the staging database: a command
    // of the client itself, or a statement refused for want of a right.
    QByteArray why;
    // The errors from the first on, as the administrator reads them: the
    // server's messages after "Der Server meldete:", control characters
    // written out, each line cut short.
    QByteArray shownLines;
};

LoadErrors readLoadErrors(const QByteArray &text);

} // namespace restore
