#pragma once

#include "kit/core/Exception.h"

#include <QString>

namespace kit::db {
class Query;
}

// The failure half of every database operation: roll back (writes), close the
// statement, then show one error box with the exception's text directly
// followed by the operation's own sentence. The box comes last, so nothing is
// left open while it waits for the user.
namespace data {

void failRead(kit::db::Query &query, const kit::Exception &error, const QString &suffix);
// A write's box names a vanished row as such (see failureText in Rows.h).
void failChange(kit::db::Query &query, const kit::Exception &error, const QString &suffix);
// For writes that close no statement.
void failChange(const kit::Exception &error, const QString &suffix);
void showFailure(const kit::Exception &error, const QString &suffix);

// A text in the 8-bit code page and back: what an 8-bit argument or result
// of an operation can hold.
QString ansi(const QString &text);

} // namespace data
