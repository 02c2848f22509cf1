/*
 * Formats text for the administrator and writes it out. `shown` escapes control bytes, and
 * `shownRows` and `indented` build the lists on top of it. `tell` writes to stderr; `print` writes
 * to stdout unless `printToStderr` has set the file-wide `toStderr` flag.
 */
#include "restore/Words.h"

#include <cstdio>

namespace restore {

QByteArray shown(QByteArrayView line)
{
    QByteArray out;
    out.reserve(line.size());
    const auto hex = [](unsigned char c) {
        // Two hex digits, upper case and zero-padded: byte 0x07 becomes "<0x07>".
        return "<0x" + QByteArray::number(c, 16).toUpper().rightJustified(2, '0') + ">";
    };
    for (qsizetype i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        // At the end of the line `next` is 0, so a final lone 0xC2 is copied as it stands.
        const auto next = i + 1 < line.size() ? static_cast<unsigned char>(line[i + 1]) : 0;
        if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c < 0x20 || c == 0x7f)
            out += hex(c);
        else if (c == 0xc2 && next >= 0x80 && next <= 0x9f) {
            out += hex(next);
            ++i;
        } else
            out += char(c);
    }
    return out;
}

QByteArray worded(const SqlError &error)
{
    if (error.state == "45000")
        return error.message;
    // Only non-45000 messages are cut, at 300 bytes.
    return "Der Server meldete: " + error.message.left(300);
}

QByteArray shownRows(const Rows &rows, bool raw)
{
    QByteArray out;
    for (const Row &r : rows) {
        QByteArrayList values;
        for (const QByteArray &v : r)
            values << (v.isNull() ? QByteArray("NULL") : v);
        const QByteArray line = values.join('\t');
        if (!raw) {
            out += shown(line) + "\n";
            continue;
        }
        // Splitting before `shown` turns a value's line ends into real lines rather than "\n".
        for (const QByteArray &part : line.split('\n'))
            out += shown(part) + "\n";
    }
    return out;
}

QByteArray indented(QByteArrayView text)
{
    QByteArray out;
    for (const QByteArray &line : text.toByteArray().split('\n'))
        if (!line.isEmpty())
            out += "  " + line + "\n";
    return out;
}

QByteArray indentedRows(const Rows &rows)
{
    return indented(shownRows(rows, true));
}

void tell(QByteArrayView text)
{
    // In the order written, where both go to one terminal.
    std::fflush(stdout);
    // Flushing stdout first keeps earlier `print` output ahead of this text.
    std::fwrite(text.data(), 1, size_t(text.size()), stderr);
}

namespace {
bool toStderr = false;
}

void print(QByteArrayView text)
{
    if (toStderr)
        tell(text);
    else
        std::fwrite(text.data(), 1, size_t(text.size()), stdout);
}

void printToStderr(bool on)
{
    toStderr = on;
}

} // namespace restore
