/*
 * Gives a cursor over one table: a QSqlTableModel subclass holds every row in its cache with
 * manual submits, and Table keeps a current row and a state (Inactive, Browse, Edit or Insert).
 * Moves, inserts and refreshes first pass a pending edit to postAndLocate, which submits or
 * cancels it and then finds the cursor's row again by its key value. Every write goes through
 * CheckedModel, which matches the row on all the values that were read and wants exactly one row
 * touched. Signals ask views to push (updateRecord) or drop (discardRecord) typed values, and
 * report each write (written) and each cursor move (changed).
 */
#include "kit/db/Table.h"

#include "kit/db/Connection.h"
#include "kit/db/DatabaseError.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>

namespace kit::db {

namespace {

// Writes a changed or deleted row only where it still holds every value that
// was read, so a row that another user has changed or deleted since is not
// overwritten unseen: the write finds no row and fails.
class CheckedModel : public QSqlTableModel
{
public:
    using QSqlTableModel::QSqlTableModel;

    // The row as it was read: every field, whatever the key.
    QSqlRecord readValues(int row)
    {
        // With a key set, primaryValues gives only the key fields; it is cleared for this call so
        // the whole row comes back, then set again.
        const QSqlIndex key = primaryKey();
        setPrimaryKey(QSqlIndex());
        const QSqlRecord values = primaryValues(row);
        setPrimaryKey(key);
        return values;
    }

protected:
    bool updateRowInTable(int row, const QSqlRecord &values) override
    {
        return writeRow(QSqlDriver::UpdateStatement, row, values);
    }

