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

// The statements of an SQL file as the mariadb client sends them: split at
// the delimiter (";", until a line "DELIMITER x" sets another), never inside
// quotes ('', "", ``) or comments (-- , #, /* */). A statement of comments
// and blanks alone is none; comments inside a statement stay, for the
// server reads /*! */ ones.
QList<Statement> statements(QByteArrayView script);

} // namespace restore
