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
};

} // namespace kit::db
