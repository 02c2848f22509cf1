#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The list files of the login form ("mitglieder.dbs", "mitglieder.ser"): one
// name per line, read in the encoding their byte-order mark names (Windows-1252
// without one) and written back in the encoding they were read with.
namespace list_file {

enum class Encoding { Ansi, Utf8, Utf16LE, Utf16BE };

struct Content
{
    // The text as stored, line ends as found.
    QString text;
    Encoding encoding = Encoding::Ansi;
};

Content decode(const QByteArray &bytes);
// The byte-order mark first, except for Ansi. Characters Windows-1252 cannot
// hold become '?'.
QByteArray encode(const QString &text, Encoding encoding);

// CR LF, a lone LF and a lone CR each end a line; a line end after the last
// line adds no empty line; an empty text has no lines.
QStringList splitLines(const QString &text);
// Every line end, of whatever kind, as CR LF.
QString toCrLf(const QString &text);

// The file's text. Raises kit::Exception when it cannot be read.
Content load(const QString &path);
// Raises kit::Exception when it cannot be written.
void save(const QString &path, const QString &text, Encoding encoding);
// A file, or something else under that name that reading will then refuse.
bool exists(const QString &path);

// The line of a list file written when its editor opens without one.
QString defaultLine();

} // namespace list_file
