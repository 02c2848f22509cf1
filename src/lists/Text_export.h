#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The text export files: lines of fields with one TAB between two fields,
// every line ended by CR LF, in the 8-bit code page (a character it cannot
// hold becomes '?'), no signature, no quoting: values go out as they came.
namespace lists {

struct Export_data;

QByteArray text_file_bytes(const QStringList &lines);
// Writes the lines as the whole file; see kit::writeFileWhole.
void write_text_file(const QString &path, const QStringList &lines);

// Row i of the columns, joined by TABs.
QString tab_line(const QList<const QStringList *> &columns, qsizetype i);
// One line per row, walked by the length of the first column; a header first
// when one is given.
QStringList table_lines(const QString &header, const QList<const QStringList *> &columns);

// Address export: under every change of the voice-group name a group line
// and the header, then one line of ten fields per row.
QStringList adressen_lines(const Export_data &data);

extern const QString adressen_header;
extern const QString geburtstage_header;
extern const QString jahresstatistik_header;

} // namespace lists
