#include "restore/SqlScript.h"

namespace restore {

namespace {

bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// "DELIMITER x" at the start of the line at pos: the new delimiter, else
// nothing.
QByteArray delimiterCommand(QByteArrayView script, qsizetype pos, qsizetype *end)
{
    static constexpr QByteArrayView word("delimiter");
    qsizetype i = pos;
    while (i < script.size() && (script[i] == ' ' || script[i] == '\t'))
        ++i;
    if (script.size() - i <= word.size() ||
        script.sliced(i, word.size()).compare(word, Qt::CaseInsensitive) != 0 ||
        !blank(script[i + word.size()]))
        return {};
    i += word.size();
    qsizetype eol = script.indexOf('\n', i);
    if (eol < 0)
        eol = script.size();
    *end = eol;
    return script.sliced(i, eol - i).trimmed().toByteArray();
}

// Whether text holds more than blanks and comments.
bool hasCode(QByteArrayView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (blank(c))
            continue;
        if (c == '#' || (c == '-' && text.sliced(i).startsWith("-- "))) {
            const qsizetype eol = text.indexOf('\n', i);
            if (eol < 0)
                return false;
            i = eol;
            continue;
        }
        if (c == '/' && text.sliced(i).startsWith("/*") && !text.sliced(i).startsWith("/*!")) {
            const qsizetype close = text.indexOf("*/", i + 2);
            if (close < 0)
                return false;
            i = close + 1;
            continue;
        }
        return true;
    }
    return false;
}

} // namespace

QList<Statement> statements(QByteArrayView script)
{
    QList<Statement> out;
    QByteArray delimiter = ";";
    qsizetype start = 0;
    qint64 line = 1;
    qint64 startLine = 1;
    bool atLineStart = true;
    const auto take = [&](qsizetype end) {
        const QByteArrayView text = script.sliced(start, end - start);
        if (hasCode(text)) {
            // The line of its first character that is no blank.
            qint64 first = startLine;
            qsizetype i = 0;
            while (i < text.size() && blank(text[i])) {
                if (text[i] == '\n')
                    ++first;
                ++i;
            }
            out.append({text.trimmed().toByteArray(), first});
        }
    };
    qsizetype i = 0;
    while (i < script.size()) {
        if (atLineStart) {
            qsizetype end = 0;
            const QByteArray next = delimiterCommand(script, i, &end);
            if (!next.isEmpty() && !hasCode(script.sliced(start, i - start))) {
                delimiter = next;
                i = end;
                start = i;
                startLine = line;
                continue;
            }
        }
        const char c = script[i];
        atLineStart = false;
        if (c == '\n') {
            ++line;
            atLineStart = true;
            ++i;
        } else if (c == '\'' || c == '"' || c == '`') {
            // To its closing quote; a doubled quote and (but in ``) a
            // backslash escape stay inside.
            ++i;
            while (i < script.size()) {
                if (script[i] == '\n')
                    ++line;
                if (c != '`' && script[i] == '\\' && i + 1 < script.size()) {
                    if (script[i + 1] == '\n')
                        ++line;
                    i += 2;
                    continue;
                }
                if (script[i] == c) {
                    if (i + 1 < script.size() && script[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == '#' || (c == '-' && script.sliced(i).startsWith("-- "))) {
            const qsizetype eol = script.indexOf('\n', i);
            i = eol < 0 ? script.size() : eol;
        } else if (c == '/' && script.sliced(i).startsWith("/*") &&
                   !script.sliced(i).startsWith("/*!")) {
            const qsizetype close = script.indexOf("*/", i + 2);
            const qsizetype end = close < 0 ? script.size() : close + 2;
            line += script.sliced(i, end - i).count('\n');
            i = end;
        } else if (script.sliced(i).startsWith(delimiter)) {
            take(i);
            i += delimiter.size();
            start = i;
            startLine = line;
        } else {
            ++i;
        }
    }
    take(script.size());
    return out;
}

} // namespace restore
