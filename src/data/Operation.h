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
// Inside one save of the card (Connection::inWork) the box also says that
// nothing of that save was stored: its transaction is rolled back whole.
void failChange(kit::db::Query &query, const kit::Exception &error, const QString &suffix);
// For writes that close no statement.
void failChange(const kit::Exception &error, const QString &suffix);
void showFailure(const kit::Exception &error, const QString &suffix);
// The sentence that ends a box about a save of the card that stored nothing.
QString nichtsGespeichert();

// A text in the 8-bit code page and back: what an 8-bit argument or result
// of an operation can hold.
QString ansi(const QString &text);
// The same for a value to be stored: a text the code page cannot hold raises
// a kit::Exception that names the field, instead of storing "?".
QString ansiOnly(const QString &text, const QString &field);

} // namespace data
