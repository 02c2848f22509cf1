/*
 * Builds the TAB-separated export files as bytes in memory. Text_file remembers whether the
 * current line already holds a field, so field() puts a TAB only between two fields, and
 * end_line() clears that after the CR LF. table_file walks parallel column lists row by row, and
 * adressen_file walks the rows of Export_data, opening a new group block whenever the voice-group
 * name changes.
 */
#include "lists/Text_export.h"

#include "kit/text/Ansi.h"
#include "lists/Export_data.h"

namespace lists {

const QString adressen_header =
    QStringLiteral("Anrede\tName\tVorname\tAdresse\tzusatz\tPLZ\tOrt\tArt\tNummer\tEhrenmitglied");
const QString geburtstage_header = QStringLiteral("Name\tVorname\tGeburtsdatum\tAlter");
const QString jahresstatistik_header = QStringLiteral("Name\tVorname\tVereine\tMitglied\tSumme");

void Text_file::field(const QString &value)
{
    // m_inLine is false at the start of each line, so the first field gets no leading TAB. An
    // empty value still sets it, so it keeps its place between two TABs.
    if (m_inLine)
        m_bytes += '\t';
    // A TAB or line end that older rows hold would add a field or a line:
    // every control character goes out as a blank.
    kit::text::appendAnsi(m_bytes, kit::text::blankControls(value));
    m_inLine = true;
}

void Text_file::end_line()
{
    m_bytes += "\r\n";
    m_inLine = false;
}

void Text_file::line(const QString &text)
{
    // Unlike field(), control characters are not blanked here, so the header's own TABs stay
    // separators.
    kit::text::appendAnsi(m_bytes, text);
    end_line();
}

QByteArray table_file(const QString &header, const QList<const QStringList *> &columns)
{
    Text_file f;
    if (!header.isNull())
        f.line(header);
    // Rows are counted from the first column only. value(i) gives an empty field where a later
    // column is shorter: with columns of 3 and 2 entries, the third line ends with an empty field.
    const qsizetype rows = columns.isEmpty() ? 0 : columns.first()->size();
    for (qsizetype i = 0; i < rows; ++i) {
        for (const QStringList *c : columns)
            f.field(c->value(i));
        f.end_line();
    }
    return f.bytes();
}

QByteArray adressen_file(const Export_data &d)
{
    Text_file f;
    // Only a capacity guess of about 100 bytes per row; the file grows past it as needed.
    f.reserve(d.count() * 100);
    QString gruppe;
    QString adresse;
    for (qsizetype i = 0; i < d.count(); ++i) {
        // The name is compared only with the row before, so rows of one voice group must be
        // adjacent; a name that comes back later opens a second block.
        if (d.stimme.at(i) != gruppe) {
            gruppe = d.stimme.at(i);
            // A stored name: a field of its own line.
            f.field(gruppe);
            f.end_line();
            f.line(adressen_header);
        }
        // An empty house number leaves a trailing blank after the street.
        adresse = d.str_name.value(i);
        adresse += QLatin1Char(' ');
        adresse += d.haus_nr.value(i);
        for (const QString &v :
             {d.anrede_name.value(i), d.name.value(i), d.vorname.value(i), adresse,
              d.adr_zusatz.value(i), d.plz.value(i), d.ortname.value(i), d.nummer_art.value(i),
              d.nummer.value(i), d.ehrenmitglied.value(i)})
            f.field(v);
        f.end_line();
    }
    return f.bytes();
}

} // namespace lists
