/*
 * Scans SQL text with skipQuoted, which steps over quoted texts and comments, so that no ":" or
 * ";" inside them is acted on. parseParameters copies the text and puts "?" in place of each
 * ":name" outside quotes, keeping the names in order. splitStatements cuts at each plain ";" and
 * turns every comment into one space.
 */
#include "kit/db/SqlText.h"

namespace kit::db {

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

bool isQuote(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`');
}

// Returns the index just past a quoted text, a comment, or i+1 for any other
// character; *plain says whether the character at i was outside both.
qsizetype skipQuoted(const QString &s, qsizetype i, bool *plain)
{
    const QChar c = s.at(i);
    const qsizetype n = s.size();
    *plain = false;
    if (isQuote(c)) {
        qsizetype j = i + 1;
        while (j < n) {
            // A backslash escapes the next character except inside backticks, and a doubled quote
            // stays within the text: 'it''s' ends only after its last quote. An unclosed quote
            // runs to the end.
            if (s.at(j) == QLatin1Char('\\') && c != QLatin1Char('`')) {
                j += 2;
                continue;
            }
            if (s.at(j) == c) {
                if (j + 1 < n && s.at(j + 1) == c) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    }
    // A line comment ends before its newline, which the next step then takes as a plain character.
    if (c == QLatin1Char('-') && i + 1 < n && s.at(i + 1) == QLatin1Char('-')) {
        const qsizetype end = s.indexOf(QLatin1Char('\n'), i);
        return end < 0 ? n : end;
    }
    if (c == QLatin1Char('#')) {
        const qsizetype end = s.indexOf(QLatin1Char('\n'), i);
        return end < 0 ? n : end;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
        // An unclosed block comment runs to the end of the text.
        const qsizetype end = s.indexOf(QStringLiteral("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    *plain = true;
    return i + 1;
}

} // namespace

ParsedSql parseParameters(const QString &sql)
{
    ParsedSql out;
    out.text.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        bool plain = false;
        const qsizetype next = skipQuoted(sql, i, &plain);
        if (!plain) {
            out.text.append(QStringView(sql).mid(i, next - i));
            i = next;
            continue;
        }
        const QChar c = sql.at(i);
        // A ":" right after a name character or another ":" starts no parameter, so "a::int",
        // "x:y" and an unquoted "12:30" keep their colons.
        const bool afterName =
            i > 0 && (isNameChar(sql.at(i - 1)) || sql.at(i - 1) == QLatin1Char(':'));
        if (c == QLatin1Char(':') && !afterName && i + 1 < n && isNameStart(sql.at(i + 1))) {
            qsizetype j = i + 1;
            // The name runs over letters, digits, "_" and "$", and never includes the colon.
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            out.names.append(sql.mid(i + 1, j - i - 1));
            out.text.append(QLatin1Char('?'));
            i = j;
            continue;
        }
        out.text.append(c);
        ++i;
    }
    return out;
}

QStringList splitStatements(const QString &script)
{
    QStringList out;
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;
    while (i < n) {
        bool plain = false;
        const qsizetype next = skipQuoted(script, i, &plain);
        if (plain && script.at(i) == QLatin1Char(';')) {
            if (!current.trimmed().isEmpty())
                out.append(current.trimmed());
            current.clear();
        } else if (!plain && !isQuote(script.at(i))) {
            current.append(QLatin1Char(' ')); // a comment
        } else {
            current.append(QStringView(script).mid(i, next - i));
        }
        i = next;
    }
    // The last statement needs no closing ";".
    if (!current.trimmed().isEmpty())
        out.append(current.trimmed());
    return out;
}

} // namespace kit::db
