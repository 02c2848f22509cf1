/*
 * Reads names in a dump's backquoted form: finding where one ends, undoubling its backquotes, and
 * taking a leading quoted or plain name.
 */
#include "restore/Identifier.h"

namespace restore::identifier {

qsizetype quotedEnd(QByteArrayView s, qsizetype at)
{
    if (at >= s.size() || s[at] != '`')
        return -1;
    for (qsizetype i = at + 1; i < s.size(); ++i) {
        if (s[i] != '`')
            continue;
        // A doubled backquote is part of the name: "`a``b` x" from 0 gives 6.
        if (i + 1 < s.size() && s[i + 1] == '`')
            ++i;
        else
            return i + 1;
    }
    return -1;
}

QByteArray unquote(QByteArrayView quoted)
{
    QByteArray name;
    name.reserve(quoted.size());
    // Skips the outer backquotes and keeps one of each doubled pair.
    for (qsizetype i = 1; i + 1 < quoted.size(); ++i) {
        name += quoted[i];
        if (quoted[i] == '`')
            ++i;
    }
    return name;
}

QByteArray nameAt(QByteArrayView s)
{
    const qsizetype end = quotedEnd(s, 0);
    if (end > 0)
        return unquote(s.first(end));
    // A plain name stops at a space, "(" or backquote.
    qsizetype n = 0;
    while (n < s.size() && s[n] != ' ' && s[n] != '(' && s[n] != '`')
        ++n;
    return s.first(n).toByteArray();
}

QByteArrayView withoutCr(QByteArrayView line)
{
    return line.endsWith('\r') ? line.chopped(1) : line;
}

} // namespace restore::identifier
