#include "kit/db/Connection.h"

#include "kit/core/Step.h"
#include "kit/db/DatabaseError.h"
#include "kit/db/PasswordMethods.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <mysql.h>
#include <poll.h>

namespace kit::db {

namespace {

void splitServer(const QString &server, QString *host, int *port)
{
    *host = server.trimmed();
    *port = -1;
    const qsizetype colon = host->lastIndexOf(QLatin1Char(':'));
    if (colon > 0 && host->count(QLatin1Char(':')) == 1) {
        bool ok = false;
        const int p = host->mid(colon + 1).toInt(&ok);
        if (ok && p > 0 && p < 65536) {
            *port = p;
            host->truncate(colon);
        }
    }
}

} // namespace

Connection::Connection(const QString &name) : m_name(name) {}

Connection::~Connection()
{
    if (QSqlDatabase::contains(m_name)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
}

void Connection::open()
{
    if (connected())
        return;
    if (!QSqlDatabase::contains(m_name))
        QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_name);
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.isValid())
        throw DatabaseError(QStringLiteral("Der Datenbanktreiber QMYSQL ist nicht verfügbar"));
    if (!refuseReadablePasswordMethods())
        throw DatabaseError(QStringLiteral(
            "Der Datenbanktreiber kann nicht verhindern, dass das Passwort lesbar übertragen "
            "wird; es wird keine Verbindung geöffnet"));
    QString host;
    int port = -1;
    splitServer(m_server, &host, &port);
    db.setHostName(host);
    db.setPort(port);
    db.setDatabaseName(m_database);
    db.setUserName(m_username);
    db.setPassword(m_password);
    // A bound on the wait for an unreachable server, and updates that report the
    // rows they matched, so "no row found" is told apart from "nothing changed".
    db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10;CLIENT_FOUND_ROWS"));
    m_inTransaction = false;
    m_work = Work::None;
    // A connection that was open before and fails to open here (the server
    // is not back yet) is tried again at the next command.
    m_wanted = m_wanted || m_generation > 0;
    if (!db.open()) {
        const QSqlError error = db.lastError();
        db.setPassword(QString());
        throw DatabaseError::from(error);
    }
    // The driver holds what it needs; no copy of the password stays in it.
    db.setPassword(QString());
    // The server's own messages in German where it has them; a server that
    // refuses keeps its language.
    QSqlQuery(db).exec(QStringLiteral("SET SESSION lc_messages = 'de_DE'"));
    ++m_generation;
    m_wanted = true;
}

void Connection::close()
{
    m_wanted = false;
    m_inTransaction = false;
    m_work = Work::None;
    if (!QSqlDatabase::contains(m_name))
        return;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    db.close();
}

bool Connection::connected() const
{
    if (!QSqlDatabase::contains(m_name))
        return false;
    return QSqlDatabase::database(m_name, false).isOpen();
}

// Between statements the server sends nothing: a socket with something to
// read, or none at all, belongs to a connection the server has ended (a
// restart, a kill, a timeout) or that the client library gave up.
bool Connection::gone() const
{
    if (!connected())
        return true;
    const QVariant handle = QSqlDatabase::database(m_name, false).driver()->handle();
    const char *type = handle.typeName();
    if (qstrcmp(type, "st_mysql*") != 0 && qstrcmp(type, "MYSQL*") != 0)
        return false;
    MYSQL *mysql = *static_cast<MYSQL *const *>(handle.constData());
    if (mysql == nullptr)
        return true;
    pollfd socket{};
    socket.fd = int(mysql_get_socket(mysql));
    if (socket.fd < 0)
        return true;
    socket.events = POLLIN | POLLRDHUP;
    return ::poll(&socket, 1, 0) > 0;
}

void Connection::ensureLive()
{
    if (!m_wanted || m_inTransaction || m_work != Work::None || !gone())
        return;
    // A step that found the server away already does not wait for it again.
    if (*m_triedThisStep)
        throw ConnectionLost(m_lostText);
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    try {
        open();
    } catch (const DatabaseError &e) {
        m_lostText = QStringLiteral("Die Verbindung zur Datenbank ist unterbrochen. Sie kann "
                                    "nicht wiederhergestellt werden: ") +
                     e.message();
        *m_triedThisStep = true;
        whenStepEnds([tried = m_triedThisStep] { *tried = false; });
        throw ConnectionLost(m_lostText);
    }
}

QSqlDatabase Connection::handle() const
{
    if (!connected())
        throw DatabaseError(QStringLiteral("Keine Verbindung zur Datenbank"));
    return QSqlDatabase::database(m_name, false);
}

void Connection::startTransaction()
{
    if (m_work == Work::RolledBack)
        throw DatabaseError(QStringLiteral(
            "Die Transaktion wurde nach einem Fehler zurückgenommen; nichts wurde geschrieben"));
    if (m_work == Work::Open)
        return;
    ensureLive();
    QSqlDatabase db = handle();
    if (!db.transaction())
        throw DatabaseError::from(db.lastError());
    m_inTransaction = true;
}

void Connection::commit()
{
    if (m_work == Work::Open)
        return;
    QSqlDatabase db = handle();
    if (!db.commit())
        throw DatabaseError::from(db.lastError());
    m_inTransaction = false;
}

void Connection::rollback()
{
    if (m_work == Work::Open)
        m_work = Work::RolledBack;
    m_inTransaction = false;
    if (!connected())
        return;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.rollback())
        db.close();
}

void Connection::startWork()
{
    m_work = Work::None;
    startTransaction();
    m_work = Work::Open;
}

void Connection::commitWork()
{
    if (m_work == Work::RolledBack) {
        m_work = Work::None;
        throw DatabaseError(QStringLiteral(
            "Die Transaktion wurde nach einem Fehler zurückgenommen; nichts wurde geschrieben"));
    }
    m_work = Work::None;
    commit();
}

void Connection::rollbackWork()
{
    m_work = Work::None;
    rollback();
}

} // namespace kit::db
