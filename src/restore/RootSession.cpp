/*
 * Wraps one MariaDB client connection. open or openAccount set it up through init, and run and
 * runFile split scripts into statements and send them one at a time through statement. statement
 * reads every result set and records a failure, with its script line, in m_error. literal and
 * ident quote values and names for statements built by hand, and value fetches a single value.
 */
#include "restore/RootSession.h"

#include "restore/SqlScript.h"

#include <QFile>

#include <mysql.h>

namespace restore {

RootSession::RootSession() = default;

RootSession::~RootSession()
{
    // m_db is null when init was never called or when it failed.
    if (m_db)
        mysql_close(m_db);
}

bool RootSession::init()
{
    m_db = mysql_init(nullptr);
    if (!m_db) {
        // Without a handle there is no mysql_errno to read, so the error is filled in by hand.
        m_error = {0, "HY000", "out of memory", 0};
        return false;
    }
    mysql_optionsv(m_db, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // The server never gets to ask for a file of this machine. The option
    // reads an unsigned int: a my_bool leaves garbage in its other bytes.
    const unsigned int off = 0;
    mysql_optionsv(m_db, MYSQL_OPT_LOCAL_INFILE, &off);
    return true;
}

bool RootSession::open(const QByteArray &socket)
{
    if (!init())
        return false;
    // A null host with a socket path connects locally over that socket; CLIENT_MULTI_RESULTS lets
    // a CALL return several results.
    if (!mysql_real_connect(m_db, nullptr, "root", nullptr, nullptr, 0, socket.constData(),
                            CLIENT_MULTI_RESULTS)) {
        fail(0);
        return false;
    }
    return true;
}

bool RootSession::openAccount(const QByteArray &port, const QByteArray &account,
                              const QByteArray &password, const QByteArray &db)
{
    if (!init())
        return false;
    mysql_optionsv(m_db, MARIADB_OPT_RESTRICTED_AUTH, "mysql_native_password");
    if (!mysql_real_connect(m_db, "127.0.0.1", account.constData(), password.constData(),
                            db.isEmpty() ? nullptr : db.constData(), port.toUInt(), nullptr,
                            CLIENT_MULTI_RESULTS)) {
        fail(0);
        return false;
    }
    return true;
}

void RootSession::fail(qint64 line)
{
    m_error.code = mysql_errno(m_db);
    m_error.state = mysql_sqlstate(m_db);
    m_error.message = mysql_error(m_db);
    m_error.line = line;
}

bool RootSession::statement(QByteArrayView text, qint64 line, Rows *rows)
{
    if (mysql_real_query(m_db, text.data(), static_cast<unsigned long>(text.size())) != 0) {
        fail(line);
        return false;
    }
    // A procedure's CALL gives several results; every one is read.
    for (;;) {
        MYSQL_RES *result = mysql_store_result(m_db);
        if (result) {
            const unsigned columns = mysql_num_fields(result);
            while (MYSQL_ROW row = mysql_fetch_row(result)) {
                const unsigned long *lengths = mysql_fetch_lengths(result);
                Row values;
                values.reserve(columns);
                for (unsigned c = 0; c < columns; ++c)
                    values.append(row[c] ? QByteArray(row[c], qsizetype(lengths[c])) : QByteArray());
                // Rows are fetched even when nobody wants them, because each result must be
                // consumed before the next.
                if (rows)
                    rows->append(values);
            }
            mysql_free_result(result);
        } else if (mysql_field_count(m_db) != 0) {
            fail(line);
            return false;
        }
        // mysql_next_result gives 0 when another result follows, -1 when none is left, and a
        // positive value on an error.
        const int more = mysql_next_result(m_db);
        if (more > 0) {
            fail(line);
            return false;
        }
        if (more < 0)
            return true;
    }
}

bool RootSession::run(QByteArrayView script, Rows *rows)
{
    for (const Statement &s : statements(script)) {
        if (!statement(s.text, s.line, rows))
            return false;
    }
    return true;
}

bool RootSession::runFile(const QString &path, const Vars &vars, Rows *rows)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = {0, "HY000", QFile::encodeName(path) + " lässt sich nicht lesen", 0};
        return false;
    }
    if (!vars.isEmpty()) {
        QByteArray set = "SET ";
        for (const auto &[name, value] : vars) {
            // set.size() is 4 only before the first pair, so commas fall between pairs, as in SET
            // @db := 'x', @n := NULL.
            if (set.size() > 4)
                set += ", ";
            set += "@" + name + " := " + (value.isNull() ? QByteArray("NULL") : literal(value));
        }
        if (!statement(set, 0, nullptr))
            return false;
    }
    return run(file.readAll(), rows);
}

bool RootSession::reset()
{
    if (mysql_reset_connection(m_db) != 0 || mysql_set_character_set(m_db, "utf8mb4") != 0) {
        fail(0);
        return false;
    }
    return true;
}

QByteArray RootSession::value(QByteArrayView text, bool *ok)
{
    Rows rows;
    const bool done = statement(text, 0, &rows);
    if (ok)
        *ok = done;
    // An error or a NULL first value also yields an empty value, so callers that must tell these
    // apart pass ok.
    return done && !rows.isEmpty() && !rows.first().isEmpty() && !rows.first().first().isNull()
               ? rows.first().first()
               : QByteArray("");
}

QByteArray RootSession::literal(QByteArrayView value) const
{
    // Escaping at most doubles each byte and then adds a terminating zero, so twice the size plus
    // one is enough.
    QByteArray out(value.size() * 2 + 1, Qt::Uninitialized);
    const unsigned long n = mysql_real_escape_string(m_db, out.data(), value.data(),
                                                     static_cast<unsigned long>(value.size()));
    out.truncate(qsizetype(n));
    return "'" + out + "'";
}

QByteArray RootSession::ident(QByteArrayView name)
{
    QByteArray out = "`";
    for (const char c : name) {
        out += c;
        // A backquote inside the name is doubled: a`b becomes `a``b`.
        if (c == '`')
            out += '`';
    }
    return out + "`";
}

} // namespace restore
