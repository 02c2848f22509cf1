#include "lists/Text_export.h"

#include "kit/core/FileWrite.h"
#include "kit/text/Ansi.h"
#include "lists/Export_data.h"

namespace lists {

const QString adressen_header =
    QStringLiteral("Anrede\tName\tVorname\tAdresse\tzusatz\tPLZ\tOrt\tArt\tNummer\tEhrenmitglied");
const QString geburtstage_header = QStringLiteral("Name\tVorname\tGeburtsdatum\tAlter");
const QString jahresstatistik_header = QStringLiteral("Name\tVorname\tVereine\tMitglied\tSumme");

QByteArray text_file_bytes(const QStringList &lines)
{
    qsizetype size = 0;
    for (const QString &l : lines)
        size += l.size() + 2;
    QByteArray out;
    out.reserve(size);
    for (const QString &l : lines) {
        out += kit::text::toAnsi(l);
        out += "\r\n";
    }
    return out;
}

void write_text_file(const QString &path, const QStringList &lines)
{
    kit::writeFileWhole(path, text_file_bytes(lines));
}

QString tab_line(const QList<const QStringList *> &columns, qsizetype i)
{
    QString line;
    for (qsizetype c = 0; c < columns.size(); ++c) {
        if (c > 0)
            line += QLatin1Char('\t');
        line += columns.at(c)->value(i);
    }
    return line;
}

QStringList table_lines(const QString &header, const QList<const QStringList *> &columns)
{
    QStringList lines;
    if (!header.isNull())
        lines << header;
    const qsizetype rows = columns.isEmpty() ? 0 : columns.first()->size();
    for (qsizetype i = 0; i < rows; ++i)
        lines << tab_line(columns, i);
    return lines;
}

QStringList adressen_lines(const Export_data &d)
{
    QStringList lines;
    lines.reserve(d.count() + 8);
    // A first group with an empty name equals the start and opens no group.
    QString gruppe;
    for (qsizetype i = 0; i < d.count(); ++i) {
        if (d.stimme.at(i) != gruppe) {
            gruppe = d.stimme.at(i);
            lines << gruppe << adressen_header;
        }
        const QChar tab(QLatin1Char('\t'));
        lines << d.anrede_name.value(i) + tab + d.name.value(i) + tab + d.vorname.value(i) + tab +
                     d.str_name.value(i) + QLatin1Char(' ') + d.haus_nr.value(i) + tab +
                     d.adr_zusatz.value(i) + tab + d.plz.value(i) + tab + d.ortname.value(i) + tab +
                     d.nummer_art.value(i) + tab + d.nummer.value(i) + tab +
                     d.ehrenmitglied.value(i);
    }
    return lines;
}

} // namespace lists
