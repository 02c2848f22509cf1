#pragma once

#include "data/Operation.h"
#include "kit/core/Exception.h"
#include "kit/db/Query.h"

#include <QString>
#include <QStringList>
#include <initializer_list>

// Helpers shared by the member data operations: reading rows into column
// lists, running a write in its transaction, and the failure of a write whose
// row is gone.
namespace data {

// An update or delete that found no row: someone removed it meanwhile, or the
// key belongs to another person. A key below 1 names no stored row, so only
// keys from 1 on are checked.
class RowGone : public kit::Exception
{
public:
    RowGone();
};

// The box text of a failed write: the exception's text and the operation's
// sentence, or for a vanished row the sentence followed by one that says so.
QString failureText(const kit::Exception &error, const QString &suffix);

struct Column
{
    const char *field;
    QStringList *list;
    bool ansi = false;   // through the 8-bit code page
    bool janein = false; // a truth value as "ja" or "nein"
};

// Opens the query and appends each row's columns to their lists. The current
// row is taken before the end test, so an empty result gives one row of empty
// texts. Returns the rows read and leaves the query closed.
int appendRows(kit::db::Query &query, std::initializer_list<Column> columns);
// The same without that blank row: an empty result appends nothing and
// returns 0. For the list outputs, where a blank row would be printed.
int appendFoundRows(kit::db::Query &query, std::initializer_list<Column> columns);

// Transaction, execute, commit. With key 1 or more the statement must have
// matched a row (the connection counts matched, not changed, rows).
void runWrite(kit::db::Query &query, int key);
// Throws RowGone when key is 1 or more and the statement matched no row.
void requireRow(const kit::db::Query &query, int key);

// One write of the member data, the way each of them goes: `set` binds the
// parameters, runWrite runs the statement, and it is closed. Returns success;
// a failure rolls back, closes the statement, shows one box (failChange) and
// returns -1.
template <typename Set>
int writeRow(kit::db::Query &query, int key, int success, const QString &suffix, Set set)
{
    try {
        set(query);
        runWrite(query, key);
        query.close();
        return success;
    } catch (const kit::Exception &e) {
        failChange(query, e, suffix);
        return -1;
    }
}

// A year as the small integer the columns hold; out of range raises
// kit::ConvertError rather than wrapping round.
qint16 smallInt(int value);

} // namespace data
