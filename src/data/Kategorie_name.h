#pragma once

#include <QString>

namespace kit::db {
class Query;
class Table;
} // namespace kit::db

namespace data {

// The voice-group editor's check of the row about to be written. Members are
// listed, printed and exported under the group's name and the 8-bit exports
// carry it: a name that another group has (as the server compares names,
// without regard to case or accents) or that the code page cannot hold is
// refused with a German reason. others counts the groups of a name but the
// row's own (:name, :stimme).
void checkKategorieName(const kit::db::Table &row, kit::db::Query &others);

// The message for a text that the 8-bit code page cannot hold in the named
// field; empty when it can.
QString notAnsiMessage(const QString &field, const QString &text);

// The town editor's check of the row about to be written: the card reads town
// names through the 8-bit code page, so a name it cannot hold is refused.
void checkOrtName(const kit::db::Table &row);

} // namespace data