    bool deleteRowFromTable(int row) override
    {
        return writeRow(QSqlDriver::DeleteStatement, row, QSqlRecord());
    }

private:
    bool writeRow(QSqlDriver::StatementType type, int row, const QSqlRecord &values)
    {
        QSqlRecord changed = values;
        if (type == QSqlDriver::UpdateStatement) {
            // An update with no generated field has nothing to write and counts as done, with no
            // statement sent.
            bool any = false;
            for (int i = 0; i < changed.count(); ++i)
                any = any || changed.isGenerated(i);
            if (!any)
                return true;
        }
        const QSqlRecord where = readValues(row);
        QSqlDriver *driver = database().driver();
        // The driver's own UPDATE or DELETE text is followed by a WHERE over every value that was
        // read, with placeholders since the last argument asks for a prepared form.
        const QString text =
            driver->sqlStatement(type, tableName(), changed, true) + QLatin1Char(' ') +
            driver->sqlStatement(QSqlDriver::WhereStatement, tableName(), where, true);
        QSqlQuery q(database());
        if (!q.prepare(text)) {
            setLastError(q.lastError());
            return false;
        }
        // Values are bound in the order of the text: the changed values first, then the WHERE
        // values.
        if (type == QSqlDriver::UpdateStatement) {
            for (int i = 0; i < changed.count(); ++i) {
                if (changed.isGenerated(i))
                    q.addBindValue(changed.value(i));
            }
        }
        // NULL fields stand in the text as "is null".
        for (int i = 0; i < where.count(); ++i) {
            if (where.isGenerated(i) && !where.isNull(i))
                q.addBindValue(where.value(i));
        }
        if (!q.exec()) {
            setLastError(q.lastError());
            return false;
        }
        // No row touched means the row no longer holds the values that were read.
        if (q.numRowsAffected() != 1) {
            setLastError(QSqlError(
                QStringLiteral("Der Datensatz wurde inzwischen von einem anderen Benutzer "
                               "geändert oder gelöscht"),
                QString(), QSqlError::TransactionError));
            return false;
        }
        return true;
    }
};

} // namespace

Table::Table(Connection &connection, QString name, QString tableName, QString orderFields,
             QString filter)
    : m_connection(connection), m_name(std::move(name)), m_tableName(std::move(tableName)),
      m_orderFields(std::move(orderFields)), m_filter(std::move(filter))
{
}

Table::~Table() = default;

void Table::open()
{
    if (m_model)
        return;
    m_connection.ensureLive();
    // A connection that is gone would only show as a table not found.
    {
        // A failed "select 1" gives the real cause before setTable could report it as a missing
        // table.
        QSqlQuery alive(m_connection.handle());
        if (!alive.exec(QStringLiteral("select 1")))
            throw DatabaseError::described(alive.lastError());
    }
    auto model = std::make_unique<CheckedModel>(nullptr, m_connection.handle());
    model->setTable(m_tableName);
    if (model->lastError().isValid())
        throw DatabaseError::described(model->lastError());
    // One row at a time is written, by post(); the grid only types into the cache.
    model->setEditStrategy(QSqlTableModel::OnManualSubmit);
    if (!m_filter.isEmpty())
        model->setFilter(m_filter);
    if (!m_orderFields.isEmpty()) {
        // m_orderFields is looked up as one column name, and the sort is ascending on that column.
        const int column = model->record().indexOf(m_orderFields);
        if (column < 0)
            throw DatabaseError(
                QStringLiteral("%1: Feld '%2' nicht gefunden").arg(m_name, m_orderFields));
        model->setSort(column, Qt::AscendingOrder);
    }
    if (!model->select())
        throw DatabaseError::described(model->lastError());
    // The handler also tests m_model, which is only set below.
    connect(model.get(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft) {
                // A value typed into a browsed row starts its edit.
                if (m_state == State::Browse && m_model && m_model->isDirty()) {
                    m_current = topLeft.row();
                    setState(State::Edit);
                    emit changed();
                }
            });
    m_model = std::move(model);
    // Every row is fetched, so that rowCount, moves and key lookups cover the whole table.
    fetchAll();
    m_current = m_model->rowCount() > 0 ? 0 : -1;
    setState(State::Browse);
    emit changed();
}

void Table::close()
{
    if (!m_model)
        return;
    // Views drop their typed values before the model goes.
    emit discardRecord();
    m_model.reset();
    m_current = -1;
    setState(State::Inactive);
    emit changed();
}

bool Table::modified() const
{
    // For an inserted row the generated flags show which fields got a value; for an edited row the
    // dirty flag of each cell is checked.
    if (!m_model || m_current < 0 || !editing())
        return false;
    if (m_state == State::Insert) {
        // The cache marks the fields given a value as generated.
        const QSqlRecord rec = m_model->record(m_current);
        for (int i = 0; i < rec.count(); ++i) {
            if (rec.isGenerated(i))
                return true;
        }
        return false;
    }
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (m_model->isDirty(m_model->index(m_current, c)))
            return true;
    }
    return false;
}

int Table::recordCount() const
{
    return m_model ? m_model->rowCount() : 0;
}

void Table::first()
{
    moveTo(0);
}

void Table::prior()
{
    moveTo(m_current - 1);
}

void Table::next()
{
    moveTo(m_current + 1);
}

void Table::last()
{
    moveTo(recordCount() - 1);
}

void Table::moveTo(int row)
{
    requireActive();
    const int count = recordCount();
    if (count == 0)
        return;
    // prior on row 0 stays at 0, which equals the current row, so nothing happens.
    row = qBound(0, row, count - 1);
    if (row == m_current)
        return;
    // The target's key is read before posting, since the post may move rows; postAndLocate finds
    // the row again by that key.
    if (editing()) {
        postAndLocate(keyAt(row), row);
    } else {
        m_current = row;
    }
    emit changed();
}

void Table::insert()
{
    requireActive();
    if (editing())
        postAndLocate(keyAt(m_current), m_current);
    // On an empty table m_current is -1, so the new row goes to 0; otherwise it goes in at the
    // current row.
    const int row = qMax(m_current, 0);
    if (!m_model->insertRow(row))
        throw DatabaseError::described(m_model->lastError());
    m_current = row;
    setState(State::Insert);
    emit changed();
}

