#pragma once

#include "kit/db/Field.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace kit::db {

class Connection;

// A statement parameter; its type is the type of the value last set.
class Param
{
public:
    explicit Param(QString name) : m_name(std::move(name)) {}
    const QString &name() const { return m_name; }
    const QVariant &value() const { return m_value; }

    void setAsInteger(int v) { m_value = QVariant(v); }
    void setAsSmallInt(qint16 v) { m_value = QVariant::fromValue(v); }
    void setAsString(const QString &v) { m_value = QVariant(v); }
    void setAsDate(const QDate &v) { m_value = QVariant(v); }
    void setAsBoolean(bool v) { m_value = QVariant(v); }
    void setAsBytes(const QByteArray &v) { m_value = QVariant(v); }
    void setValue(const QVariant &v) { m_value = v; }
    void clear() { m_value = QVariant(); }

private:
    QString m_name;
    QVariant m_value;
};

// A statement on the connection: text as lines, ":name" parameters bound as
// values and matched without regard to case, open on the first row, fields by
// name without regard to case. Opening a closed connection is never tried:
// a statement on it fails.
class Query
{
public:
    Query(Connection &connection, QString name, QStringList sql = {});
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    const QString &name() const { return m_name; }
    Connection &connection() const { return m_connection; }

    QStringList sql() const { return m_sql; }
    // Replacing the text closes the statement; parameters keep the values of
    // names that stand in the new text too.
    void setSql(const QStringList &lines);
    QString text() const { return m_sql.join(QLatin1Char('\n')); }

    Param &paramByName(const QString &name);
    const QList<Param> &params() const { return m_params; }

    void open();
    void close();
    bool active() const { return m_active; }
    bool eof() const { return m_eof; }
    void next();
    // Raises DatabaseError for a name that the result does not have.
    Field fieldByName(const QString &name) const;
    // The same by position, for loops over many rows: look the position up
    // once with fieldIndex (which raises like fieldByName), then read by it.
    int fieldIndex(const QString &name) const;
    Field field(int index) const;
    // field(index).asString() without making the field: for long reads.
    QString text(int index) const;
    QStringList fieldNames() const;

    void execute();
    int rowsAffected() const { return m_rowsAffected; }

private:
    void run(bool select);
    void buildParams();

    Connection &m_connection;
    QString m_name;
    QStringList m_sql;
    QString m_prepared;
    QStringList m_order;
    QList<Param> m_params;
    std::unique_ptr<QSqlQuery> m_query;
    QSqlRecord m_columns;
    QStringList m_names; // fieldName() of a record builds a whole field each time
    quint64 m_generation = 0;
    bool m_active = false;
    bool m_eof = true;
    int m_rowsAffected = -1;
};

} // namespace kit::db
