#pragma once

#include <QSqlDatabase>
#include <QString>
#include <memory>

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
    // Closed on purpose: nothing opens it again but open().
    void close();
    bool connected() const;

    // Called where a statement or a transaction begins. Outside a transaction,
    // a connection that was open and is found dead (the server closed it, or
    // a statement found it gone) is opened again, with the values it holds,
    // once in a step of the user (kit/core/Step.h). Raises ConnectionLost
    // when that fails, and for the rest of that step. Inside a transaction it
    // does nothing: what the server dropped with the connection stays failed.
    void ensureLive();

    void startTransaction();
    void commit();
    // Leaves no transaction open; nothing to do on a closed connection. It
    // never raises: a rollback the server cannot take means the connection is
    // gone, and it is closed, so the server drops the transaction with it and
    // the caller's own error is the one reported.
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    // One transaction around several writes that each start and commit their
    // own: inside it their start and commit join it, and the first rollback
    // ends it for all of them, so nothing of it is written. A write started
    // after that rollback fails instead of writing on its own.
    void startWork();
    // Raises when a rollback already ended the work.
    void commitWork();
    void rollbackWork();
    bool inWork() const { return m_work != Work::None; }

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
    enum class Work { None, Open, RolledBack };

    bool gone() const;

    // Opened once, and not closed on purpose since: worth opening again.
    bool m_wanted = false;
    // A reopen was tried in this step; reset when the step ends.
    std::shared_ptr<bool> m_triedThisStep = std::make_shared<bool>(false);
    QString m_lostText;

    bool m_inTransaction = false;
    Work m_work = Work::None;
    quint64 m_generation = 0;
};

} // namespace kit::db
