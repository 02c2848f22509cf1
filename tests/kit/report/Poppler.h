#pragma once

// Reading written PDFs back with poppler-utils.

#include "Command.h"

#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QtTest>

namespace poppler {

inline QString run(const QString &tool, const QStringList &args)
{
    const testdb::ClientRun r = testdb::runCommand(tool, args, {}, 60000);
    if (r.exitCode != 0) {
        qWarning("%s failed: %s", qPrintable(tool), qPrintable(r.errors));
        return {};
    }
    return r.output;
}

// "Title" -> "Adressliste", "Pages" -> "2", "Page    1 size" -> "595.276 x 841.89 pts (A4)".
inline QMap<QString, QString> info(const QString &path, int lastPage = 0)
{
    QStringList args;
    if (lastPage > 0)
        args << QStringLiteral("-f") << QStringLiteral("1") << QStringLiteral("-l")
             << QString::number(lastPage);
    QMap<QString, QString> out;
    const QStringList lines =
        run(QStringLiteral("pdfinfo"), args << path).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const qsizetype colon = line.indexOf(u':');
        if (colon > 0)
            out.insert(line.left(colon).simplified(), line.mid(colon + 1).trimmed());
    }
    return out;
}

struct FontLine
{
    QString name;
    bool embedded = false;
};

inline QList<FontLine> fonts(const QString &path)
{
    QList<FontLine> out;
    const QStringList lines =
        run(QStringLiteral("pdffonts"), {path}).split(u'\n', Qt::SkipEmptyParts);
    for (int i = 2; i < lines.size(); ++i) {
        // Columns from the right: emb sub uni object generation.
        const QStringList cols = lines[i].split(u' ', Qt::SkipEmptyParts);
        if (cols.size() >= 6)
            out.append({cols.first(), cols[cols.size() - 5] == QLatin1String("yes")});
    }
    return out;
}

// The file names at least one font, and embeds every one it names.
inline void verifyFontsEmbedded(const QList<FontLine> &fonts)
{
    QVERIFY(!fonts.isEmpty());
    for (const FontLine &font : fonts)
        QVERIFY2(font.embedded, qPrintable(font.name));
}

inline QString layoutText(const QString &path)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

// The text lines as pdftotext lays them out, blanks made single, empty
// lines and page breaks left out.
inline QStringList textLines(const QString &path)
{
    QStringList out;
    for (const QString &line : layoutText(path).split(u'\n')) {
        const QString simple = QString(line).remove(u'\f').simplified();
        if (!simple.isEmpty())
            out.append(simple);
    }
    return out;
}

struct Word
{
    int page = -1;
    QString text;
    double xMm = 0;
    double yMm = 0;
    double rightMm = 0; // where the word's box ends
};

// Every word with the top-left corner and the right edge of its box, in millimetres.
inline QList<Word> words(const QString &path)
{
    const QString html =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    QList<Word> out;
    int page = -1;
    static const QRegularExpression wordRe(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)"[^>]*>([^<]*)</word>)re"));
    for (const QString &line : html.split(u'\n')) {
        if (line.contains(QLatin1String("<page ")))
            ++page;
        const QRegularExpressionMatch m = wordRe.match(line);
        if (m.hasMatch()) {
            out.append({page, m.captured(4), m.captured(1).toDouble() * 25.4 / 72,
                        m.captured(2).toDouble() * 25.4 / 72,
                        m.captured(3).toDouble() * 25.4 / 72});
        }
    }
    return out;
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace poppler
