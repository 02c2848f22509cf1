/*
 * Builds report templates shaped like the program's label sheet, address list, birthday list and
 * two-page member card. Each template has a function that makes datasets under the same names the
 * template binds to. A test builds a Report and its rows and passes both to laidOut, which lays
 * them out on the fixed kToday. It then searches the resulting Document with findBand, findText
 * and countBands, or hands it to writePdf to read the PDF back. Row keys often differ in case from
 * the templates' field names, so the rows only fill when field lookup ignores case.
 */
#pragma once

// Small templates shaped like the program's reports, and rows to fill them.

#include "kit/report/Format.h"
#include "kit/report/Layout.h"
#include "kit/report/Painter.h"

#include <QFile>
#include <QList>
#include <QStringList>

namespace fixtures {

using namespace kit::report;

// The "today" every laidOut document is laid out on, so date texts never depend on the clock; with
// kLongDate it prints "05. März 2024".
inline const QDate kToday(2024, 3, 5);

// Three columns of 63.3 x 36 mm labels, 8 per column.
inline Report labels()
{
    Report r;
    r.name = QStringLiteral("Etikette");
    Page page(QStringLiteral("Page1"));
    // QMarginsF takes left, top, right, bottom, so this gives 12 mm at the sides and 3 mm at top
    // and bottom.
    page.margins = QMarginsF(12, 3, 12, 3);
    // Column offsets within the page step by 63.3 and then 63.4 mm; three widths of 63.3 cover
    // 189.9 mm.
    page.columns = {0, 63.3, 126.7};
    page.columnWidth = 63.3;
    // Each label band is 36 mm high; its five lines start 4.75 mm apart, from 6 mm down to 25 mm.
    Band label(QStringLiteral("Etikett"), 36);
    // These field names are lower case while labelRows uses upper-case keys, so they fill only
    // because field lookup ignores case.
    label.addText(5, 6, 54, Content::field(QStringLiteral("name")));
    label.addText(5, 10.75, 54, Content::field(QStringLiteral("vname")));
    label.addText(5, 15.5, 54, Content::field(QStringLiteral("strasse")));
    label.addText(5, 20.25, 55, Content::field(QStringLiteral("zusatz")));
    label.addText(5, 25, 56, Content::field(QStringLiteral("ort")));
    // This name must equal the one labelRows gives its Dataset; a dataset name layout cannot find
    // makes it throw a ReportError naming it.
    page.addData(QStringLiteral("frxDBDatasetEtiketten"), label);
    r.pages.append(page);
    return r;
}

// Rows count from 0, so row 2 is "Name2", "Vorname2", "Weg 2". ZUSATZ is the same in every row,
// and ORT is a null value, which prints as empty text.
inline Dataset labelRows(int count)
{
    Dataset d{QStringLiteral("frxDBDatasetEtiketten"), {}};
    for (int i = 0; i < count; ++i) {
        d.rows.append(Row{{QStringLiteral("NAME"), QStringLiteral("Name%1").arg(i)},
                          {QStringLiteral("VNAME"), QStringLiteral("Vorname%1").arg(i)},
                          {QStringLiteral("STRASSE"), QStringLiteral("Weg %1").arg(i)},
                          {QStringLiteral("ZUSATZ"), QStringLiteral("64711 Erbach")},
                          {QStringLiteral("ORT"), QVariant()}});
    }
    return d;
}

// Voice groups as masters, members as details linked by art_stimme, a 4 mm
// gap after each group's members.
inline Report addressList()
{
    Report r;
    r.name = QStringLiteral("Adressliste");
    Page page(QStringLiteral("MitgliederListe"));
    Band title(QStringLiteral("Titel"), 9);
    title.addText(1, 1, 40, Content::literal(QStringLiteral("Adressliste")), {16, true}, 8);
    title.addText(124, 0, 66, Content::today(kLongDate));
    page.reportTitle = title;

    Band group(QStringLiteral("Stimme"), 7);
    // The group band prints its group name from art_stimme, the same field that links members to
    // the group below.
    group.addText(0, 1, 58, Content::field(QStringLiteral("art_stimme")), {10, true});
    group.addLine(0, 6, 190);
    Band member(QStringLiteral("Mitglied"), 6);
    // Upper-case field names here meet the lower-case row keys from addressRows.
    member.addText(0, 1, 35, Content::field(QStringLiteral("NAME")));
    member.addText(35, 1, 30, Content::field(QStringLiteral("VORNAME")));
    // Content::fields prints both values joined by one blank, e.g. "Hauptstraße 1".
    member.addText(66, 1, 44,
                   Content::fields(QStringLiteral("STR_NAME"), QStringLiteral("HAUS_NR")));
    member.addText(110, 1, 39, Content::fields(QStringLiteral("PLZ"), QStringLiteral("ORTNAME")));
    member.addText(149, 1, 33, Content::field(QStringLiteral("NUMMER")));
    member.addText(183, 1, 7, Content::field(QStringLiteral("FORMAT_EHRE")));

    // groups and members refer to bands held inside page, so page is appended to r only after the
    // detail and footer are set through them.
    DataBand &groups = page.addData(QStringLiteral("frxDBDatasetStimme"), group);
    // The two art_stimme arguments name the linking field in the master and in the detail dataset;
    // addressRows gives each member the art_stimme of its group.
    DataBand &members =
        groups.addDetail(QStringLiteral("frxDBDatasetMitglied"), member,
                         QStringLiteral("art_stimme"), QStringLiteral("art_stimme"));
    members.footer = Band(QStringLiteral("Luecke"), 4);
    r.pages.append(page);
    return r;
}

// counts[i] members in group "Stimme<i>"; members are named "M<i>_<n>".
inline Datasets addressRows(const QList<int> &counts)
{
    // For counts {2, 1} this makes groups Stimme0 (stimme_pk 1) and Stimme1 (stimme_pk 2), and
    // members M0_0, M0_1, M1_0 in group order.
    Dataset groups{QStringLiteral("frxDBDatasetStimme"), {}};
    Dataset members{QStringLiteral("frxDBDatasetMitglied"), {}};
    for (int g = 0; g < counts.size(); ++g) {
        const QString group = QStringLiteral("Stimme%1").arg(g);
        groups.rows.append(
            Row{{QStringLiteral("stimme_pk"), g + 1}, {QStringLiteral("art_stimme"), group}});
        // Within each group haus_nr counts from 1 and nummer from 0, so member n = 1 gets haus_nr
        // "2" and nummer "06062 1"; plz is the integer 64711.
        for (int n = 0; n < counts[g]; ++n) {
            members.rows.append(
                Row{{QStringLiteral("art_stimme"), group},
                    {QStringLiteral("stimme_pk"), g + 1},
                    {QStringLiteral("name"), QStringLiteral("M%1_%2").arg(g).arg(n)},
                    {QStringLiteral("vorname"), QStringLiteral("Vorname")},
                    {QStringLiteral("str_name"), QStringLiteral("Hauptstraße")},
                    {QStringLiteral("haus_nr"), QStringLiteral("%1").arg(n + 1)},
                    {QStringLiteral("plz"), 64711},
                    {QStringLiteral("ortname"), QStringLiteral("Erbach")},
                    {QStringLiteral("nummer"), QStringLiteral("06062 %1").arg(n)},
                    {QStringLiteral("format_ehre"), QStringLiteral("E")}});
        }
    }
    return {groups, members};
}

// A list with a title lying on the page and a data header printed once.
inline Report birthdayList()
{
    Report r;
    r.name = QStringLiteral("Geburtstag");
    Page page(QStringLiteral("Geburtstag"));
    // The title band is 8 mm high but holds no text; the heading below is placed on the page
    // itself.
    page.reportTitle = Band(QStringLiteral("Titel"), 8);
    page.addText(0, 3, 48, Content::literal(QStringLiteral("Geburtstagsliste")), {16, true}, 8);
    Band header(QStringLiteral("Kopf"), 9);
    header.addText(0, 0, 60, Content::literal(QStringLiteral("Name")), {12});
    header.addText(115, 1, 35, Content::literal(QStringLiteral("Geburtsdatum")), {12});
    header.addText(154, 1, 30, Content::literal(QStringLiteral("Alter")), {12});
    header.addLine(1, 7, 190);
    Band row(QStringLiteral("Geburtstag"), 6);
    row.addText(0, 0, 95, Content::fields(QStringLiteral("NAME"), QStringLiteral("VORNAME")));
    // The pattern's leading blank stays in the output: 1 January 1950 prints as " 01. Januar
    // 1950".
    row.addText(96, 0, 51,
                Content::field(QStringLiteral("GEBURTSDATUM"), QStringLiteral(" dd. mmmm yyyy")));
    row.addText(154, 0, 32, Content::field(QStringLiteral("ALT")));
    DataBand &data = page.addData(QStringLiteral("frxDBDatasetGeburtstag"), row);
    // The Kopf band, with the three column titles and a rule at 7 mm.
    data.header = header;
    r.pages.append(page);
    return r;
}

inline Dataset birthdayRows(int count)
{
    Dataset d{QStringLiteral("frxDBDatasetGeburtstag"), {}};
    for (int i = 0; i < count; ++i) {
        // Birth dates fall on the first of a month and cycle through the year. Row 0 is 1 January
        // 1950, row 11 is 1 December and row 12 is January again. ALT is 74 in every row.
        d.rows.append(Row{{QStringLiteral("NAME"), QStringLiteral("Name%1").arg(i)},
                          {QStringLiteral("VORNAME"), QStringLiteral("Vorname")},
                          {QStringLiteral("GEBURTSDATUM"), QDate(1950, 1 + i % 12, 1)},
                          {QStringLiteral("ALT"), 74}});
    }
    return d;
}

// Front of the card with objects and fixed frames, back with the remarks.
inline Report card()
{
    Report r;
    r.name = QStringLiteral("Person");
    Page front(QStringLiteral("Person"));
    front.duplex = true;
    const QString person = QStringLiteral("frxDBDatasetPerson");
    // Adds a text to front and binds it to frxDBDatasetPerson, whose single row in cardRows
    // supplies the values.
    auto personText = [&](double left, double top, double width, const Content &c) {
        front.addText(left, top, width, c).dataset = person;
    };
    front.addText(2, 2, 74, Content::literal(QStringLiteral("Mitgliederkarteikarte")), {20, true},
                  10);
    front.addText(156, 1, 33, Content::today(kShortDate));
    front.addText(78, 7, 6, Content::literal(QStringLiteral("Nr.")));
    personText(88, 7, 21, Content::field(QStringLiteral("person_pk")));
    front.addText(2, 15, 25, Content::literal(QStringLiteral("Kategorie")), {12, true});
    Band kategorie(QStringLiteral("kategorie"), 6);
    kategorie.addText(0, 0, 68, Content::field(QStringLiteral("art_stimme")));
    // A fixed frame at (33, 16), 154 mm wide and 18 mm high, filled from frxDBDatasetKategorie
    // with kategorie bands; 18 mm equals three of these 6 mm bands.
    front.addFrame(QRectF(33, 16, 154, 18), QStringLiteral("frxDBDatasetKategorie"), kategorie);
    front.addLine(2, 37, 185);
    front.addText(2, 38, 25, Content::literal(QStringLiteral("Adresse")), {12, true});
    front.addText(2, 51, 25, Content::literal(QStringLiteral("Name")), {10, false, grey()});
    personText(30, 51, 106, Content::field(QStringLiteral("name")));
    front.addText(2, 61, 25, Content::literal(QStringLiteral("Strasse Nr.")), {10, false, grey()});
    personText(30, 61, 106, Content::fields(QStringLiteral("str_name"), QStringLiteral("haus_nr")));
    Band telefon(QStringLiteral("telefon"), 5);
    telefon.addText(0, 0, 25, Content::field(QStringLiteral("art_nummer")), {10, false, grey()});
    telefon.addText(28, 0, 106, Content::field(QStringLiteral("nummer")));
    // The telefon frame is 29 mm high, room for five whole 5 mm bands with 4 mm over.
    front.addFrame(QRectF(2, 79, 185, 29), QStringLiteral("frxDBDatasetTelefon"), telefon);
    front.addLine(2, 110, 185);
    front.addText(2, 113, 48, Content::literal(QStringLiteral("Zusatzinformationen")), {12, true});
    front.addText(3, 244, 25, Content::literal(QStringLiteral("Vorstand")), {12, true});
    Band vorstand(QStringLiteral("vorstand"), 6);
    vorstand.addText(1, 1, 21, Content::field(QStringLiteral("VORSTAND_VON")));
    vorstand.addText(57, 1, 129, Content::field(QStringLiteral("FUNKTION")));
    // The vorstand frame is 26 mm high: four 6 mm bands with 2 mm over.
    front.addFrame(QRectF(2, 251, 186, 26), QStringLiteral("frxDBDatasetVorstand"), vorstand);
    r.pages.append(front);

    Page back(QStringLiteral("bemerkungen"));
    // The back page reads its one remark from frxDBDatasetBemerkung rather than from the person
    // dataset.
    back.addText(0, 0, 190, Content::field(QStringLiteral("bemerkung")), {}, 277).dataset =
        QStringLiteral("frxDBDatasetBemerkung");
    // texts.last() is the text added just above, so word wrap is set on the remark only.
    back.texts.last().wordWrap = true;
    r.pages.append(back);
    return r;
}

// Each row holds only the given field, valued "<field>-<i>": field "nummer" with count 2 gives
// "nummer-0" and "nummer-1".
inline Dataset numbered(const QString &name, const QString &field, int count)
{
    Dataset d{name, {}};
    for (int i = 0; i < count; ++i)
        d.rows.append(Row{{field, QStringLiteral("%1-%2").arg(field).arg(i)}});
    return d;
}

// The counts set the rows of the three framed datasets; the person and remark datasets always get
// one row each.
inline Datasets cardRows(int kategorien, int telefone, int vorstaende)
{
    Dataset telefon =
        numbered(QStringLiteral("frxDBDatasetTelefon"), QStringLiteral("nummer"), telefone);
    // Each phone row also gets art_nummer "Privat", printed in grey to the left of the number.
    for (Row &row : telefon.rows)
        row.set(QStringLiteral("art_nummer"), QStringLiteral("Privat"));
    Dataset vorstand =
        numbered(QStringLiteral("frxDBDatasetVorstand"), QStringLiteral("FUNKTION"), vorstaende);
    // VORSTAND_VON is the integer 1990 in every board row.
    for (Row &row : vorstand.rows)
        row.set(QStringLiteral("VORSTAND_VON"), 1990);
    return {
        Dataset{QStringLiteral("frxDBDatasetPerson"),
                {Row{{QStringLiteral("person_pk"), 17},
                     {QStringLiteral("name"), QStringLiteral("Meier")},
                     {QStringLiteral("str_name"), QStringLiteral("Lindenweg")},
                     {QStringLiteral("haus_nr"), QStringLiteral("3a")}}}},
        numbered(QStringLiteral("frxDBDatasetKategorie"), QStringLiteral("art_stimme"), kategorien),
        telefon,
        vorstand,
        Dataset{QStringLiteral("frxDBDatasetBemerkung"),
                {Row{{QStringLiteral("bemerkung"), QStringLiteral("Singt seit 1990 im Chor.")}}}},
    };
}

// --- looking things up in laid-out pages --------------------------------

// The report laid out on kToday; a layout that stops ends the test program.
inline Document laidOut(const Report &report, const Datasets &data)
{
    // layout returns an empty optional when it stops; qFatal then ends the whole test program, not
    // only the current test.
    std::optional<Document> doc = layout(report, data, kToday);
    if (!doc)
        qFatal("layout stopped");
    return *doc;
}

// The document rendered and written to path as a PDF file, for reading back;
// a failure ends the test program. Returns path.
inline QString writePdf(const Document &doc, const PdfInfo &info, const QString &path)
{
    // A render failure, a file that cannot be opened or a short write each end the program.
    const std::optional<QByteArray> pdf = renderPdf(doc, info);
    QFile f(path);
    if (!pdf || !f.open(QIODevice::WriteOnly) || f.write(*pdf) != pdf->size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Places in millimetres, equal to within the tolerance.
inline bool near(double a, double b, double tolerance)
{
    // The comparison is strict: near(10, 10.4, 0.5) is true, near(10, 10.5, 0.5) is false.
    return qAbs(a - b) < tolerance;
}

// Scans pages and then bands in order and returns the first band placed for that dataset row.
// *page gets the 0-based page index only on a match. The pointer points into doc and stays valid
// only while doc is unchanged.
inline const PlacedBand *findBand(const Document &doc, const QString &dataset, int row,
                                  int *page = nullptr)
{
    for (int p = 0; p < doc.pages.size(); ++p) {
        for (const PlacedBand &b : doc.pages[p].bands) {
            if (b.dataset == dataset && b.row == row) {
                if (page)
                    *page = p;
                return &b;
            }
        }
    }
    return nullptr;
}

// Matches the whole placed text exactly, so a text that only contains the string is not found; the
// first match in page order wins.
inline const PlacedText *findText(const Document &doc, const QString &text, int *page = nullptr)
{
    for (int p = 0; p < doc.pages.size(); ++p) {
        for (const PlacedText &t : doc.pages[p].texts) {
            if (t.text == text) {
                if (page)
                    *page = p;
                return &t;
            }
        }
    }
    return nullptr;
}

// Counts bands by band name over all pages, e.g. the Luecke footers printed by addressList.
inline int countBands(const Document &doc, const QString &name)
{
    int n = 0;
    for (const PlacedPage &p : doc.pages) {
        for (const PlacedBand &b : p.bands)
            n += b.name == name ? 1 : 0;
    }
    return n;
}

} // namespace fixtures
