/*
 * Copies the rows of an open query, from the current row to the end, into a Dataset under the
 * query's own column names. It repaints the program's windows about every 100 ms while copying.
 */
#include "kit/report/QueryDataset.h"

#include "kit/db/Query.h"
#include "kit/ui/WaitCursor.h"

#include <QElapsedTimer>

namespace kit::report {

Dataset datasetOf(kit::db::Query &query, const QString &name)
{
    Dataset set{name, {}};
    const QStringList columns = query.fieldNames();
    // Field indexes are looked up once, so each row is read by index instead of by name.
    QList<int> indexes;
    for (const QString &column : columns)
        indexes.append(query.fieldIndex(column));
    // Long lists take a while: the windows keep painting meanwhile.
    QElapsedTimer sincePaint;
    sincePaint.start();
    while (!query.eof()) {
        if (sincePaint.elapsed() >= 100) {
            kit::ui::repaintWindows();
            sincePaint.restart();
        }
        Row row;
        for (int i = 0; i < columns.size(); ++i)
            row.set(columns[i], query.field(indexes[i]).value());
        set.rows.append(std::move(row));
        query.next();
    }
    return set;
}

} // namespace kit::report
