#pragma once

#include <QString>
#include <QStringList>

namespace kit::db {

// A statement text with its ":name" parameters replaced by "?", and the names
// in the order they stand (a name may stand more than once).
struct ParsedSql
{
    QString text;
    QStringList names;
};

ParsedSql parseParameters(const QString &sql);

// Splits a script into statements on ";" outside quotes and comments; blank
// statements are dropped.
QStringList splitStatements(const QString &script);

} // namespace kit::db
