// Written PDFs read back with poppler-utils: pages, paper, document
// information, embedded fonts, text order and text places.

#include "Poppler.h"
#include "ReportFixtures.h"

#include "kit/report/Painter.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kit::report;
using namespace fixtures;

// Both types must be declared as metatypes so that QTest::addColumn and QFETCH can carry them.
Q_DECLARE_METATYPE(kit::report::Report)
Q_DECLARE_METATYPE(kit::report::Datasets)

namespace {

// A page header band with the list's title lying on the page, reaching 1 mm
// into the left margin.
Report yearStatistics()
{
    Report r;
    r.name = QStringLiteral("JaresStatistik");
    Page page(QStringLiteral("JahresStatistik"));
    page.pageHeader = Band(QStringLiteral("Seitenkopf"), 8);
    // At x −1 from the page's 10 margin the title lands at 9; textAtItsPlace checks 10 − 1.
    page.addText(-1, 4, 53, Content::literal(QStringLiteral("Mitgliederjahre")), {16, true}, 8);
    Band row(QStringLiteral("Zeile"), 6);
    row.addText(0, 0, 94, Content::fields(QStringLiteral("name"), QStringLiteral("vorname")));
    page.addData(QStringLiteral("frxDBDatasetStatistik"), row);
    r.pages.append(page);
    return r;
}

} // namespace

class TestPdf : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Lays out and writes into the temporary directory under the report's name, so a later write
    // of the same report replaces the file. The path returned by writePdf is what the tests read
    // back.
    QString write(const Report &report, const Datasets &data, const PdfInfo &info = {})
    {
        return writePdf(laidOut(report, data), info,
                        m_dir.filePath(report.name + QStringLiteral(".pdf")));
    }

