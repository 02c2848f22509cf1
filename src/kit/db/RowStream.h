#pragma once

#include <QString>
#include <QStringList>

struct st_mysql;
struct st_mysql_res;

namespace kit::db {

class Connection;
class Query;

// The rows of a statement without parameters, taken as the server sends them
// and given as text. For reads of many rows: a Query holds every row before
// the first is seen and turns each value into a variant first. While a stream
// is open nothing else may run on its connection; destroying it drops the
// rows not read.
class RowStream
{
public:
    // Runs the statement's text. Raises DatabaseError for a statement with
    // parameters, a closed connection and the server's refusal.
    explicit RowStream(const Query &query);
    ~RowStream();
    RowStream(const RowStream &) = delete;
    RowStream &operator=(const RowStream &) = delete;

    // Steps to the next row; false after the last. Raises DatabaseError when
    // the server fails on the way.
    bool next();

    // Raises DatabaseError for a name that the result does not have.
    int fieldIndex(const QString &name) const;
    bool isNull(int index) const;
    // A null string for NULL.
    QString text(int index) const;
    // 0 for NULL and for text that is no whole number.
    int integer(int index) const;

private:
    [[noreturn]] void fail();

    QString m_name;
    st_mysql *m_mysql = nullptr;
    st_mysql_res *m_result = nullptr;
    char **m_row = nullptr;
    unsigned long *m_lengths = nullptr;
    QStringList m_names;
};

} // namespace kit::db
