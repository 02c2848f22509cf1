#pragma once

#include <QString>
#include <memory>

class QSqlTableModel;

namespace kit::db {

class Connection;

// A database table edited in a grid: the rows of one table, ordered by the
// given fields, filtered by the server. open() reads the rows into model().
class Table
{
public:
    Table(Connection &connection, QString name, QString tableName, QString orderFields = {},
          QString filter = {});
    ~Table();

    const QString &name() const { return m_name; }
    const QString &tableName() const { return m_tableName; }
    const QString &orderFields() const { return m_orderFields; }
    const QString &filter() const { return m_filter; }

    void open();
    void close();
    bool active() const { return m_model != nullptr; }
    // Null while the table is closed.
    QSqlTableModel *model() const { return m_model.get(); }

private:
    Connection &m_connection;
    QString m_name;
    QString m_tableName;
    QString m_orderFields;
    QString m_filter;
    std::unique_ptr<QSqlTableModel> m_model;
};

} // namespace kit::db