void Table::edit()
{
    requireActive();
    if (editing())
        return;
    if (m_current < 0) {
        insert();
        return;
    }
    setState(State::Edit);
    emit changed();
}

void Table::post()
{
    requireActive();
    // A view's handler may set fields here, and setFieldValue then starts the edit that is posted
    // below.
    emit updateRecord();
    if (!editing())
        return;
    postAndLocate(QVariant(), m_current);
    emit changed();
}

void Table::cancel()
{
    requireActive();
    emit discardRecord();
    if (!editing())
        return;
    const int row = m_current;
    if (m_model->isDirty())
        m_model->revertAll();
    // A cancelled insert removes its row, so the old position is bounded by the new count.
    m_current = qMin(row, recordCount() - 1);
    setState(State::Browse);
    emit changed();
}

void Table::remove()
{
    requireActive();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_current < 0)
        return;
    if (m_state == State::Edit)
        cancel();
    const int row = m_current;
    m_connection.ensureLive();
    // The row's values are read before removal, for the written signal.
    const QSqlRecord before = static_cast<CheckedModel *>(m_model.get())->readValues(row);
    m_model->removeRow(row);
    if (!m_model->submitAll()) {
        const QSqlError error = m_model->lastError();
        // Reverting puts the removed row back into the cache.
        m_model->revertAll();
        emit changed();
        throw DatabaseError::described(error);
    }
    fetchAll();
    m_current = qMin(row, recordCount() - 1);
    emit written(before, QSqlRecord());
    emit changed();
}

void Table::refresh()
{
    requireActive();
    emit updateRecord();
    if (editing())
        postAndLocate(QVariant(), m_current);
    // The key is read after posting, so an inserted row is found again by the key it was written
    // with.
    const QVariant key = keyAt(m_current);
    const int row = m_current;
    m_connection.ensureLive();
    if (!m_model->select())
        throw DatabaseError::described(m_model->lastError());
    fetchAll();
    const int found = rowOfKey(key);
    // When the row is gone after the reload, the old position is kept within the new count.
    m_current = found >= 0 ? found : qMin(row, recordCount() - 1);
    emit changed();
}

QVariant Table::fieldValue(int column) const
{
    if (!m_model || m_current < 0)
        return {};
    // A NULL field reads as no value (not as a typed zero).
    const QVariant v = m_model->data(m_model->index(m_current, column), Qt::EditRole);
    return v.isNull() ? QVariant() : v;
}

void Table::setFieldValue(int column, const QVariant &value)
{
    requireActive();
    if (m_current < 0)
        return;
    // Setting a field on a browsed row starts its edit.
    if (m_state == State::Browse)
        setState(State::Edit);
    if (!m_model->setData(m_model->index(m_current, column), value, Qt::EditRole))
        throw DatabaseError(
            QStringLiteral("%1: Feld %2 kann nicht geändert werden").arg(m_name).arg(column));
    emit changed();
}

int Table::fieldIndex(const QString &fieldName) const
{
    return m_model ? m_model->record().indexOf(fieldName) : -1;
}

void Table::setState(State state)
{
    m_state = state;
}

void Table::requireActive() const
{
    if (!m_model)
        throw DatabaseError(QStringLiteral("%1: Tabelle ist nicht geöffnet").arg(m_name));
}

int Table::keyColumn() const
{
    // The first column of the primary key is used; a table without a key falls back to column 0.
    const QSqlIndex key = m_model->primaryKey();
    if (key.count() > 0) {
        const int column = m_model->record().indexOf(key.fieldName(0));
        if (column >= 0)
            return column;
    }
    return 0;
}

QVariant Table::keyAt(int row) const
{
    if (!m_model || row < 0 || row >= recordCount())
        return {};
    const QVariant key = m_model->data(m_model->index(row, keyColumn()), Qt::EditRole);
    return key.isNull() ? QVariant() : key;
}

