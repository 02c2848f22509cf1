#include "kit/db/Table.h"

#include "kit/db/Connection.h"
#include "kit/db/DatabaseError.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QSqlTableModel>

namespace kit::db {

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
    auto model = std::make_unique<QSqlTableModel>(nullptr, m_connection.handle());
    model->setTable(m_tableName);
    if (model->lastError().isValid())
        throw DatabaseError::from(model->lastError());
    model->setEditStrategy(QSqlTableModel::OnManualSubmit);
    if (!m_filter.isEmpty())
        model->setFilter(m_filter);
    if (!m_orderFields.isEmpty()) {
        const int column = model->record().indexOf(m_orderFields);
        if (column < 0)
            throw DatabaseError(
                QStringLiteral("%1: Feld '%2' nicht gefunden").arg(m_name, m_orderFields));
        model->setSort(column, Qt::AscendingOrder);
    }
    if (!model->select())
        throw DatabaseError::from(model->lastError());
    m_model = std::move(model);
}

void Table::close()
{
    m_model.reset();
}

} // namespace kit::db
