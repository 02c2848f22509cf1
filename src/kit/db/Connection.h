#pragma once

#include <QSqlDatabase>
#include <QString>

namespace kit::db {

// The one connection to the database server. It keeps database, user, password
// and server as values and connects only when open() is called; a failed open
// keeps the values, so a later open() tries them again. The server may be
// written "host:port".
class Connection
{
public:
    explicit Connection(const QString &name);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    QString database() const { return m_database; }
    void setDatabase(const QString &value) { m_database = value; }
    QString username() const { return m_username; }
    void setUsername(const QString &value) { m_username = value; }
    QString password() const { return m_password; }
    void setPassword(const QString &value) { m_password = value; }
    QString server() const { return m_server; }
    void setServer(const QString &value) { m_server = value; }

    void open();
    void close();
    bool connected() const;

    void startTransaction();
    void commit();
    // Leaves no transaction open; nothing to do on a closed connection.
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    // The open connection; raises DatabaseError when it is closed.
    QSqlDatabase handle() const;
    // Counts opens, so statements know when their prepared form is stale.
    quint64 generation() const { return m_generation; }

private:
    QString m_name;
    QString m_database;
    QString m_username;
    QString m_password;
    QString m_server;
    bool m_inTransaction = false;
    quint64 m_generation = 0;
};

} // namespace kit::db
