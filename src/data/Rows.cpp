#include "data/Rows.h"

#include "data/Main_dm.h"
#include "data/Operation.h"
#include "kit/core/Sentences.h"
#include "kit/db/Query.h"

#include <limits>

namespace data {

RowGone::RowGone() : kit::Exception(QStringLiteral("Der Datensatz ist nicht mehr vorhanden")) {}

QString failureText(const kit::Exception &error, const QString &suffix)
{
    // Any exception other than RowGone gives its message joined with the operation's sentence.
    if (dynamic_cast<const RowGone *>(&error) == nullptr)
        return kit::joinSentences(error.message(), suffix);
    // Leading dots and spaces are stripped and a final dot is ensured. For example, ". Die Nummer
    // kann nicht gelöscht werden." becomes "Die Nummer kann nicht gelöscht werden." followed by
    // the vanished-row sentence.
    QString own = suffix;
    while (!own.isEmpty() && (own.front() == QLatin1Char('.') || own.front().isSpace()))
        own.remove(0, 1);
    if (!own.endsWith(QLatin1Char('.')))
        own += QLatin1Char('.');
    return own + QStringLiteral(" Der Datensatz ist in der Datenbank nicht mehr vorhanden.");
}

namespace {

// Field indices are looked up once, in the order of columns; the loop's counter i walks that same
// order for each row.
int readRows(kit::db::Query &query, std::initializer_list<Column> columns, bool blankRow)
{
    int rows = 0;
    query.open();
    QList<int> index;
    for (const Column &c : columns)
        index.append(query.fieldIndex(QLatin1String(c.field)));
    // This applies only to appendFoundRows. An empty result closes the query and returns 0 before
    // anything is appended.
    if (!blankRow && query.eof()) {
        query.close();
        return 0;
    }
    do {
        int i = 0;
        for (const Column &c : columns) {
            if (c.janein) {
                const bool ja = query.field(index.at(i++)).asBoolean();
                c.list->append(ja ? QStringLiteral("ja") : QStringLiteral("nein"));
            } else {
                const QString text = query.text(index.at(i++));
                c.list->append(c.ansi ? ansi(text) : text);
            }
        }
        query.next();
        ++rows;
    } while (!query.eof());
    query.close();
    return rows;
}

} // namespace

int appendRows(kit::db::Query &query, std::initializer_list<Column> columns)
{
    return readRows(query, columns, true);
}

int appendFoundRows(kit::db::Query &query, std::initializer_list<Column> columns)
{
    return readRows(query, columns, false);
}

void requireRow(const kit::db::Query &query, int key)
{
    // rowsAffected below 1 means the statement matched nothing. Keys of 0 and below are never
    // checked, so an insert passed with key 0 never throws here.
    if (key >= 1 && query.rowsAffected() < 1)
        throw RowGone();
}

void runWrite(kit::db::Query &query, int key)
{
    // If execute or requireRow throws, the commit is skipped and the open transaction is left for
    // the caller's failChange to roll back.
    dm_main->my_mtg.startTransaction();
    query.execute();
    requireRow(query, key);
    dm_main->my_mtg.commit();
}

qint16 smallInt(int value)
{
    // For example, 32767 passes, while 32768 and -32769 both throw ConvertError instead of being
    // cast.
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw kit::ConvertError(
            QStringLiteral("%1 liegt nicht im Bereich von -32768 bis 32767").arg(value));
    return qint16(value);
}

} // namespace data
