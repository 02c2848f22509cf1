/*
 * Reads and writes the text of the list files and splits it into lines. load turns the file's
 * bytes into text and an encoding with decode; save turns text back into bytes with encode and
 * writes them whole, so a file read and saved with the same encoding keeps its mark. The line
 * helpers treat CR LF, a lone LF and a lone CR alike.
 */
#include "app/ListFile.h"

#include "data/Main_dm.h"
#include "kit/core/Exception.h"
#include "kit/core/FileWrite.h"
#include "kit/text/Ansi.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

namespace list_file {

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);
const QByteArray kUtf16LEBom("\xFF\xFE", 2);
const QByteArray kUtf16BEBom("\xFE\xFF", 2);

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    // The mark is already cut off; a second one belongs to the text.
    QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QByteArray encodeWith(QStringConverter::Encoding encoding, const QString &text)
{
    // The encoder adds no mark; encode puts it in front itself.
    QStringEncoder encoder(encoding, QStringConverter::Flag::ConvertInitialBom);
    return encoder.encode(text);
}

} // namespace

Content decode(const QByteArray &bytes)
{
    // The three-byte UTF-8 mark is tested first; bytes without any of the marks, an empty file
    // included, are taken as Windows-1252.
    if (bytes.startsWith(kUtf8Bom))
        return {decodeWith(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3)),
                Encoding::Utf8};
    if (bytes.startsWith(kUtf16LEBom))
        return {decodeWith(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(2)),
                Encoding::Utf16LE};
    if (bytes.startsWith(kUtf16BEBom))
        return {decodeWith(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(2)),
                Encoding::Utf16BE};
    return {kit::text::fromAnsi(bytes), Encoding::Ansi};
}

QByteArray encode(const QString &text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return kUtf8Bom + encodeWith(QStringConverter::Utf8, text);
    case Encoding::Utf16LE:
        return kUtf16LEBom + encodeWith(QStringConverter::Utf16LE, text);
    case Encoding::Utf16BE:
        return kUtf16BEBom + encodeWith(QStringConverter::Utf16BE, text);
    case Encoding::Ansi:
        break;
    }
    return kit::text::toAnsi(text);
}

QStringList splitLines(const QString &text)
{
    // Example: "a\r\nb\n" yields "a" at the CR, skips its LF, yields "b" at the LF, and then start
    // equals the size, so nothing more is added: two lines. "a\n\nb" gives "a", "" and "b".
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    // Only text after the last line end becomes a final line.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QString toCrLf(const QString &text)
{
    QString out;
    // Room for one added CR per eight characters, so most texts need no growth.
    out.reserve(text.size() + text.size() / 8);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            out.append(QLatin1String("\r\n"));
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            out.append(c);
        }
    }
    return out;
}

Content load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw kit::Exception(QStringLiteral("Datei \"%1\" kann nicht geöffnet werden. %2")
                                 .arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll reports no failure itself, so the device error is checked after it.
    if (file.error() != QFileDevice::NoError)
        throw kit::Exception(QStringLiteral("Datei \"%1\" kann nicht gelesen werden. %2")
                                 .arg(path, file.errorString()));
    return decode(bytes);
}

void save(const QString &path, const QString &text, Encoding encoding)
{
    kit::writeFileWhole(path, encode(text, encoding));
}

bool exists(const QString &path)
{
    return QFileInfo::exists(path);
}

QString defaultLine()
{
    // The same host the connection names before the first login.
    return Tdm_main::designServer();
}

} // namespace list_file
