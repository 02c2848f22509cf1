/*
 * Writes the address export as XML into a byte array through a QBuffer. A table pairs each child
 * tag with a pointer to one of Export_data's column lists, so the order of that table is the order
 * of the children in every Person. Kategorie elements are closed and opened wherever the
 * voice-group name differs from the row before.
 */
#include "lists/Xml_export.h"

#include "lists/Export_data.h"

#include <QBuffer>
#include <QXmlStreamWriter>

namespace lists {

QByteArray xml_document(const Export_data &d)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes straight into bytes, which is returned at the end.
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Adressdaten"));
    const struct
    {
        const char *tag;
        const QStringList Export_data::*list;
    } kinder[] = {
        {"anrede", &Export_data::anrede_name},
        {"name", &Export_data::name},
        {"vorname", &Export_data::vorname},
        {"strasse", &Export_data::str_name},
        {"nummer", &Export_data::haus_nr},
        {"adreszusatz", &Export_data::adr_zusatz},
        {"plz", &Export_data::plz},
        {"ort", &Export_data::ortname},
        {"kontaktart", &Export_data::nummer_art},
        {"kontakt", &Export_data::nummer},
        {"ehrenmitglied", &Export_data::ehrenmitglied},
    };
    for (qsizetype i = 0; i < d.count(); ++i) {
        // The name is compared with the previous row, not with a stored name, so the first row
        // opens an element whatever its name is.
        if (i == 0 || d.stimme.at(i) != d.stimme.at(i - 1)) {
            if (i > 0)
                xml.writeEndElement(); // Kategorie
            xml.writeStartElement(QStringLiteral("Kategorie"));
            xml.writeAttribute(QStringLiteral("name"), d.stimme.at(i));
        }
        xml.writeStartElement(QStringLiteral("Person"));
        // i counts over the whole file, so numbering does not restart in each Kategorie.
        xml.writeAttribute(QStringLiteral("nummer"), QString::number(i + 1));
        for (const auto &k : kinder)
            xml.writeTextElement(QLatin1String(k.tag), (d.*k.list).value(i));
        xml.writeEndElement(); // Person
    }
    xml.writeEndDocument();
    return bytes;
}

} // namespace lists