private slots:
    // Every test writes into m_dir, so a failed directory stops the run here.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void pagesAndPaper_data()
    {
        QTest::addColumn<Report>("report");
        QTest::addColumn<Datasets>("data");
        QTest::addColumn<int>("pages");
        // The page counts match those of the layout tests: 25 labels need two sheets, 100 birthday
        // rows need three pages.
        QTest::newRow("labels, 25") << labels() << Datasets{labelRows(25)} << 2;
        QTest::newRow("labels, none: one empty sheet") << labels() << Datasets{labelRows(0)} << 1;
        QTest::newRow("address list") << addressList() << addressRows({2, 0, 3}) << 1;
        QTest::newRow("birthday list, 100") << birthdayList() << Datasets{birthdayRows(100)} << 3;
        QTest::newRow("card with continuation") << card() << cardRows(0, 0, 10) << 3;
    }
    void pagesAndPaper()
    {
        QFETCH(Report, report);
        QFETCH(Datasets, data);
        QFETCH(int, pages);
        const QString path = write(report, data);
        // The page count is passed so that the size of each page can be read back.
        const QMap<QString, QString> info = poppler::info(path, pages);
        QCOMPARE(info.value(QStringLiteral("Pages")), QString::number(pages));
        for (int p = 1; p <= pages; ++p) {
            const QString size = info.value(QStringLiteral("Page %1 size").arg(p));
            // The page size must be reported as A4 for every page.
            QVERIFY2(size.endsWith(QLatin1String("(A4)")), qPrintable(size));
        }
    }

    void documentInformation_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("report name") << "Adressliste";
        // Non-ASCII letters, parentheses and a backslash must all survive the trip through the
        // document information unchanged; the last three are special in PDF string syntax.
        QTest::newRow("umlauts and brackets") << "Übersicht (Jahr) \\ Größe";
    }
    void documentInformation()
    {
        QFETCH(QString, title);
        // The three values are title, author and creator, in the order they are compared below.
        const QString path =
            write(addressList(), addressRows({1}),
                  {title, QStringLiteral("Devudoviri Programm"), QStringLiteral("Tarnweld")});
        const QMap<QString, QString> info = poppler::info(path);
        QCOMPARE(info.value(QStringLiteral("Title")), title);
        QCOMPARE(info.value(QStringLiteral("Author")), QStringLiteral("Devudoviri Programm"));
        QCOMPARE(info.value(QStringLiteral("Creator")), QStringLiteral("Tarnweld"));
        QCOMPARE(info.value(QStringLiteral("Pages")), QStringLiteral("1"));
    }

    void fontsEmbedded()
    {
        const QString path = write(addressList(), addressRows({3}));
        const QList<poppler::FontLine> fonts = poppler::fonts(path);
        poppler::verifyFontsEmbedded(fonts);
        bool bold = false;
        for (const poppler::FontLine &f : fonts) {
            QVERIFY2(f.name.contains(QLatin1String("Arial")) ||
                         f.name.contains(QLatin1String("LiberationSans")),
                     qPrintable(f.name));
            bold = bold || f.name.contains(QLatin1String("Bold"));
        }
        QVERIFY(bold);
    }

    void textOrder()
    {
        const QString text = poppler::layoutText(write(addressList(), addressRows({2, 0, 3})));
        // The date stands 1 mm higher than the title.
        const QStringList expected{"05. März 2024", "Adressliste", "Stimme0", "M0_0", "M0_1",
                                   "Stimme2",       "M2_0",        "M2_1",    "M2_2"};
        qsizetype at = -1;
        for (const QString &word : expected) {
            // Each word is searched only after the previous match, so the words must appear in the
            // layout text in this order, not merely all be present.
            const qsizetype next = text.indexOf(word, at + 1);
            QVERIFY2(next > at, qPrintable(word + QStringLiteral(" out of order:\n") + text));
            at = next;
        }
        // Group 1 has no members and must not appear in the text at all.
        QVERIFY(!text.contains(QLatin1String("Stimme1")));
        // A member line: the columns in their order on one line.
        static const QRegularExpression line(
            QStringLiteral(R"(M2_1\s+Vorname\s+Hauptstraße 2\s+64711 Erbach\s+06062 1\s+E)"));
        QVERIFY2(line.match(text).hasMatch(), qPrintable(text));
    }

    void memberDataIsPlainText_data()
    {
        QTest::addColumn<QString>("name");
        // Markup, an entity and a leading ampersand must come out literally, so member data is
        // read neither as rich text nor as a shortcut marker.
        QTest::newRow("markup") << "<b>Fett</b>";
        QTest::newRow("entity") << "M&amp;M";
        QTest::newRow("mnemonic") << "&Schmitt";
    }
    void memberDataIsPlainText()
    {
        QFETCH(QString, name);
        Dataset rows = labelRows(1);
        rows.rows.first().set(QStringLiteral("name"), name);
        const QString text = poppler::layoutText(write(labels(), {rows}));
        QVERIFY2(text.contains(name), qPrintable(text));
    }

    void textAtItsPlace_data()
    {
        QTest::addColumn<Report>("report");
        QTest::addColumn<Datasets>("data");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("page");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        // 26 rows give a second sheet with labels 24 and 25 on it.
        const Datasets labelData{labelRows(26)};
        QTest::newRow("first label")
            << labels() << labelData << "Name0" << 0 << 12.0 + 5 << 3.0 + 6;
        // Expected places add up the label grid and the text's offset: the middle column at 12 +
        // 63.3, the second row 36 below 3, then 5 in and 6 down.
        QTest::newRow("label in the middle column, second row")
            << labels() << labelData << "Name9" << 0 << 12 + 63.3 + 5 << 3.0 + 36 + 6;
        QTest::newRow("label in the right column, its street")
            << labels() << labelData << "Weg" << 0 << 12 + 126.7 + 5 << 3.0 + 15.5;
        // Label 25 is the second label of the left column on sheet 2, so it is at 3 + 36 + 6.
        QTest::newRow("second sheet")
            << labels() << labelData << "Name25" << 1 << 12 + 5.0 << 3.0 + 36 + 6;
        QTest::newRow("title in the left margin")
            << yearStatistics() << Datasets{Dataset{QStringLiteral("frxDBDatasetStatistik"), {}}}
            << "Mitgliederjahre" << 0 << 10.0 - 1 << 10.0 + 4;
    }
    void textAtItsPlace()
    {
        QFETCH(Report, report);
        QFETCH(Datasets, data);
        QFETCH(QString, word);
        QFETCH(int, page);
        QFETCH(double, x);
        QFETCH(double, y);
        const QList<poppler::Word> words = poppler::words(write(report, data));
        // The topmost match; "Weg" is looked for in the right column only.
        const poppler::Word *found = nullptr;
        for (const poppler::Word &w : words) {
            // "Weg" occurs on every label. Only matches right of 140 are taken, beyond the right
            // column's start of 12 + 126.7 + 5.
            if (w.text != word || w.page != page || (word == QLatin1String("Weg") && w.xMm < 140))
                continue;
            // The topmost match is kept, so that on the labels it is the first row's word.
            if (!found || w.yMm < found->yMm)
                found = &w;
        }
        QVERIFY2(found, qPrintable(word));
        // The text keeps the designer's small gap inside its rect.
        QVERIFY2(qAbs(found->xMm - (x + kTextGapX)) < 0.2, qPrintable(QString::number(found->xMm)));
        QVERIFY2(qAbs(found->yMm - (y + kTextGapY)) < 0.2, qPrintable(QString::number(found->yMm)));
    }

    void onlyThePagesInRange()
    {
        const std::optional<Document> doc = layout(birthdayList(), {birthdayRows(100)}, kToday);
        QPageRanges ranges;
        // Page 2 of the three birthday pages is the one that starts with row 43 and has no title.
        ranges.addPage(2);
        // The first call relies on layout() returning a document, since it is dereferenced
        // unchecked.
        const std::optional<QByteArray> pdf = renderPdf(*doc, {}, ranges);
        const QString path = m_dir.filePath(QStringLiteral("seite2.pdf"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(*pdf);
        f.close();
        QCOMPARE(poppler::info(path).value(QStringLiteral("Pages")), QStringLiteral("1"));
        const QString text = poppler::layoutText(path);
        QVERIFY(text.contains(QLatin1String("Name43 Vorname")));
        QVERIFY(!text.contains(QLatin1String("Geburtstagsliste")));

        ranges.clear();
        // Asking for page 9 of a three-page document must throw ReportError instead of writing a
        // PDF.
        ranges.addPage(9);
        QVERIFY_THROWS_EXCEPTION(ReportError, renderPdf(*doc, {}, ranges));
    }
};

QTEST_MAIN(TestPdf)
#include "tst_pdf.moc"
