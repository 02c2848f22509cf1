// The five report templates laid out over fixture rows: where rows, group
// headings and page breaks land, what the card's fixed frames do with too
// many rows, and the written PDF read back (text order, fonts, places).

#include "../kit/report/Poppler.h"
#include "../kit/report/ReportFixtures.h"

#include "kit/report/Painter.h"
#include "lists/Vorlagen.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kit::report;
using fixtures::countBands;
using fixtures::findBand;
using fixtures::findText;
using fixtures::kToday;
using fixtures::laidOut;
using fixtures::near;

namespace {

// A tolerance in millimetres for near() comparisons. It is also used as a margin to shrink or
// shift rectangles before containment checks, so that edges lying exactly on a frame border still
// pass.
constexpr double kMm = 0.01;

// Fills count rows, with every field holding "field-index". For example, field "nummer" in row 0
// holds "nummer-0", which lets tests find a row's text by that pattern. A count of 0 gives an
// empty dataset.
Dataset rows(const QString &name, const QStringList &fields, int count)
{
    Dataset d{name, {}};
    for (int i = 0; i < count; ++i) {
        Row row;
        for (const QString &field : fields)
            row.set(field, QStringLiteral("%1-%2").arg(field).arg(i));
        d.rows.append(row);
    }
    return d;
}

// The number of rows per list on the card's front. The field order matches the order of the front
// page's frames, which karteikarte pairs with these counts by index.
struct CardCounts
{
    int kategorien = 0;
    int telefone = 0;
    int choere = 0;
    int ehrungen = 0;
    int vorstaende = 0;
};

// One person row, the five list datasets built by rows() with the given counts, and a remark
// dataset that always has exactly one row.
Datasets cardData(const CardCounts &n, const QString &remark = QStringLiteral("Singt gern."))
{
    Row person{{QStringLiteral("person_pk"), 17},
               {QStringLiteral("anrede_name"), QStringLiteral("Frau")},
               {QStringLiteral("name"), QStringLiteral("Meier")},
               {QStringLiteral("vorname"), QStringLiteral("Anna")},
               {QStringLiteral("str_name"), QStringLiteral("Lindenweg")},
               {QStringLiteral("haus_nr"), QStringLiteral("3a")},
               {QStringLiteral("adr_zusatz"), QString()},
               {QStringLiteral("plz"), 64711},
               {QStringLiteral("ortname"), QStringLiteral("Erbach")},
               {QStringLiteral("geburtsdatum"), QDate(1950, 3, 1)},
               {QStringLiteral("eintritsjahr"), 1990},
               {QStringLiteral("geworben"), QStringLiteral("Otto")},
               {QStringLiteral("format_ehre"), QStringLiteral("Ja")}};
    return {
        Dataset{fdb_person, {person}},
        rows(fdb_kategorie, {QStringLiteral("art_stimme")}, n.kategorien),
        rows(fdb_telefon, {QStringLiteral("art_nummer"), QStringLiteral("nummer")}, n.telefone),
        rows(fdb_verein,
             {QStringLiteral("CHOR_VON"), QStringLiteral("CHOR_BIS"), QStringLiteral("CHOR_NAME")},
             n.choere),
        rows(fdb_ehre, {QStringLiteral("JAHR"), QStringLiteral("WARUM"), QStringLiteral("WAS")},
             n.ehrungen),
        rows(fdb_vorstand,
             {QStringLiteral("VORSTAND_VON"), QStringLiteral("VORSTAND_BIS"),
              QStringLiteral("FUNKTION")},
             n.vorstaende),
        Dataset{fdb_bemerkung, {Row{{QStringLiteral("bemerkung"), remark}}}}};
}

// qFatal aborts the whole run, not just one test, if the fixture's set names ever stop matching
// the program's.
Datasets addressRows(const QList<int> &counts)
{
    Datasets data = fixtures::addressRows(counts);
    // The fixture names its sets like the program; make sure of it.
    if (!data.find(fdb_stimme) || !data.find(fdb_mitglied))
        qFatal("fixture sets renamed");
    return data;
}

// Every row has the same numbers, with summe 23 equal to kirchenchor 3 plus mitglied 20, so only
// the names tell the rows apart.
Dataset statistikRows(int count)
{
    Dataset d{fdb_statistik, {}};
    for (int i = 0; i < count; ++i) {
        d.rows.append(Row{{QStringLiteral("name"), QStringLiteral("Name%1").arg(i)},
                          {QStringLiteral("vorname"), QStringLiteral("Vorname")},
                          {QStringLiteral("kirchenchor"), 3},
                          {QStringLiteral("mitglied"), 20},
                          {QStringLiteral("summe"), 23}});
    }
    return d;
}

} // namespace

