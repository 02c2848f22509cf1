/*
 * Converts between QString and the Windows-1252 code page, blanks control characters, uppercases
 * within that code page and trims leading and trailing codes up to 32. Bytes 0x00 to 0x7F and 0xA0
 * to 0xFF share their value with their code point. Only 0x80 to 0x9F go through the kHigh table,
 * and byteOf applies the reverse mapping. byteOf returns -1 for a character that has no byte,
 * which isAnsi and appendAnsi rely on.
 */
#include "kit/text/Ansi.h"

#include <algorithm>
#include <array>

namespace kit::text {

namespace {

// Bytes 0x80 to 0x9F of Windows-1252; 0 marks the five unassigned bytes.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The byte for a UTF-16 code unit, or -1 when it has none. Outside the direct ranges it searches
// the 32 table entries one by one.
int byteOf(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // The five unassigned bytes read as their C1 code points and go back unchanged.
    if (u <= 0x9F && kHigh[u - 0x80] == 0)
        return u;
    for (int i = 0; i < int(kHigh.size()); ++i) {
        if (kHigh[i] != 0 && kHigh[i] == u)
            return 0x80 + i;
    }
    return -1;
}

} // namespace

bool isAnsi(QChar c)
{
    return byteOf(c.unicode()) >= 0;
}

// Lists each character that has no byte once, in the order of first appearance. A surrogate pair
// is kept together as one entry and is always listed.
QString notAnsi(const QString &text)
{
    QString out;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        QString ch(text[i]);
        if (text[i].isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate())
            ch.append(text[++i]);
        if ((ch.size() == 1 && isAnsi(ch[0])) || out.contains(ch))
            continue;
        out.append(ch);
    }
    return out;
}

QByteArray toAnsi(const QString &text)
{
    QByteArray out;
    appendAnsi(out, text);
    return out;
}

void appendAnsi(QByteArray &out, QStringView text)
{
    // The output grows first by one byte per code unit and is cut to the bytes actually written at
    // the end. A pair writes only one byte.
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char *p = out.data() + start;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            *p++ = char(u);
            continue;
        }
        // A surrogate pair is one character that the code page cannot hold.
        if (QChar::isHighSurrogate(u) && i + 1 < n && text[i + 1].isLowSurrogate())
            ++i;
        const int b = byteOf(u);
        *p++ = b < 0 ? '?' : char(b);
    }
    out.resize(p - out.constData());
}

QString fromAnsi(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    // Table bytes become their mapped character; every other byte becomes the code point with the
    // same value.
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0)
            out.append(QChar(kHigh[b - 0x80]));
        else
            out.append(QChar(b)); // unassigned bytes map to the C1 code points
    }
    return out;
}

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

QString blankControls(const QString &text, bool keepLineFeeds)
{
    // Every control character is blanked, except '\n' when keepLineFeeds is set.
    const auto blanked = [keepLineFeeds](QChar c) {
        return isControl(c) && !(keepLineFeeds && c == QLatin1Char('\n'));
    };
    // Most values hold none: those are passed on without a copy.
    const auto first = std::find_if(text.cbegin(), text.cend(), blanked);
    if (first == text.cend())
        return text;
    QString out = text;
    // The scan starts at the first hit, and each control becomes one space, so the length never
    // changes.
    for (auto it = out.begin() + (first - text.cbegin()); it != out.end(); ++it) {
        if (blanked(*it))
            *it = QLatin1Char(' ');
    }
    return out;
}

QString ansiUpper(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const QChar up = c.toUpper();
        // A character is uppercased only when its uppercase form has a byte; otherwise it stays as
        // it was, while 'a' becomes 'A'.
        if (up != c && isAnsi(up))
            c = up;
    }
    return out;
}

QString trimCodes(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Every code unit up to 32 is removed, space and the C0 controls alike, so "\t ab \r\n"
    // becomes "ab".
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

QString trimRightCodes(const QString &text)
{
    qsizetype end = text.size();
    // Only the right end is trimmed, with the same test as trimCodes.
    while (end > 0 && text.at(end - 1).unicode() <= 32)
        --end;
    return text.left(end);
}

} // namespace kit::text
