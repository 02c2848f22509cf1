#include "restore/SqlScript.h"

namespace restore {

namespace {

bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// "DELIMITER x" as the whole line: the new delimiter, else nothing.
QByteArray delimiterCommand(QByteArrayView line)
{
    static constexpr QByteArrayView word("delimiter");
    qsizetype i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    // At least one blank must follow the word, so "DELIMITER $$" gives "$$", while a bare
    // "DELIMITER" or "DELIMITERx" gives nothing and stays ordinary text.
    if (line.size() - i <= word.size() ||
        line.sliced(i, word.size()).compare(word, Qt::CaseInsensitive) != 0 ||
        !blank(line[i + word.size()]))
        return {};
    return line.sliced(i + word.size()).trimmed().toByteArray();
}

// Whether text holds more than blanks and comments.
bool hasCode(QByteArrayView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (blank(c))
            continue;
        // A "--" without a space after it is code; a line comment with no newline after it ends
        // the text, so nothing follows it.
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

void StatementSplitter::add(QByteArrayView line)
{
    ++m_line;
    if (m_quote == 0 && !m_comment) {
        const QByteArray next = delimiterCommand(line);
        // The delimiter changes only while no code is pending, so a DELIMITER line inside an
        // unfinished statement stays part of that statement's text.
        if (!next.isEmpty() && !hasCode(m_pending)) {
            m_delimiter = next;
            m_pending.clear();
            m_pendingLine = m_line + 1;
            return;
        }
    }
    if (m_pending.isEmpty() && m_quote == 0 && !m_comment)
        m_pendingLine = m_line;
    else
        m_pending += '\n';

    qsizetype start = 0; // what of the line belongs to m_pending from here
    qsizetype i = 0;
    const auto quoteEnd = [&] {
        // To the closing quote; a doubled quote and (but in ``) a backslash
        // escape stay inside (one at the line's end escapes its newline).
        // m_quote stays set when the line ends first.
        while (i < line.size()) {
            if (m_quote != '`' && line[i] == '\\') {
                // Skipping two at a backslash that ends the line puts i past the end, so the loop
                // stops with m_quote still set and the next line carries on inside the quote.
                i += 2;
                continue;
            }
            if (line[i] == m_quote) {
                if (i + 1 < line.size() && line[i + 1] == m_quote) {
                    i += 2;
                    continue;
                }
                ++i;
                m_quote = 0;
                return;
            }
            ++i;
        }
    };
    const auto commentEnd = [&] {
        const qsizetype close = line.indexOf("*/", i);
        if (close < 0) {
            i = line.size();
            return;
        }
        i = close + 2;
        m_comment = false;
    };
    // A quote or comment left open by the previous line is closed first, before any delimiter is
    // looked for on this line.
    if (m_quote != 0)
        quoteEnd();
    else if (m_comment)
        commentEnd();
    while (i < line.size()) {
        const char c = line[i];
        if (m_quote != 0) {
            quoteEnd();
        } else if (c == '\'' || c == '"' || c == '`') {
            m_quote = c;
            ++i;
            quoteEnd();
        } else if (c == '#' || (c == '-' && line.sliced(i).startsWith("-- "))) {
            i = line.size();
        } else if (c == '/' && line.sliced(i).startsWith("/*") &&
                   !line.sliced(i).startsWith("/*!")) {
            m_comment = true;
            i += 2;
            commentEnd();
        } else if (line.sliced(i).startsWith(m_delimiter)) {
            m_pending += line.sliced(start, i - start);
            complete();
            i += m_delimiter.size();
            start = i;
            m_pendingLine = m_line;
        } else {
            ++i;
        }
    }
    // Whatever follows the last delimiter, comments included, waits in m_pending for the next line
    // or for finish().
    m_pending += line.sliced(start);
}

void StatementSplitter::finish()
{
    complete();
}

void StatementSplitter::complete()
{
    if (hasCode(m_pending)) {
        // The line of its first character that is no blank.
        qint64 first = m_pendingLine;
        qsizetype i = 0;
        while (i < m_pending.size() && blank(m_pending[i])) {
            if (m_pending[i] == '\n')
                ++first;
            ++i;
        }
        m_done.append({m_pending.trimmed(), first});
    }
    m_pending.clear();
}

QList<Statement> StatementSplitter::take()
{
    QList<Statement> out;
    out.swap(m_done);
    return out;
}

QList<Statement> statements(QByteArrayView script)
{
    StatementSplitter split;
    qsizetype at = 0;
    while (at < script.size()) {
        qsizetype eol = script.indexOf('\n', at);
        if (eol < 0)
            eol = script.size();
        split.add(script.sliced(at, eol - at));
        at = eol + 1;
    }
    split.finish();
    return split.take();
}

} // namespace restore
