#pragma once

#include "kit/core/Exception.h"

#include <QSqlError>

namespace kit::db {

// A failure of the database layer; the message carries the server's own text,
// led by a German sentence of the program's own where that text may come in
// English (the server cannot be reached, refuses the login, or refuses for a
// missing right).
class DatabaseError : public kit::Exception
{
public:
    using kit::Exception::Exception;
    static DatabaseError from(const QSqlError &error);
    // The same, led by a German sentence also for the values a user meets in
    // a grid (too long or of the wrong kind); the server's text follows it.
    static DatabaseError described(const QSqlError &error);
    // A row refused by a check of the program's own, with its German reason.
    static DatabaseError refusal(const QString &reason);
};

// The connection was found dead and could not be opened again.
class ConnectionLost : public DatabaseError
{
public:
    using DatabaseError::DatabaseError;
};

} // namespace kit::db
