#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace restore {

// Names in backquotes as a dump writes them, a backquote in the name
// doubled: `a``b` is a`b.
namespace identifier {

// Where the quoted name that starts at s[at] ends (one past its closing
// backquote), or -1 when s[at] is no backquote or the name is not closed.
qsizetype quotedEnd(QByteArrayView s, qsizetype at);

// The name that a quoted one stands for.
QByteArray unquote(QByteArrayView quoted);

// The name at the start of s: quoted, or up to a space, "(" or backquote;
// empty when there is none.
QByteArray nameAt(QByteArrayView s);

// The line without the trailing "\r" of a CRLF line end.
QByteArrayView withoutCr(QByteArrayView line);

} // namespace identifier
} // namespace restore
