#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace restore {

// One statement of an SQL file, without its delimiter, and the line of the
// file it starts on.
struct Statement
{
    QByteArray text;
    qint64 line = 0;
};

// The statements of an SQL file as the mariadb client sends them, taken
// line by line: split at the delimiter (";", until a line "DELIMITER x"
// sets another), never inside quotes ('', "", ``) or comments (-- , #,
// /* */). A statement of comments and blanks alone is none; comments
// inside a statement stay, for the server reads /*! */ ones.
class StatementSplitter
{
public:
    // The file's next line, without its "\n".
    void add(QByteArrayView line);
    // After the last line: what stands after the last delimiter.
    void finish();
    // The statements completed since the last call.
    QList<Statement> take();

private:
    void complete();

    QByteArray m_delimiter = ";";
    QByteArray m_pending;       // the statement so far, lines joined by "\n"
    qint64 m_pendingLine = 1;   // the line m_pending starts on
    qint64 m_line = 0;          // the line last added
    char m_quote = 0;           // the quote open at the end of the last line
    bool m_comment = false;     // a /* */ comment is open
    QList<Statement> m_done;
};

// The statements of a whole script.
QList<Statement> statements(QByteArrayView script);

} // namespace restore
