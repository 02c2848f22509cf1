#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The access class: every read and write of the member database is one of its
// operations. It holds no state; each operation works on one statement of
// dm_main and the connection my_mtg. A failing operation shows one error box
// (the exception's text followed by its own sentence) and returns its failure
// value: -1 for a number, the list as far as filled, a default text.
// Only the kit::Exception family is caught; anything else reaches the caller.
//
// Texts named 8-bit pass through the Windows-1252 code page (characters it
// cannot hold become '?'). List results are new lists owned by the caller;
// column lists passed in are only appended to, never cleared.
class Tdb_zugriff
{
public:
    // Connection and login
    int open_connection();
    int close_connection();
    // The third argument is not read; all five are 8-bit texts.
    int login(QString user, QString passwort, QString recht, QString datenbank, QString server);

    // Users, roles and rights
    QString get_rolle(QString user);
};
