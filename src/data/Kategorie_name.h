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
// without regard to case or accents), that the code page cannot hold or that
// holds a control character is refused with a German reason. others counts
// the groups of a name but the row's own (:name, :stimme).
void checkKategorieName(const kit::db::Table &row, kit::db::Query &others);

// The message for a text that the 8-bit code page cannot hold in the named
// field; empty when it can. where follows the field's name, saying which of
// several rows it stands in (" in Zeile 2").
QString notAnsiMessage(const QString &field, const QString &text, const QString &where = {});

// The message for a one-line field whose text holds a control character
// (a TAB, a line end or another): a list or export would split the member's
// line there. Empty when it holds none. where as for notAnsiMessage.
QString controlMessage(const QString &field, const QString &text, const QString &where = {});

// The text with each control character replaced by a visible sign, to be
// quoted in a message without splitting or hiding its line.
QString shownText(const QString &text);

// A side-table editor's check of the row about to be written: a name with a
// control character is refused, naming the field; a null passes.
void checkName(const kit::db::Table &row, const QString &column, const QString &field);

// The town editor's check of the row about to be written: the card reads town
// names through the 8-bit code page, so a name it cannot hold is refused, as
// is one with a control character.
void checkOrtName(const kit::db::Table &row);

} // namespace data