int Table::rowOfKey(const QVariant &key) const
{
    if (!key.isValid() || key.isNull())
        return -1;
    const int column = keyColumn();
    // Keys are compared as text, so an int key of 5 finds a cell that holds 5 as a long long.
    const QString text = key.toString();
    for (int r = 0; r < recordCount(); ++r) {
        if (m_model->data(m_model->index(r, column), Qt::EditRole).toString() == text)
            return r;
    }
    return -1;
}

void Table::fetchAll()
{
    while (m_model->canFetchMore())
        m_model->fetchMore();
}

bool Table::wholeNumber(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

void Table::checkNumbers() const
{
    if (m_current < 0)
        return;
    const QSqlRecord columns = m_model->record();
    for (int i = 0; i < columns.count(); ++i) {
        const bool whole = wholeNumber(columns.field(i).metaType().id());
        const QVariant v = m_model->data(m_model->index(m_current, i), Qt::EditRole);
        // Only whole-number columns that hold a typed string are checked: "abc" or "3.5" raise,
        // while "" and " 42 " pass.
        if (!whole || v.isNull() || v.typeId() != QMetaType::QString)
            continue;
        const QString text = v.toString().trimmed();
        bool ok = text.isEmpty();
        if (!ok)
            text.toInt(&ok);
        // Letters would reach the column as 0 without a word.
        if (!ok)
            throw DatabaseError(QStringLiteral("„%1“ ist keine ganze Zahl. Die Spalte %2 nimmt "
                                               "nur ganze Zahlen auf.")
                                    .arg(v.toString(), columns.fieldName(i)));
    }
}

void Table::submit()
{
    checkNumbers();
    m_connection.ensureLive();
    // m_rowCheck may raise to stop the write before anything is sent.
    if (m_rowCheck)
        m_rowCheck(*this);
    // An inserted row had no values before, so it is reported with an empty record.
    const QSqlRecord before =
        m_state == State::Insert
            ? QSqlRecord()
            : static_cast<CheckedModel *>(m_model.get())->readValues(m_current);
    const QSqlRecord after = m_model->record(m_current);
    // On failure the cache keeps the row as typed.
    if (!m_model->submitAll())
        throw DatabaseError::described(m_model->lastError());
    fetchAll();
    emit written(before, after);
}

void Table::postAndLocate(const QVariant &targetKey, int targetRow)
{
    emit updateRecord();
    if (!modified()) {
        // Nothing typed: an empty new row goes, an unchanged row stays as it is.
        const bool wasInsert = m_state == State::Insert;
        const int insertRow = m_current;
        cancel();
        if (wasInsert && targetRow > insertRow)
            --targetRow;
    } else {
        const bool wasInsert = m_state == State::Insert;
        QVariant postedKey = keyAt(m_current);
        submit();
        // An inserted row without a key, or with 0, gets its key from the server; last_insert_id
        // lets the row be found after the fetch.
        if (wasInsert && (!postedKey.isValid() || postedKey.toLongLong() == 0)) {
            // The server gave the key.
            QSqlQuery q(m_model->database());
            if (q.exec(QStringLiteral("select last_insert_id()")) && q.next())
                postedKey = q.value(0);
        }
        setState(State::Browse);
        const int posted = rowOfKey(postedKey);
        // A posted row that cannot be found leaves the cursor on the target position, bounded by
        // the count.
        m_current = posted >= 0 ? posted : qMin(targetRow, recordCount() - 1);
    }
    // With a target key the cursor goes to that key's row; when it is gone, to the target position
    // bounded by the count.
    if (targetKey.isValid()) {
        const int found = rowOfKey(targetKey);
        m_current = found >= 0 ? found : qBound(0, targetRow, recordCount() - 1);
    }
    setState(State::Browse);
}

} // namespace kit::db
