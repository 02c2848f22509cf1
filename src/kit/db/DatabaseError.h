#pragma once

#include "kit/core/Exception.h"

#include <QSqlError>

namespace kit::db {

// A failure of the database layer; the message carries the server's own text.
class DatabaseError : public kit::Exception
{
public:
    using kit::Exception::Exception;
    static DatabaseError from(const QSqlError &error);
    // The same, led by a German sentence for the failures a user meets in a
    // grid (connection lost, value too long or of the wrong kind); the
    // server's text follows it.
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
