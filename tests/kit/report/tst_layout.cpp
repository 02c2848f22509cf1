// Layout of templates shaped like the program's reports, checked without painting.

#include "ReportFixtures.h"

#include "kit/report/Painter.h"
#include "kit/report/Progress.h"
#include "kit/report/TextFit.h"

#include <QtTest>

using namespace kit::report;
using namespace fixtures;

namespace {

// Tolerance for every near() check: 0.1 of the layout's unit, which this file's own comments treat
// as millimetres.
constexpr double kMm = 0.1;

// Progress whose advance() ignores both arguments and returns false on the steps-th call. With 10,
// the counter falls 9, 8 … 1 (true) and then reaches 0 (false) on the tenth call. With steps of 1
// or less, the first call already stops.
class StopAfter : public Progress
{
public:
    explicit StopAfter(int steps) : m_left(steps) {}
    bool advance(int, int) override { return --m_left > 0; }

private:
    int m_left;
};

} // namespace

class TestLayout : public QObject
{
    Q_OBJECT

private slots:
    // A sheet holds 24 labels, three columns of eight (see labelPlaces_data), so pages equals rows
    // divided by 24, rounded up, with at least one: 25 gives 2, 49 gives 3, and 0 still gives one
    // empty sheet.
    void labelPages_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::newRow("none: one empty sheet") << 0 << 1;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("full sheet") << 24 << 1;
        QTest::newRow("one more than a sheet") << 25 << 2;
        QTest::newRow("two sheets") << 48 << 2;
        QTest::newRow("two sheets and one") << 49 << 3;
    }
    void labelPages()
    {
        QFETCH(int, rows);
        QFETCH(int, pages);
        const Document doc = laidOut(labels(), {labelRows(rows)});
        QCOMPARE(doc.pages.size(), pages);
        // Each row must give exactly one band named "Etikett", so no label is lost or doubled at a
        // sheet break.
        QCOMPARE(countBands(doc, QStringLiteral("Etikett")), rows);
    }

    void labelPlaces_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("column");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        // Labels fill a column top to bottom before moving right. Rows 0–7 are in the left column
        // at 12, 8–15 in the middle at 75.3 and 16–23 on the right at 138.7, one 63.3 step apart.
        // Tops go down in 36 steps from 3: row 7 is at 3 + 7·36 = 255, row 9 at 3 + 36 = 39. Row
        // 24 opens sheet 2 back at 12/3.
        QTest::newRow("first") << 0 << 0 << 0 << 12.0 << 3.0;
        QTest::newRow("last of left column") << 7 << 0 << 0 << 12.0 << 255.0;
        QTest::newRow("top of middle column") << 8 << 0 << 1 << 75.3 << 3.0;
        QTest::newRow("second of middle column") << 9 << 0 << 1 << 75.3 << 39.0;
        QTest::newRow("top of right column") << 16 << 0 << 2 << 138.7 << 3.0;
        QTest::newRow("last of sheet") << 23 << 0 << 2 << 138.7 << 255.0;
        QTest::newRow("25th on second sheet") << 24 << 1 << 0 << 12.0 << 3.0;
    }
    void labelPlaces()
    {
        QFETCH(int, row);
        QFETCH(int, page);
        QFETCH(int, column);
        QFETCH(double, left);
        QFETCH(double, top);
        // Thirty rows are needed so that row 24 exists on the second sheet.
        const Document doc = laidOut(labels(), {labelRows(30)});
        // -1 makes the page comparison fail if findBand never sets it.
        int onPage = -1;
        // The band is looked up by its dataset name and row index, whereas labelPages counts by
        // the band name.
        const PlacedBand *band =
            findBand(doc, QStringLiteral("frxDBDatasetEtiketten"), row, &onPage);
        QVERIFY(band);
        QCOMPARE(onPage, page);
        QCOMPARE(band->column, column);
        QVERIFY2(near(band->rect.left(), left, kMm),
                 qPrintable(QString::number(band->rect.left())));
        QVERIFY2(near(band->rect.top(), top, kMm), qPrintable(QString::number(band->rect.top())));
        QVERIFY(near(band->rect.width(), 63.3, kMm));

        // The label's lines sit 5 mm in, at their own heights.
        const PlacedText *name = findText(doc, QStringLiteral("Name%1").arg(row));
        // The town is looked up by a fixed string, not per row, so only its presence is checked,
        // not its place.
        const PlacedText *town = findText(doc, QStringLiteral("64711 Erbach"));
        QVERIFY(name && town);
        QVERIFY(near(name->rect.left(), left + 5, kMm));
        // Lines are offset within the label band: row 9 puts its name at 75.3 + 5 = 80.3 left and
        // 39 + 6 = 45 top, and its street at 39 + 15.5 = 54.5.
        QVERIFY(near(name->rect.top(), top + 6, kMm));
        QVERIFY(near(name->rect.width(), 54, kMm));
        const PlacedText *street = findText(doc, QStringLiteral("Weg %1").arg(row));
        QVERIFY(street && near(street->rect.top(), top + 15.5, kMm));
    }

    // Each value in members is the member count of one group; a group with 0 members prints no
    // "Stimme" band. The first printed group sits at 19. Each printed group then takes 7 for its
    // heading, 6 per member and a 4 gap, so {2, 0, 3} puts the next printed group at 19 + 7 + 2·6
    // + 4 = 42, and one member each steps by 17.
    void addressGroups_data()
    {
        QTest::addColumn<QList<int>>("members");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QList<double>>("tops");
        QTest::newRow("empty group between two")
            << QList<int>{2, 0, 3} << QStringList{"Stimme0", "Stimme2"} << QList<double>{19, 42};
        QTest::newRow("empty group first")
            << QList<int>{0, 1} << QStringList{"Stimme1"} << QList<double>{19};
        QTest::newRow("only empty groups") << QList<int>{0, 0} << QStringList{} << QList<double>{};
        QTest::newRow("no groups") << QList<int>{} << QStringList{} << QList<double>{};
        QTest::newRow("gap after each group")
            << QList<int>{1, 1, 1} << QStringList{"Stimme0", "Stimme1", "Stimme2"}
            << QList<double>{19, 19 + 7 + 6 + 4, 19 + 2 * (7 + 6 + 4)};
    }
    void addressGroups()
    {
        QFETCH(QList<int>, members);
        QFETCH(QStringList, groups);
        QFETCH(QList<double>, tops);
        const Document doc = laidOut(addressList(), addressRows(members));
        QCOMPARE(doc.pages.size(), 1);
        const PlacedPage &page = doc.pages.first();

        QStringList printed;
        QList<double> printedTops;
        // b.row of a "Stimme" band is the group's index, so a skipped group leaves a hole:
        // Stimme0, Stimme2.
        for (const PlacedBand &b : page.bands) {
            if (b.name == QLatin1String("Stimme")) {
                printed.append(QStringLiteral("Stimme%1").arg(b.row));
                printedTops.append(b.rect.top());
            }
        }
        QCOMPARE(printed, groups);
        // Sizes are compared first so that the index loop below cannot run past printedTops.
        QCOMPARE(printedTops.size(), tops.size());
        for (int i = 0; i < tops.size(); ++i)
            QVERIFY2(near(printedTops[i], tops[i], kMm),
                     qPrintable(QString::number(printedTops[i])));
        // One "Luecke" gap band is expected per printed group, including after the last one.
        QCOMPARE(countBands(doc, QStringLiteral("Luecke")), groups.size());
        // Nothing of a left-out group is printed, not even its name.
        for (int g = 0; g < members.size(); ++g) {
            if (members[g] == 0)
                QVERIFY(!findText(doc, QStringLiteral("Stimme%1").arg(g)));
        }
        // Title and date always, also without any group.
        const PlacedText *date = findText(doc, QStringLiteral("05. März 2024"));
        QVERIFY(date && findText(doc, QStringLiteral("Adressliste")));
        QVERIFY(near(date->rect.left(), 134, kMm) && near(date->rect.top(), 10, kMm));
    }

    void addressMembersUnderTheirGroup()
    {
        // Group bands carry their group index, while member bands carry a running row number
        // across all groups: with {2, 0, 3}, group 2's members are rows 2, 3 and 4.
        const Document doc = laidOut(addressList(), addressRows({2, 0, 3}));
        const PlacedPage &page = doc.pages.first();
        QStringList order;
        for (const PlacedBand &b : page.bands) {
            if (b.name == QLatin1String("Stimme"))
                order.append(QStringLiteral("G%1").arg(b.row));
            else if (b.name == QLatin1String("Mitglied"))
                order.append(QStringLiteral("m%1").arg(b.row));
        }
        // Member rows 0,1 belong to group 0, rows 2..4 to group 2.
        QCOMPARE(order, QStringList({"G0", "m0", "m1", "G2", "m2", "m3", "m4"}));
        const PlacedText *street = findText(doc, QStringLiteral("Hauptstraße 2"));
        QVERIFY(street);
        // 26 is the first member band under the group heading at 19 + 7. The expected top is one 6
        // row further plus 1 inside the band, which is the second member line, and 66 is the
        // column's offset from the 10 margin.
        QVERIFY(near(street->rect.left(), 10 + 66, kMm) &&
                near(street->rect.top(), 26 + 6 + 1, kMm));
        QVERIFY(findText(doc, QStringLiteral("64711 Erbach")));
    }

    void addressPageBreaks_data()
    {
        QTest::addColumn<QList<int>>("members");
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("page");
        QTest::addColumn<double>("top");
        const QString member = QStringLiteral("frxDBDatasetMitglied");
        const QString group = QStringLiteral("frxDBDatasetStimme");
        // With one group of 50, member n starts at 26 + 6n: member 42 at 278 ends at 284 and fits,
        // but member 43 would end at 290, so it opens page 2 at 10.
        QTest::newRow("last member that fits") << QList<int>{50} << member << 42 << 0 << 278.0;
        QTest::newRow("first member on the next page")
            << QList<int>{50} << member << 43 << 1 << 10.0;
        // Page 2 holds members 43–49, so 7 rows of 6 from 10, then the 4 gap, before group 1.
        QTest::newRow("group after a break follows the gap")
            << QList<int>{50, 1} << group << 1 << 1 << 10.0 + 7 * 6 + 4;
        // With 42 members, the last one ends at 26 + 41·6 + 6 = 278. The gap brings this to 282,
        // and the 7-high heading would end at 289, so the heading moves whole to page 2 instead of
        // being split from its members.
        QTest::newRow("group heading that no longer fits")
            << QList<int>{42, 1} << group << 1 << 1 << 10.0;
    }
    void addressPageBreaks()
    {
        QFETCH(QList<int>, members);
        QFETCH(QString, dataset);
        QFETCH(int, row);
        QFETCH(int, page);
        QFETCH(double, top);
        const Document doc = laidOut(addressList(), addressRows(members));
        int onPage = -1;
        const PlacedBand *band = findBand(doc, dataset, row, &onPage);
        QVERIFY(band);
        QCOMPARE(onPage, page);
        QVERIFY2(near(band->rect.top(), top, kMm), qPrintable(QString::number(band->rect.top())));
        // The title belongs to the first page only.
        for (int p = 1; p < doc.pages.size(); ++p) {
            for (const PlacedText &t : doc.pages[p].texts)
                QVERIFY(t.text != QLatin1String("Adressliste"));
        }
    }

    void birthdayHeader_data()
    {
        // A row of -1 means that no data band is looked for.
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("page");
        QTest::addColumn<double>("top");
        QTest::newRow("no rows: title only") << 0 << 1 << -1 << 0 << 0.0;
        // The header starts at 18 and is 9 high, so row 0 is at 27. Rows are 6 apart: row 42 is at
        // 27 + 42·6 = 279.
        QTest::newRow("first row below the header") << 1 << 1 << 0 << 0 << 27.0;
        QTest::newRow("last row of the first page") << 100 << 3 << 42 << 0 << 279.0;
        // Later pages have no header and start rows at 10: page 2 holds rows 43–88 (row 88 ends at
        // 10 + 46·6 = 286), so row 89 starts page 3.
        QTest::newRow("second page starts without header") << 100 << 3 << 43 << 1 << 10.0;
        QTest::newRow("third page") << 100 << 3 << 89 << 2 << 10.0;
    }
    void birthdayHeader()
    {
        QFETCH(int, rows);
        QFETCH(int, pages);
        QFETCH(int, row);
        QFETCH(int, page);
        QFETCH(double, top);
        const Document doc = laidOut(birthdayList(), {birthdayRows(rows)});
        QCOMPARE(doc.pages.size(), pages);

        // The header prints once, before the first row, and never without rows.
        QCOMPARE(countBands(doc, QStringLiteral("Kopf")), rows > 0 ? 1 : 0);
        if (rows > 0) {
            // At least one band, and exactly one, must come before the header on the first page;
            // an empty list would make at() fail.
            const PlacedBand &header = doc.pages.first().bands.at(1);
            QCOMPARE(header.name, QStringLiteral("Kopf"));
            // The title lying on the page does not push the bands down.
            QVERIFY(near(header.rect.top(), 18, kMm));
        }
        int titlePage = -1;
        const PlacedText *title = findText(doc, QStringLiteral("Geburtstagsliste"), &titlePage);
        QVERIFY(title);
        QCOMPARE(titlePage, 0);
        QVERIFY(near(title->rect.left(), 10, kMm) && near(title->rect.top(), 13, kMm));
        // The title's font is checked exactly, not within tolerance, because point sizes come
        // straight from the template.
        QCOMPARE(title->font.pointSize, 16.0);
        QVERIFY(title->font.bold);

        if (row >= 0) {
            int onPage = -1;
            const PlacedBand *band =
                findBand(doc, QStringLiteral("frxDBDatasetGeburtstag"), row, &onPage);
            QVERIFY(band);
            QCOMPARE(onPage, page);
            QVERIFY2(near(band->rect.top(), top, kMm),
                     qPrintable(QString::number(band->rect.top())));
        }
    }

    void birthdayValues()
    {
        // Only the presence of formatted field values is checked, not where they are placed.
        const Document doc = laidOut(birthdayList(), {birthdayRows(3)});
        QVERIFY(findText(doc, QStringLiteral("Name2 Vorname")));
        // The date pattern starts with a blank.
        QVERIFY(findText(doc, QStringLiteral(" 01. März 1950")));
        QVERIFY(findText(doc, QStringLiteral("74")));
    }

    void cardFrames_data()
    {
        // Three frames on the front page: "Kategorie", "Telefon" and "Vorstand". lineTop and
        // extraTop show how far what lies below the frames is pushed, and pages is 2 (front plus
        // "bemerkungen") unless "Vorstand" spills over.
        QTest::addColumn<int>("kategorien");
        QTest::addColumn<int>("telefone");
        QTest::addColumn<int>("vorstaende");
        QTest::addColumn<double>("lineTop");  // the line below the voice groups
        QTest::addColumn<double>("extraTop"); // "Zusatzinformationen"
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("page");
        QTest::addColumn<double>("top");
        const QString kat = QStringLiteral("frxDBDatasetKategorie");
        const QString tel = QStringLiteral("frxDBDatasetTelefon");
        const QString vor = QStringLiteral("frxDBDatasetVorstand");
        QTest::newRow("empty frames")
            << 0 << 0 << 0 << 47.0 << 123.0 << 2 << QString() << -1 << 0 << 0.0;
        // Rows in the "Kategorie" frame start at 26 and are 6 apart: row 1 at 32, row 4 at 50.
        QTest::newRow("fewer rows than fit")
            << 2 << 1 << 1 << 47.0 << 123.0 << 2 << kat << 1 << 0 << 32.0;
        // These counts exactly fill the frames, so nothing below them moves. Vorstand row 3 at 279
        // ends at 285, still on the front.
        QTest::newRow("frames exactly full")
            << 3 << 5 << 4 << 47.0 << 123.0 << 2 << vor << 3 << 0 << 279.0;
        // Two more voice groups than the 3 places push the line and "Zusatzinformationen" down by
        // 2·6 = 12: 47 to 59 and 123 to 135.
        QTest::newRow("more voice groups push the rest down")
            << 5 << 0 << 0 << 59.0 << 135.0 << 2 << kat << 4 << 0 << 50.0;
        QTest::newRow("more numbers push what is below")
            << 3 << 8 << 0 << 47.0 << 134.0 << 2 << tel << 7 << 0 << 124.0;
        // "Vorstand" rows do not move what is below but go on to an extra page. Row 4 is the first
        // there at 10, and row 9 is at 10 + 5·6 = 40.
        QTest::newRow("more board functions go on a further page")
            << 0 << 0 << 10 << 47.0 << 123.0 << 3 << vor << 9 << 1 << 40.0;
        QTest::newRow("first row over the page end")
            << 0 << 0 << 10 << 47.0 << 123.0 << 3 << vor << 4 << 1 << 10.0;
    }
    void cardFrames()
    {
        QFETCH(int, kategorien);
        QFETCH(int, telefone);
        QFETCH(int, vorstaende);
        QFETCH(double, lineTop);
        QFETCH(double, extraTop);
        QFETCH(int, pages);
        QFETCH(QString, dataset);
        QFETCH(int, row);
        QFETCH(int, page);
        QFETCH(double, top);
        const Document doc = laidOut(card(), cardRows(kategorien, telefone, vorstaende));
        QCOMPARE(doc.pages.size(), pages);
        const PlacedPage &front = doc.pages.first();
        QCOMPARE(front.name, QStringLiteral("Person"));
        // The front page is marked duplex; the remarks page comes last whatever the frames
        // overflow to.
        QVERIFY(front.duplex);
        QCOMPARE(doc.pages.last().name, QStringLiteral("bemerkungen"));

        QVERIFY(!front.lines.isEmpty());
        // The first line on the front page is the one below the voice groups.
        QVERIFY2(near(front.lines.first().from.y(), lineTop, kMm),
                 qPrintable(QString::number(front.lines.first().from.y())));
        const PlacedText *extra = findText(doc, QStringLiteral("Zusatzinformationen"));
        QVERIFY(extra && near(extra->rect.top(), extraTop, kMm));
        // Beside the frame: stays where it is.
        const PlacedText *heading = findText(doc, QStringLiteral("Kategorie"));
        QVERIFY(heading && near(heading->rect.top(), 25, kMm));

        // Every row of every frame is printed once.
        QCOMPARE(countBands(doc, QStringLiteral("kategorie")), kategorien);
        QCOMPARE(countBands(doc, QStringLiteral("telefon")), telefone);
        QCOMPARE(countBands(doc, QStringLiteral("vorstand")), vorstaende);
        if (row >= 0) {
            int onPage = -1;
            const PlacedBand *band = findBand(doc, dataset, row, &onPage);
            QVERIFY(band);
            QCOMPARE(onPage, page);
            QVERIFY2(near(band->rect.top(), top, kMm),
                     qPrintable(QString::number(band->rect.top())));
        }
        // Nothing runs over the printable area.
        for (const PlacedPage &p : doc.pages) {
            // 287 is the lowest allowed bottom, 10 above the 297 edge that pagesAndPaper in
            // tst_pdf checks as A4.
            for (const PlacedBand &b : p.bands)
                QVERIFY(b.rect.bottom() <= 287 + kMm);
        }
    }

    // A frame with a text for rows left out keeps its height: the rows that
    // fit, or all but the last place and the text there.
    void fixedFrame_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("mark");
        QTest::newRow("empty") << 0 << 0 << QString();
        QTest::newRow("fewer than fit") << 2 << 2 << QString();
        QTest::newRow("exactly full") << 3 << 3 << QString();
        QTest::newRow("one too many") << 4 << 2 << "+2";
        QTest::newRow("far too many") << 40 << 2 << "+38";
    }
    void fixedFrame()
    {
        QFETCH(int, rows);
        QFETCH(int, shown);
        QFETCH(QString, mark);
        Report report = card();
        // Editing the first frame of a card() copy leaves the fixture itself unchanged for other
        // tests.
        Frame &frame = report.pages.first().frames.first(); // 18 mm, rows of 6 mm
        // %1 is replaced by the number of rows left out: 4 rows with 3 places show 2 and "+2", and
        // 40 rows show 2 and "+38".
        frame.moreRows = QStringLiteral("+%1");
        const Document doc = laidOut(report, cardRows(rows, 0, 0));
        QCOMPARE(countBands(doc, QStringLiteral("kategorie")), shown);
        // What lies below the frame stays where it is.
        QVERIFY(near(doc.pages.first().lines.first().from.y(), 47, kMm));
        QCOMPARE(doc.pages.size(), 2);
        // An empty mark means that no text for left-out rows may appear.
        const PlacedText *more = mark.isEmpty() ? nullptr : findText(doc, mark);
        QCOMPARE(more != nullptr, !mark.isEmpty());
        if (more) {
            // The mark takes the third place: 10 + 16 + 2·6 = 38 from the top, one 6-high row, at
            // the frame's left of 10 + 33.
            QCOMPARE(more->rect, QRectF(10 + 33, 10 + 16 + 2 * 6, 154, 6));
            QCOMPARE(more->font.color, grey());
        }
    }

    void cardValues()
    {
        const Document doc = laidOut(card(), cardRows(1, 1, 0));
        QVERIFY(findText(doc, QStringLiteral("05.03.2024")));
        QVERIFY(findText(doc, QStringLiteral("17")));
        QVERIFY(findText(doc, QStringLiteral("Lindenweg 3a")));
        const PlacedText *label = findText(doc, QStringLiteral("Strasse Nr."));
        QVERIFY(label && label->font.color == QColor(128, 128, 128));
        const PlacedText *phone = findText(doc, QStringLiteral("nummer-0"));
        // The phone number sits at 10 + 2 + 28 from the left and at 89 from the top, inside the
        // "Telefon" frame.
        QVERIFY(phone && near(phone->rect.left(), 10 + 2 + 28, kMm) &&
                near(phone->rect.top(), 89, kMm));

        int page = -1;
        const PlacedText *remark = findText(doc, QStringLiteral("Singt seit 1990 im Chor."), &page);
        QVERIFY(remark);
        QCOMPARE(page, 1);
        QVERIFY(remark->wordWrap);
        // The remark fills the second page inside 10 margins: 210 − 20 wide and 297 − 20 high.
        QCOMPARE(remark->rect, QRectF(10, 10, 190, 277));
    }

    // A one-line text too long for its object is placed cut, ending in "…"
    // inside the object; other texts keep what they hold.
    void longTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wordWrap");
        QTest::addColumn<bool>("clip");
        QTest::addColumn<QStringList>("cutLines"); // what each placed line starts with
        const QString ort = QStringLiteral("64407 Fränkisch-Crumbach");
        QTest::newRow("fits") << "64711 Erbach" << false << true << QStringList();
        QTest::newRow("too long") << ort << false << true << QStringList{"64407 Fränk"};
        QTest::newRow("too long, wrapped") << ort << true << true << QStringList();
        QTest::newRow("too long, not clipped") << ort << false << false << QStringList();
        QTest::newRow("each line on its own")
            << "Erbach\n" + ort << false << true << QStringList{"Erbach", "64407 Fränk"};
        // An empty text must stay empty: nothing is cut and no "…" is added.
        QTest::newRow("empty") << "" << false << true << QStringList();
    }
    void longTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, wordWrap);
        QFETCH(bool, clip);
        QFETCH(QStringList, cutLines);
        Report r;
        Page page(QStringLiteral("Seite"));
        // A 30-wide object, so each placed line must fit in 30 − kTextGapX.
        TextObject &t = page.addText(0, 0, 30, Content::literal(text), {}, 10);
        t.wordWrap = wordWrap;
        t.clip = clip;
        r.pages.append(page);
        const Document doc = laidOut(r, {});
        QCOMPARE(doc.pages.first().texts.size(), 1);
        const PlacedText &out = doc.pages.first().texts.first();
        // Without expected cuts, the placed text must equal the input exactly.
        if (cutLines.isEmpty()) {
            QCOMPARE(out.text, text);
            return;
        }
        const QStringList in = text.split(u'\n');
        const QStringList lines = out.text.split(u'\n');
        // Cutting must neither drop nor merge lines: each line is shortened on its own.
        QCOMPARE(lines.size(), in.size());
        for (int i = 0; i < lines.size(); ++i) {
            // Where the cut falls depends on the font's widths, not what comes before it.
            QVERIFY2(lines[i].startsWith(cutLines[i]), qPrintable(lines[i]));
            QVERIFY2(textWidthMm(lines[i], out.font) <= 30 - kTextGapX, qPrintable(lines[i]));
            if (lines[i] != in[i]) {
                QVERIFY2(lines[i].endsWith(QStringLiteral("…")), qPrintable(lines[i]));
                // chopped(1) removes the "…", and what is left must be a prefix of the original
                // line, so nothing is rewritten before the cut.
                QVERIFY(in[i].startsWith(lines[i].chopped(1)));
            }
        }
        // Every row with expected cuts has its last line too long, so the whole text must end in
        // "…".
        QVERIFY(out.text.endsWith(QStringLiteral("…")));
    }

    void stoppedByProgress()
    {
        StopAfter stop(10);
        // layout() must return no document once advance() returns false, which StopAfter does on
        // its tenth call.
        QVERIFY(!layout(labels(), {labelRows(100)}, kToday, &stop));
    }
};

// The layout measures its texts in the report fonts.
QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
