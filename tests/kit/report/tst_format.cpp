// Field values, dates and the joining of fields as a report prints them.

#include "kit/report/Format.h"
#include "kit/report/Layout.h"

#include <QtTest>

using namespace kit::report;

namespace {

// One band with one text over a one-row dataset; returns what it prints.
QString printed(const Content &content, const Row &row)
{
    Report report;
    Page page;
    Band band(QStringLiteral("Zeile"), 6);
    band.addText(0, 0, 100, content);
    // The band reads dataset "Daten" while the data below is named "daten", so this helper relies
    // on dataset names matching regardless of case.
    page.addData(QStringLiteral("Daten"), band);
    report.pages.append(page);
    const std::optional<Document> doc =
        layout(report, {Dataset{QStringLiteral("daten"), {row}}}, QDate(2024, 3, 5));
    // The first text of the first page is the band's single text for the single row.
    return doc->pages.first().texts.first().text;
}

} // namespace

class TestFormat : public QObject
{
    Q_OBJECT

private slots:
    // Rows cover dd and d for the day with and without a leading zero, and mmmm, mmm and m for the
    // German month name, short name and number. They also cover yyyy and yy, ddd and dddd for the
    // weekday, and upper-case patterns giving the same output.
    void dates_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::newRow("long") << QDate(2024, 3, 5) << kLongDate << "05. März 2024";
        QTest::newRow("long, December") << QDate(1950, 12, 31) << kLongDate << "31. Dezember 1950";
        QTest::newRow("birthday with leading blank") << QDate(1950, 1, 1) << " dd. mmmm yyyy"
                                                     << " 01. Januar 1950";
        QTest::newRow("short") << QDate(2024, 3, 5) << kShortDate << "05.03.2024";
        QTest::newRow("short, upper case pattern") << QDate(2024, 3, 5) << "DD.MM.YYYY"
                                                   << "05.03.2024";
        QTest::newRow("no leading zeros") << QDate(2024, 3, 5) << "d.m.yy"
                                          << "5.3.24";
        QTest::newRow("weekday and short month") << QDate(2024, 3, 5) << "ddd, dd. mmm"
                                                 << "Di, 05. Mrz";
        // 10 March 2024 is a Sunday.
        QTest::newRow("full weekday") << QDate(2024, 3, 10) << "dddd"
                                      << "Sonntag";
        // An invalid QDate prints as empty text rather than failing.
        QTest::newRow("invalid date is empty") << QDate() << kLongDate << "";
    }
    void dates()
    {
        QFETCH(QDate, date);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QCOMPARE(formatDate(date, pattern), text);
    }

    void values_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << QVariant(QStringLiteral("Müller")) << ""
                              << "Müller";
        QTest::newRow("null") << QVariant() << ""
                              << "";
        // A database NULL arrives typed but null.
        QTest::newRow("typed null text") << QVariant(QMetaType::fromType<QString>()) << ""
                                         << "";
        QTest::newRow("typed null date")
            << QVariant(QMetaType::fromType<QDate>()) << kLongDate << "";
        QTest::newRow("integer") << QVariant(64711) << ""
                                 << "64711";
        // Decimals print with the German decimal comma.
        QTest::newRow("decimal, German") << QVariant(2.5) << ""
                                         << "2,5";
        // A date with an empty pattern falls back to the short form day.month.year.
        QTest::newRow("date without pattern: short date") << QVariant(QDate(1961, 7, 4)) << ""
                                                          << "04.07.1961";
        // With a pattern, a date-time prints only its date; the 13:05 is dropped.
        QTest::newRow("date and time with pattern")
            << QVariant(QDateTime(QDate(1961, 7, 4), QTime(13, 5))) << kLongDate << "04. Juli 1961";
    }
    void values()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QCOMPARE(formatValue(value, pattern), text);
    }

    // The two fields are always joined by one blank, even when one or both are empty or null. So
    // "second empty" keeps a trailing blank and "both empty" prints a lone blank.
    void joinedFields_data()
    {
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("second");
        QTest::addColumn<QString>("text");
        QTest::newRow("both") << QVariant("Hauptstraße") << QVariant("12") << "Hauptstraße 12";
        QTest::newRow("second empty") << QVariant("Hauptstraße") << QVariant("") << "Hauptstraße ";
        QTest::newRow("first null") << QVariant() << QVariant("Erbach") << " Erbach";
        QTest::newRow("both empty") << QVariant("") << QVariant() << " ";
        // Integers print without digit grouping, as in 64711.
        QTest::newRow("number and text") << QVariant(64711) << QVariant("Erbach") << "64711 Erbach";
    }
    void joinedFields()
    {
        QFETCH(QVariant, first);
        QFETCH(QVariant, second);
        QFETCH(QString, text);
        const Row row{{QStringLiteral("PLZ"), first}, {QStringLiteral("ORTNAME"), second}};
        QCOMPARE(printed(Content::fields(QStringLiteral("PLZ"), QStringLiteral("ORTNAME")), row),
                 text);
    }

    // Both STR_NAME and str_name find the row key Str_Name.
    void fieldNamesIgnoreCase()
    {
        const Row row{{QStringLiteral("Str_Name"), QStringLiteral("Lindenweg")}};
        QCOMPARE(printed(Content::field(QStringLiteral("STR_NAME")), row),
                 QStringLiteral("Lindenweg"));
        QCOMPARE(printed(Content::field(QStringLiteral("str_name")), row),
                 QStringLiteral("Lindenweg"));
    }

    void todayIsTheDateGiven()
    {
        // Content parts combine with +; the today part uses the date printed hands to layout,
        // 2024-03-05.
        QCOMPARE(
            printed(Content::literal(QStringLiteral("Stand: ")) + Content::today(kLongDate), Row()),
            QStringLiteral("Stand: 05. März 2024"));
    }

    // Each row breaks one name: ORTNAME is missing from the Daten row, and no dataset Andere
    // exists. The error text must quote the missing name.
    void missingNames_data()
    {
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("named");
        QTest::newRow("field") << "Daten"
                               << "ORTNAME"
                               << "\"ORTNAME\"";
        QTest::newRow("dataset") << "Andere"
                                 << "PLZ"
                                 << "\"Andere\"";
    }
    void missingNames()
    {
        QFETCH(QString, dataset);
        QFETCH(QString, field);
        QFETCH(QString, named);
        Report report;
        Page page;
        Band band(QStringLiteral("Zeile"), 6);
        band.addText(0, 0, 100, Content::field(field));
        page.addData(dataset, band);
        report.pages.append(page);
        const Datasets data{Dataset{QStringLiteral("Daten"), {Row{{QStringLiteral("PLZ"), 1}}}}};
        // layout must throw a ReportError here; returning normally fails the test.
        try {
            layout(report, data, QDate(2024, 3, 5));
            QFAIL("no error for a missing name");
        } catch (const ReportError &e) {
            QVERIFY2(e.message().contains(named), qPrintable(e.message()));
        }
    }

    void emptyDatasetPrintsEmptyFields()
    {
        // A page object reading a dataset without rows: no error, empty text.
        Report report;
        Page page;
        page.addText(0, 0, 50, Content::field(QStringLiteral("name"))).dataset =
            QStringLiteral("Person");
        report.pages.append(page);
        const std::optional<Document> doc =
            layout(report, {Dataset{QStringLiteral("Person"), {}}}, QDate(2024, 3, 5));
        // One page is still laid out, and the field prints as a null QString.
        QCOMPARE(doc->pages.size(), 1);
        QCOMPARE(doc->pages.first().texts.first().text, QString());
    }
};

// The layout measures its texts in the report fonts.
QTEST_MAIN(TestFormat)
#include "tst_format.moc"
