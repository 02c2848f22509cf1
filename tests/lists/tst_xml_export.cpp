#include "lists/Export_data.h"
#include "lists/Text_export.h"
#include "lists/Xml_export.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using lists::Export_data;

// The grouping of the XML and address exports on rows made up here: group
// names that are empty, differ only in case, or repeat.
class TestXmlExport : public QObject
{
    Q_OBJECT

    // One row per group name; every other value derived from the row number.
    static Export_data rows(const QStringList &gruppen)
    {
        Export_data d;
        for (int i = 0; i < gruppen.size(); ++i) {
            const QString n = QString::number(i + 1);
            d.stimme << gruppen[i];
            d.name << "N" + n;
            d.vorname << "V" + n;
            d.str_name << "S";
            d.haus_nr << n;
            d.adr_zusatz << "";
            d.plz << "1234" + n;
            d.ortname << "O";
            d.nummer_art << "Telefon";
            d.nummer << "0" + n;
            d.anrede_name << "Frau";
            d.ehrenmitglied << (i % 2 ? "ja" : "nein");
        }
        return d;
    }

    // "name:nummer,nummer" per Kategorie element, as read back.
    static QStringList kategorien(const QByteArray &xml)
    {
        QStringList out;
        QXmlStreamReader r(xml);
        while (!r.atEnd()) {
            r.readNext();
            if (!r.isStartElement())
                continue;
            if (r.name() == QLatin1String("Kategorie"))
                out << r.attributes().value("name").toString() + ":";
            else if (r.name() == QLatin1String("Person"))
                out.last() += r.attributes().value("nummer").toString() + ",";
        }
        if (r.hasError())
            out << "error: " + r.errorString();
        return out;
    }

    static bool wellFormed(const QByteArray &xml)
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("a.xml"));
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(xml);
        f.close();
        return QProcess::execute("xmllint", {"--noout", f.fileName()}) == 0;
    }

private slots:
    void grouping_data()
    {
        QTest::addColumn<QStringList>("gruppen");
        QTest::addColumn<QStringList>("xml");
        QTest::addColumn<QStringList>("groupLines"); // of the address text export
        QTest::newRow("three and two")
            << QStringList{"A", "A", "A", "B", "B"} << QStringList{"A:1,2,3,", "B:4,5,"}
            << QStringList{"A", "B"};
        QTest::newRow("case differs")
            << QStringList{"alt", "Alt"} << QStringList{"alt:1,", "Alt:2,"}
            << QStringList{"alt", "Alt"};
        // Two groups of one name next to each other are one run.
        QTest::newRow("same name again") << QStringList{"Bass", "Bass", "Tenor", "Bass"}
                                         << QStringList{"Bass:1,2,", "Tenor:3,", "Bass:4,"}
                                         << QStringList{"Bass", "Tenor", "Bass"};
        // The XML gives the empty name its element; the text export starts
        // with the empty name and so opens no group for it.
        QTest::newRow("empty name first")
            << QStringList{"", "", "Alt"} << QStringList{":1,2,", "Alt:3,"} << QStringList{"Alt"};
        QTest::newRow("empty name later")
            << QStringList{"Alt", ""} << QStringList{"Alt:1,", ":2,"} << QStringList{"Alt", ""};
        QTest::newRow("no rows") << QStringList{} << QStringList{} << QStringList{};
    }

    void grouping()
    {
        QFETCH(QStringList, gruppen);
        QFETCH(QStringList, xml);
        QFETCH(QStringList, groupLines);
        const Export_data d = rows(gruppen);
        const QByteArray doc = lists::xml_document(d);
        QVERIFY(doc.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Adressdaten"));
        QVERIFY(wellFormed(doc));
        QCOMPARE(kategorien(doc), xml);

        QStringList groups;
        QStringList lines = QString::fromLatin1(lists::adressen_file(d)).split("\r\n");
        QCOMPARE(lines.takeLast(), QString()); // after the last line end
        for (int i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i + 1] == lists::adressen_header)
                groups << lines[i];
        }
        QCOMPARE(groups, groupLines);
        QCOMPARE(lines.size(), gruppen.size() + 2 * groupLines.size());
    }

    void noRowsGiveTheRootAlone()
    {
        QCOMPARE(lists::xml_document(Export_data{}),
                 QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Adressdaten/>\n"));
    }

    // Values go in unchanged: markup characters are escaped, never parsed.
    void valuesAsText()
    {
        Export_data d = rows({"<Sopran> & \"Alt\""});
        d.name[0] = "</name><x>";
        d.nummer[0] = "a\tb";
        const QByteArray doc = lists::xml_document(d);
        QVERIFY(wellFormed(doc));
        QXmlStreamReader r(doc);
        QStringList texts;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() &&
                (r.name() == QLatin1String("name") || r.name() == QLatin1String("kontakt")))
                texts << r.readElementText();
            if (r.isStartElement() && r.name() == QLatin1String("Kategorie"))
                texts << r.attributes().value("name").toString();
        }
        QCOMPARE(texts, (QStringList{"<Sopran> & \"Alt\"", "</name><x>", "a\tb"}));
    }
};

QTEST_MAIN(TestXmlExport)
#include "tst_xml_export.moc"
