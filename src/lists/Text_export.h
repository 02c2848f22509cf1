#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The text export files: lines of fields with one TAB between two fields,
// every line ended by CR LF, in the 8-bit code page (a character it cannot
// hold becomes '?'), no signature, no quoting: values go out as they came,
// but for control characters, which go out as blanks.
namespace lists {

struct Export_data;

// A text export file built in memory, field by field, in its final bytes.
class Text_file
{
public:
    // The next field of the current line.
    void field(const QString &value);
    // Ends the current line (CR LF).
    void end_line();
    // A header line of its own, at the start of a line, written as it
    // stands (its TABs included).
    void line(const QString &text);

    const QByteArray &bytes() const { return m_bytes; }
    void reserve(qsizetype size) { m_bytes.reserve(size); }

private:
    QByteArray m_bytes;
    bool m_inLine = false;
};

extern const QString adressen_header;
extern const QString geburtstage_header;
extern const QString jahresstatistik_header;

// One line per row, walked by the length of the first column; a header first
// when one is given (not null).
QByteArray table_file(const QString &header, const QList<const QStringList *> &columns);

// Address export: a group line and the header wherever the voice-group name
// differs from the row before (the first row compares with the empty name),
// then one line of ten fields per row; field 4 is street, blank, house number.
QByteArray adressen_file(const Export_data &data);

} // namespace lists
