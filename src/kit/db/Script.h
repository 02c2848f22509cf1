#pragma once

#include <QString>
#include <QStringList>

namespace kit::db {

class Connection;

// Statements run one after the other; the text is split on ";" outside quotes.
// An empty script does nothing.
class Script
{
public:
    Script(Connection &connection, QString name, QStringList sql = {});
    const QString &name() const { return m_name; }
    QStringList sql() const { return m_sql; }
    void setSql(const QStringList &lines) { m_sql = lines; }
    void execute();

private:
    Connection &m_connection;
    QString m_name;
    QStringList m_sql;
};

} // namespace kit::db
