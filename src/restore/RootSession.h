#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>

struct st_mysql;

namespace restore {

// What the server said when a statement failed.
struct SqlError
{
    unsigned code = 0;
    QByteArray state;   // SQLSTATE, "45000" for the schema's own refusals
    QByteArray message;
    qint64 line = 0;    // of the script the statement started on
};

// A row of a result: a NULL value is a null QByteArray.
using Row = QList<QByteArray>;
using Rows = QList<Row>;
// User variables set before a script: name (without "@") and value, a null
// value for NULL.
using Vars = QList<QPair<QByteArray, QByteArray>>;

// The administrator's one session on the server, over its socket as the
// system's root: every statement of a run goes through it, so what a
// statement sets (user variables, the database chosen) holds for the next.
// The load's session as the loading account is one of these too.
class RootSession
{
public:
    RootSession();
    ~RootSession();
    RootSession(const RootSession &) = delete;
    RootSession &operator=(const RootSession &) = delete;

    bool open(const QByteArray &socket);
    // A session as the given account instead, over TCP to 127.0.0.1:port,
    // db chosen ("" for none); the password goes only by the method that
    // never carries it readable.
    bool openAccount(const QByteArray &port, const QByteArray &account,
                     const QByteArray &password, const QByteArray &db);

    // One statement, starting on the given line of its script; its results
    // are read and dropped.
    bool execute(QByteArrayView text, qint64 line) { return statement(text, line, nullptr); }

    // The statements of script (DELIMITER lines as the client reads them),
    // one after the other, until one fails; the rows of every result are
    // appended to rows where given.
    bool run(QByteArrayView script, Rows *rows = nullptr);
    // vars set, then the file's statements.
    bool runFile(const QString &path, const Vars &vars, Rows *rows = nullptr);
    // The session as a new one has it (its variables, settings and
    // temporary tables gone), after a script that sets them for itself;
    // error() stays as it was unless the reset fails.
    bool reset();
    // The first value of the first row ("" for none or NULL); ok false on
    // an error.
    QByteArray value(QByteArrayView statement, bool *ok = nullptr);

    // A string literal of value, quoted as the server reads it.
    QByteArray literal(QByteArrayView value) const;
    // An identifier in backquotes.
    static QByteArray ident(QByteArrayView name);

    const SqlError &error() const { return m_error; }

private:
    bool init();
    bool statement(QByteArrayView text, qint64 line, Rows *rows);
    void fail(qint64 line);

    st_mysql *m_db = nullptr;
    SqlError m_error;
};

} // namespace restore
