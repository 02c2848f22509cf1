/*
 * Streams the rows of a statement without parameters straight from the MySQL client library
 * instead of through QSqlQuery. The constructor takes the library's handle out of Qt's driver,
 * sends the text with mysql_real_query and opens an unbuffered result with mysql_use_result,
 * keeping the column names. next fetches one row with its byte lengths, and the readers take
 * values from that raw row. Every library error goes through fail, which frees the result and
 * raises.
 */
#include "kit/db/RowStream.h"

#include "kit/db/Connection.h"
#include "kit/db/DatabaseError.h"
#include "kit/db/Query.h"

#include <QSqlDriver>
#include <mysql.h>

#include <charconv>

namespace kit::db {

namespace {

// The client library's handle of the connection the driver keeps open.
MYSQL *clientHandle(const Connection &connection)
{
    // The driver hands its handle as a QVariant; its type name is checked before the pointer is
    // taken out, since another driver would wrap another type.
    const QVariant handle = connection.handle().driver()->handle();
    // Qt names the type after the structure or after its typedef.
    const char *type = handle.typeName();
    if (qstrcmp(type, "st_mysql*") != 0 && qstrcmp(type, "MYSQL*") != 0)
        throw DatabaseError(QStringLiteral("Die Verbindung ist keine MySQL-Verbindung"));
    MYSQL *mysql = *static_cast<MYSQL *const *>(handle.constData());
    if (mysql == nullptr)
        throw DatabaseError(QStringLiteral("Keine Verbindung zur Datenbank"));
    return mysql;
}

} // namespace

RowStream::RowStream(const Query &query) : m_name(query.name())
{
    // Values are never bound on this path, so a statement with any parameter is refused.
    if (!query.params().isEmpty())
        throw DatabaseError(
            QStringLiteral("%1: Eine Anweisung mit Parametern kann nicht gelesen werden")
                .arg(m_name));
    query.connection().ensureLive();
    m_mysql = clientHandle(query.connection());
    const QByteArray sql = query.text().toUtf8();
    if (mysql_real_query(m_mysql, sql.constData(), sql.size()) != 0)
        fail();
    // mysql_use_result fetches rows one by one as they are asked for. Null with an errno of 0
    // means the statement ran but gave no rows to read.
    m_result = mysql_use_result(m_mysql);
    if (m_result == nullptr) {
        if (mysql_errno(m_mysql) != 0)
            fail();
        throw DatabaseError(QStringLiteral("%1: Die Anweisung liefert keine Zeilen").arg(m_name));
    }
    const unsigned int count = mysql_num_fields(m_result);
    const MYSQL_FIELD *fields = mysql_fetch_fields(m_result);
    // Names are taken with their given length, not up to a terminating zero.
    for (unsigned int i = 0; i < count; ++i)
        m_names.append(QString::fromUtf8(fields[i].name, fields[i].name_length));
}

RowStream::~RowStream()
{
    // Reads what the server still sends, so the connection is free again.
    if (m_result != nullptr)
        mysql_free_result(m_result);
}

void RowStream::fail()
{
    const QString text = QString::fromUtf8(mysql_error(m_mysql));
    const QString code = QString::number(mysql_errno(m_mysql));
    // Freeing the result before raising leaves none open on the connection; with m_result null,
    // next then returns false and the destructor does nothing.
    if (m_result != nullptr) {
        mysql_free_result(m_result);
        m_result = nullptr;
    }
    m_row = nullptr;
    throw DatabaseError::from(QSqlError(QString(), text, QSqlError::StatementError, code));
}

bool RowStream::next()
{
    if (m_result == nullptr)
        return false;
    m_row = mysql_fetch_row(m_result);
    // A null row is either the end of the rows or a failure; only mysql_errno tells the two apart.
    if (m_row == nullptr) {
        if (mysql_errno(m_mysql) != 0)
            fail();
        return false;
    }
    // The lengths give each value's byte count, which text and integer read by instead of looking
    // for a terminator.
    m_lengths = mysql_fetch_lengths(m_result);
    return true;
}

int RowStream::fieldIndex(const QString &name) const
{
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    throw DatabaseError(QStringLiteral("%1: Feld '%2' nicht gefunden").arg(m_name, name));
}

bool RowStream::isNull(int index) const
{
    // Before the first next, after the last row and after a failure every column reads as NULL.
    // The index is not checked against the column count.
    return m_row == nullptr || m_row[index] == nullptr;
}

QString RowStream::text(int index) const
{
    if (isNull(index))
        return QString();
    return QString::fromUtf8(m_row[index], qsizetype(m_lengths[index]));
}

int RowStream::integer(int index) const
{
    if (isNull(index))
        return 0;
    int value = 0;
    const char *begin = m_row[index];
    const char *end = begin + m_lengths[index];
    // from_chars must use up the whole value: "12" gives 12, while "12.5", " 12", "+5" and a
    // number beyond int range all give 0.
    const auto [at, error] = std::from_chars(begin, end, value);
    return error == std::errc() && at == end ? value : 0;
}

} // namespace kit::db