class TestVorlagen : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes the laid-out document into the temporary directory and returns what writePdf gives
    // back, which the callers use as the file's path.
    QString pdfOf(const Document &doc, const QString &file)
    {
        return fixtures::writePdf(doc, {doc.name, {}, {}}, m_dir.filePath(file));
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // --- address list ---------------------------------------------------

    void adressliste_data()
    {
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("group"); // a heading, its page and top
        QTest::addColumn<int>("groupPage");
        QTest::addColumn<double>("groupTop");
        QTest::addColumn<int>("row"); // a member row, its page and top
        QTest::addColumn<int>("rowPage");
        QTest::addColumn<double>("rowTop");
        // Title 9 mm, heading 7 mm, rows of 6 mm, a 4 mm gap after each group.
        QTest::newRow("one short group")
            << QList<int>{3} << 1 << "Stimme0" << 0 << 19.0 << 2 << 0 << 38.0;
        // Worked layout with content starting at 10 mm. The heading band sits at 10 + 9 = 19 and
        // the first row at 19 + 7 = 26. Row 42 then starts at 26 + 42 × 6 = 278 and ends at 284,
        // within the 287 mm limit. Row 43 would end at 290, so it starts page 2 at 10, which has
        // no title.
        QTest::newRow("the last row that fits the first page")
            << QList<int>{50} << 2 << "Stimme0" << 0 << 19.0 << 42 << 0 << 278.0;
        QTest::newRow("the next row starts the second page")
            << QList<int>{50} << 2 << "Stimme0" << 0 << 19.0 << 43 << 1 << 10.0;
        // Three rows end at 26 + 18 = 44, and the 4 mm gap puts the next heading at 48 with its
        // first row at 55. An empty group in between takes no space at all.
        QTest::newRow("second group after the gap")
            << QList<int>{3, 2} << 1 << "Stimme1" << 0 << 48.0 << 3 << 0 << 55.0;
        QTest::newRow("group without members left out")
            << QList<int>{3, 0, 2} << 1 << "Stimme2" << 0 << 48.0 << 3 << 0 << 55.0;
        // After 41 rows the heading lands at 272 + 4 = 276 and ends at 283, so it fits. Its first
        // row would end at 289, so the row alone moves to page 2. After 42 rows the heading would
        // end at 289, so it moves on itself, with its row at 17.
        QTest::newRow("heading that still fits, its row does not")
            << QList<int>{41, 5} << 2 << "Stimme1" << 0 << 276.0 << 41 << 1 << 10.0;
        QTest::newRow("heading over the page end moves on")
            << QList<int>{42, 5} << 2 << "Stimme1" << 1 << 10.0 << 42 << 1 << 17.0;
    }
    void adressliste()
    {
        QFETCH(QList<int>, counts);
        QFETCH(int, pages);
        QFETCH(QString, group);
        QFETCH(int, groupPage);
        QFETCH(double, groupTop);
        QFETCH(int, row);
        QFETCH(int, rowPage);
        QFETCH(double, rowTop);
        const Document doc = laidOut(frp_mitglieder(), addressRows(counts));
        QCOMPARE(doc.pages.size(), pages);
        int page = -1;
        const PlacedText *heading = findText(doc, group, &page);
        QVERIFY(heading);
        QCOMPARE(page, groupPage);
        // The heading's text stands 1 mm below the top of its band, hence groupTop + 1.
        QVERIFY2(near(heading->rect.top(), groupTop + 1, kMm),
                 qPrintable(QString::number(heading->rect.top())));
        QVERIFY(heading->font.bold);
        const PlacedBand *band = findBand(doc, fdb_mitglied, row, &page);
        QVERIFY(band);
        QCOMPARE(page, rowPage);
        QVERIFY2(near(band->rect.top(), rowTop, kMm),
                 qPrintable(QString::number(band->rect.top())));
        // Headings only for groups with members; the title once.
        QCOMPARE(countBands(doc, QStringLiteral("MasterData1")),
                 int(std::count_if(counts.begin(), counts.end(), [](int n) { return n > 0; })));
        QCOMPARE(countBands(doc, QStringLiteral("ReportTitle1")), 1);
        // No band on any page may reach below 287 mm, the bottom limit the worked numbers above
        // rely on.
        for (const PlacedPage &p : doc.pages) {
            for (const PlacedBand &b : p.bands)
                QVERIFY(b.rect.bottom() <= 287 + kMm);
        }
    }

    // With no groups, there is still one page, holding only the title and the fixture's fixed
    // date.
    void adresslisteLeer()
    {
        const Document doc = laidOut(frp_mitglieder(), addressRows({}));
        QCOMPARE(doc.pages.size(), 1);
        QStringList texts;
        for (const PlacedText &t : doc.pages.first().texts)
            texts.append(t.text);
        QCOMPARE(texts, (QStringList{"Adressliste", "05. März 2024"}));
    }

    void adresslisteAlsPdf()
    {
        const QString path = pdfOf(laidOut(frp_mitglieder(), addressRows({2, 1})), "adressen.pdf");
        QCOMPARE(poppler::info(path).value(QStringLiteral("Pages")), QStringLiteral("1"));
        QVERIFY(
            poppler::info(path).value(QStringLiteral("Page size")).contains(QLatin1String("A4")));
        // The date stands a millimetre above the title.
        QCOMPARE(poppler::textLines(path),
                 (QStringList{"05. März 2024", "Adressliste", "Stimme0",
                              "M0_0 Vorname Hauptstraße 1 64711 Erbach 06062 0 E",
                              "M0_1 Vorname Hauptstraße 2 64711 Erbach 06062 1 E", "Stimme1",
                              "M1_0 Vorname Hauptstraße 1 64711 Erbach 06062 0 E"}));
        // Every font used in the written file must be embedded.
        poppler::verifyFontsEmbedded(poppler::fonts(path));
    }

    // --- labels ---------------------------------------------------------

    void etiketten_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("label");
        QTest::addColumn<int>("pages");
        // 24 labels per sheet in three columns of eight. Label 24 (the 25th) is the first label of
        // sheet 2. Exactly 24 labels fill one sheet with nothing left over.
        QTest::newRow("first") << 25 << 0 << 2;
        QTest::newRow("last of the left column") << 25 << 7 << 2;
        QTest::newRow("top of the middle column") << 25 << 8 << 2;
        QTest::newRow("bottom of the right column") << 25 << 23 << 2;
        QTest::newRow("25th on the second sheet") << 25 << 24 << 2;
        QTest::newRow("one sheet exactly full") << 24 << 23 << 1;
    }
    void etiketten()
    {
        QFETCH(int, count);
        QFETCH(int, label);
        QFETCH(int, pages);
        Dataset data = fixtures::labelRows(count);
        data.name = fdb_etiketten;
        const QString path =
            pdfOf(laidOut(frp_etiketten(), {data}), QStringLiteral("etiketten%1.pdf").arg(count));
        QCOMPARE(poppler::info(path).value(QStringLiteral("Pages")), QString::number(pages));
        // For example, label 23 gives onSheet 23, column 23 / 8 = 2 and row 23 % 8 = 7. So x = 12
        // + 126.7 + 5 + kTextGapX and y = 3 + 7 × 36 + 6 + kTextGapY = 261 + kTextGapY, compared
        // within 0.3 mm.
        const int onSheet = label % 24;
        const double columns[] = {0, 63.3, 126.7};
        const double x = 12 + columns[onSheet / 8] + 5 + kTextGapX;
        const double y = 3 + (onSheet % 8) * 36 + 6 + kTextGapY;
        const QString name = QStringLiteral("Name%1").arg(label);
        // Only the first word exactly equal to the label's name is checked. "Name2" does not match
        // "Name24" because the comparison is on whole words. If no word matches, the loop falls
        // through to QFAIL.
        for (const poppler::Word &w : poppler::words(path)) {
            if (w.text != name)
                continue;
            QCOMPARE(w.page, label / 24);
            QVERIFY2(qAbs(w.xMm - x) < 0.3, qPrintable(QString::number(w.xMm)));
            QVERIFY2(qAbs(w.yMm - y) < 0.3, qPrintable(QString::number(w.yMm)));
            return;
        }
        QFAIL("label not found");
    }

    // No labels still yield one page, but that page carries no text at all.
    void etikettenLeer()
    {
        const Document doc = laidOut(frp_etiketten(), {Dataset{fdb_etiketten, {}}});
        QCOMPARE(doc.pages.size(), 1);
        QVERIFY(doc.pages.first().texts.isEmpty());
    }

    // --- index card -----------------------------------------------------

    void karteikarte_data()
    {
        QTest::addColumn<int>("kategorien");
        QTest::addColumn<int>("telefone");
        QTest::addColumn<int>("choere");
        QTest::addColumn<int>("ehrungen");
        QTest::addColumn<int>("vorstaende");
        // "Exactly full" means each count equals that frame's number of row places. One more row
        // than that switches the frame to overflow mode.
        QTest::newRow("empty lists") << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("some rows") << 2 << 3 << 1 << 2 << 1;
        QTest::newRow("every frame exactly full") << 3 << 5 << 5 << 5 << 4;
        QTest::newRow("one row too many each") << 4 << 6 << 6 << 6 << 5;
        QTest::newRow("far too many") << 30 << 40 << 50 << 60 << 70;
    }
    void karteikarte()
    {
        QFETCH(int, kategorien);
        QFETCH(int, telefone);
        QFETCH(int, choere);
        QFETCH(int, ehrungen);
        QFETCH(int, vorstaende);
        // The report is kept so that the frame geometry can be read from its front page.
        const Report report = frp_person();
        const Document doc =
            laidOut(report, cardData({kategorien, telefone, choere, ehrungen, vorstaende}));
        // Front and back, whatever the lists hold.
        QCOMPARE(doc.pages.size(), 2);
        QCOMPARE(doc.pages[0].name, QStringLiteral("Person"));
        QVERIFY(doc.pages[0].duplex);
        QCOMPARE(doc.pages[1].name, QStringLiteral("bemerkungen"));

        // The sections below the lists keep their places.
        const PlacedText *extra = findText(doc, QStringLiteral("Zusatzinformationen"));
        QVERIFY(extra && near(extra->rect.top(), 123, kMm));
        const PlacedText *board = findText(doc, QStringLiteral("Vorstand"));
        QVERIFY(board && near(board->rect.top(), 254, kMm));
        // The front carries five rule lines, the first at 47 mm and the last at 252 mm, whatever
        // the lists hold.
        QCOMPARE(doc.pages[0].lines.size(), 5);
        QVERIFY(near(doc.pages[0].lines[0].from.y(), 47, kMm));
        QVERIFY(near(doc.pages[0].lines[4].from.y(), 252, kMm));

        const Page &front = report.pages.first();
        const QList<int> counts{kategorien, telefone, choere, ehrungen, vorstaende};
        QCOMPARE(front.frames.size(), counts.size());
        for (int f = 0; f < front.frames.size(); ++f) {
            const Frame &frame = front.frames[f];
            // Frame rectangles are stored 10 mm to the left of and above their place on paper, so
            // they are shifted before any comparison with placed items.
            const QRectF onPaper = frame.rect.translated(10, 10);
            // The number of whole band heights the frame holds. The 1e-6 keeps a division such as
            // 30 / 6 from rounding down to 4 if it comes out as 4.9999999.
            const int places = int(frame.rect.height() / frame.band.height + 1e-6);
            // On overflow, one place is given up for the mark. For example, with 5 places and 6
            // rows, 4 rows are shown and the mark reports 6 − 4 = 2 more.
            const int shown = counts[f] <= places ? counts[f] : places - 1;
            QCOMPARE(countBands(doc, frame.band.name), shown);
            // Every row shown and the mark lie inside the frame.
            for (const PlacedBand &b : doc.pages[0].bands) {
                // Each band of this frame's dataset, shrunk by kMm on every side, must lie inside
                // the frame on paper.
                if (b.dataset == frame.dataset)
                    QVERIFY2(onPaper.contains(b.rect.adjusted(kMm, kMm, -kMm, -kMm)),
                             qPrintable(frame.dataset));
            }
            // The mark is looked up by its exact text, and only where its top-left corner falls
            // inside this frame. Another frame's identical mark therefore does not count.
            const QString mark = kWeitereZeilen.arg(counts[f] - shown);
            const PlacedText *more = nullptr;
            for (const PlacedText &t : doc.pages[0].texts) {
                if (t.text == mark && onPaper.contains(t.rect.topLeft() + QPointF(kMm, kMm)))
                    more = &t;
            }
            if (counts[f] > places) {
                QVERIFY2(more, qPrintable(mark));
                // The mark takes the place directly after the last shown row.
                QVERIFY(near(more->rect.top(), onPaper.top() + shown * frame.band.height, kMm));
            } else if (counts[f] > 0) {
                QVERIFY(!more);
                QVERIFY(findText(doc, QStringLiteral("%1-%2")
                                          .arg(frame.band.texts.last().content.parts.first().text)
                                          .arg(counts[f] - 1)));
            }
        }
    }

    void karteikarteWerte()
    {
        // One row in each list. The checks pin the places, colours and sizes of single values,
        // labels and the title on the front.
        const Document doc = laidOut(frp_person(), cardData({1, 1, 1, 1, 1}));
        const PlacedText *date = findText(doc, QStringLiteral("05.03.2024"));
        QVERIFY(date && near(date->rect.left(), 166, kMm));
        QVERIFY(findText(doc, QStringLiteral("17")));
        QVERIFY(findText(doc, QStringLiteral("Lindenweg 3a")));
        QVERIFY(findText(doc, QStringLiteral("64711 Erbach")));
        const PlacedText *born = findText(doc, QStringLiteral("01.03.1950"));
        QVERIFY(born && near(born->rect.top(), 129, kMm) && near(born->rect.left(), 42, kMm));
        const PlacedText *label = findText(doc, QStringLiteral("Geburtsdatum"));
        QVERIFY(label && near(label->rect.top(), 130, kMm) && label->font.color == grey());
        const PlacedText *title = findText(doc, QStringLiteral("Mitgliederkarteikarte"));
        QVERIFY(title && title->font.pointSize == 20 && title->font.bold);
        const PlacedText *phone = findText(doc, QStringLiteral("nummer-0"));
        QVERIFY(phone && near(phone->rect.left(), 40, kMm) && near(phone->rect.top(), 89, kMm));
        const PlacedText *kind = findText(doc, QStringLiteral("art_nummer-0"));
        QVERIFY(kind && kind->font.color == grey());
        const PlacedText *chor = findText(doc, QStringLiteral("CHOR_NAME-0"));
        QVERIFY(chor && near(chor->rect.left(), 80, kMm) && near(chor->rect.top(), 170, kMm));
        // Exactly two texts on the front consist of a single "-".
        int dashes = 0;
        for (const PlacedText &t : doc.pages[0].texts)
            dashes += t.text == QLatin1String("-") ? 1 : 0;
        QCOMPARE(dashes, 2);
    }

    // A remark of 3000 words is far more than the back page holds. It must not add pages: the text
    // is cut at the bottom margin and marked with "…".
    void karteikarteLangeBemerkung()
    {
        QStringList words;
        for (int i = 0; i < 3000; ++i)
            words.append(QStringLiteral("Wort%1").arg(i));
        const Document doc = laidOut(frp_person(), cardData({}, words.join(u' ')));
        QCOMPARE(doc.pages.size(), 2);
        const QString path = pdfOf(doc, QStringLiteral("karte.pdf"));
        QCOMPARE(poppler::info(path).value(QStringLiteral("Pages")), QStringLiteral("2"));
        bool first = false;
        bool last = false;
        bool cutMark = false;
        // Only words on the back page (index 1) are checked. Each must lie above 287 mm and
        // between the left margin and 200 mm.
        for (const poppler::Word &w : poppler::words(path)) {
            if (w.page != 1)
                continue;
            first = first || w.text == QLatin1String("Wort0");
            last = last || w.text == QLatin1String("Wort2999");
            cutMark = cutMark || w.text == QStringLiteral("…");
            // Cut at the bottom margin, never over the paper's edge.
            QVERIFY2(w.yMm < 287, qPrintable(w.text));
            QVERIFY2(w.xMm >= 10 - 0.1 && w.xMm < 200, qPrintable(w.text));
        }
        QVERIFY(first);
        // What does not fit is left out, and the page says so.
        QVERIFY(!last);
        QVERIFY(cutMark);
        poppler::verifyFontsEmbedded(poppler::fonts(path));
    }

    // Strings that look like markup are printed literally and are not interpreted as formatting.
    void karteikarteMarkupBleibtText()
    {
        const QString markup = QStringLiteral("<b>fett</b> &amp; <i>schräg</i>");
        Datasets data = cardData({}, markup);
        // A changed copy of the person set is added back under the same name, and the test relies
        // on it taking the original's place.
        Dataset person = *data.find(fdb_person);
        person.rows.first().set(QStringLiteral("name"), QStringLiteral("<h1>Meier</h1>"));
        data.add(person);
        const QString path = pdfOf(laidOut(frp_person(), data), QStringLiteral("markup.pdf"));
        const QString text = poppler::layoutText(path);
        QVERIFY(text.contains(QLatin1String("<h1>Meier</h1>")));
        QVERIFY(text.contains(markup));
    }

    // --- birthday list and year statistics --------------------------------

    void geburtstage_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("rowPage");
        QTest::addColumn<double>("rowTop");
        // Title band 8 mm, header 9 mm once, rows of 6 mm.
        QTest::newRow("first row") << 3 << 1 << 0 << 0 << 27.0;
        QTest::newRow("last on the first page") << 60 << 2 << 42 << 0 << 279.0;
        QTest::newRow("first on the second page, no header") << 60 << 2 << 43 << 1 << 10.0;
    }
    void geburtstage()
    {
        QFETCH(int, count);
        QFETCH(int, pages);
        QFETCH(int, row);
        QFETCH(int, rowPage);
        QFETCH(double, rowTop);
        Dataset data = fixtures::birthdayRows(count);
        data.name = fdb_geburtstag;
        const Document doc = laidOut(frp_geburtstag(), {data});
        QCOMPARE(doc.pages.size(), pages);
        QCOMPARE(countBands(doc, QStringLiteral("Header1")), 1);
        int page = -1;
        const PlacedBand *band = findBand(doc, fdb_geburtstag, row, &page);
        QVERIFY(band);
        QCOMPARE(page, rowPage);
        QVERIFY2(near(band->rect.top(), rowTop, kMm),
                 qPrintable(QString::number(band->rect.top())));
        const PlacedText *title = findText(doc, QStringLiteral("Geburtstagsliste"), &page);
        QVERIFY(title && page == 0 && near(title->rect.top(), 13, kMm) &&
                title->font.pointSize == 16);
        // The birthday fixture's date is printed with a leading blank, which findText must match
        // exactly.
        QVERIFY(findText(doc, QStringLiteral(" 01. Januar 1950")));
    }

    void statistik_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("rowPage");
        QTest::addColumn<double>("rowTop");
        // Page header 8 mm on every page, data header 13 mm once, rows of 6 mm.
        QTest::newRow("first row") << 3 << 1 << 0 << 0 << 31.0;
        QTest::newRow("last on the first page") << 60 << 2 << 41 << 0 << 277.0;
        QTest::newRow("second page below its header") << 60 << 2 << 42 << 1 << 18.0;
    }
    void statistik()
    {
        QFETCH(int, count);
        QFETCH(int, pages);
        QFETCH(int, row);
        QFETCH(int, rowPage);
        QFETCH(double, rowTop);
        const Document doc = laidOut(frp_statistik(), {statistikRows(count)});
        QCOMPARE(doc.pages.size(), pages);
        QCOMPARE(countBands(doc, QStringLiteral("Header1")), 1);
        QCOMPARE(countBands(doc, QStringLiteral("PageHeader1")), pages);
        int page = -1;
        const PlacedBand *band = findBand(doc, fdb_statistik, row, &page);
        QVERIFY(band);
        QCOMPARE(page, rowPage);
        QVERIFY2(near(band->rect.top(), rowTop, kMm),
                 qPrintable(QString::number(band->rect.top())));
        const PlacedText *title = findText(doc, QStringLiteral("Mitgliederjahre"), &page);
        QVERIFY(title && page == 0 && near(title->rect.left(), 9, kMm) &&
                near(title->rect.top(), 14, kMm));
    }

    void statistikAlsPdf()
    {
        const QString path = pdfOf(laidOut(frp_statistik(), {statistikRows(2)}), "statistik.pdf");
        // The column header is read back as two lines, because its captions wrap onto a second
        // line.
        QCOMPARE(poppler::textLines(path),
                 (QStringList{"Mitgliederjahre", "Name Mitgliedschaft in Mitglied im Summe",
                              "anderen Vereinen Verein", "Name0 Vorname 3 20 23",
                              "Name1 Vorname 3 20 23"}));
        poppler::verifyFontsEmbedded(poppler::fonts(path));
    }

    // With no rows, each list still prints one page, and that page holds its title as its only
    // text.
    void leereListenNurTitel_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("title");
        QTest::newRow("birthdays") << 0 << "Geburtstagsliste";
        QTest::newRow("statistics") << 1 << "Mitgliederjahre";
    }
    void leereListenNurTitel()
    {
        QFETCH(int, which);
        QFETCH(QString, title);
        const Document doc = which == 0 ? laidOut(frp_geburtstag(), {Dataset{fdb_geburtstag, {}}})
                                        : laidOut(frp_statistik(), {Dataset{fdb_statistik, {}}});
        QCOMPARE(doc.pages.size(), 1);
        QCOMPARE(doc.pages.first().texts.size(), 1);
        QCOMPARE(doc.pages.first().texts.first().text, title);
    }
};

// Unlike the appless variant, QTEST_MAIN constructs an application object before running the
// tests.
QTEST_MAIN(TestVorlagen)
#include "tst_vorlagen.moc"
