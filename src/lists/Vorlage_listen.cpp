// The three list templates: address list, birthday list, year statistics.
#include "lists/Vorlagen.h"

#include "kit/report/Format.h"

using namespace kit::report;

namespace {

// 16-point bold, shared by the titles of all three lists.
const Font kTitle{16, true};

// Field names are Latin-1, while literals are read as UTF-8, so umlauts in captions survive.
Content field(const char *name)
{
    return Content::field(QString::fromLatin1(name));
}

Content text(const char *literal)
{
    return Content::literal(QString::fromUtf8(literal));
}

} // namespace

Report frp_mitglieder()
{
    Report r;
    Page page(QStringLiteral("MitgliederListe"));

    Band title(QStringLiteral("ReportTitle1"), 9);
    title.addText(1, 1, 40, text("Adressliste"), kTitle, 8);
    // It ends at 190 mm, the width that the group line below also spans.
    title.addText(124, 0, 66, Content::today(kLongDate));
    page.reportTitle = title;

    Band group(QStringLiteral("MasterData1"), 7);
    group.addText(0, 1, 58, field("art_stimme"), {10, true});
    // The line is drawn at 6 mm in a 7 mm band, under the group name.
    group.addLine(0, 6, 190);

    Band member(QStringLiteral("DetailData1"), 6);
    member.addText(0, 1, 35, field("NAME"));
    member.addText(35, 1, 30, field("VORNAME"));
    // Street and house number are printed as one text in a single 44 mm column.
    member.addText(66, 1, 44,
                   Content::fields(QStringLiteral("STR_NAME"), QStringLiteral("HAUS_NR")));
    member.addText(110, 1, 39, Content::fields(QStringLiteral("PLZ"), QStringLiteral("ORTNAME")));
    member.addText(149, 1, 33, field("NUMMER"));
    member.addText(183, 1, 7, field("FORMAT_EHRE"));

    DataBand &groups = page.addData(fdb_stimme, group);
    // By key: two voice groups of one name each list their own members.
    DataBand &members = groups.addDetail(fdb_mitglied, member, QStringLiteral("stimme_pk"),
                                         QStringLiteral("stimme_pk"));
    // A gap after each voice group's members.
    members.footer = Band(QStringLiteral("Footer1"), 4);
    r.pages.append(page);
    return r;
}

Report frp_geburtstag()
{
    Report r;
    Page page(QStringLiteral("Geburtstag"));
    page.reportTitle = Band(QStringLiteral("ReportTitle1"), 8);
    page.addText(0, 3, 48, text("Geburtstagsliste"), kTitle, 8);

    Band header(QStringLiteral("Header1"), 9);
    // This single caption stands over the 95 mm column that holds both name and first name.
    header.addText(0, 0, 60, text("Name"), {12});
    header.addText(115, 1, 35, text("Geburtsdatum"), {12});
    header.addText(154, 1, 30, text("Alter"), {12});
    header.addLine(1, 7, 190);

    Band row(QStringLiteral("MasterData1"), 6);
    row.addText(0, 0, 95, Content::fields(QStringLiteral("NAME"), QStringLiteral("VORNAME")));
    row.addText(96, 0, 51,
                Content::field(QStringLiteral("GEBURTSDATUM"), QStringLiteral(" dd. mmmm yyyy")));
    row.addText(154, 0, 32, field("ALT"));

    DataBand &data = page.addData(fdb_geburtstag, row);
    // The header is set on the reference returned by addData, so it belongs to this data band
    // rather than to the page.
    data.header = header;
    r.pages.append(page);
    return r;
}

Report frp_statistik()
{
    Report r;
    Page page(QStringLiteral("JahresStatistik"));
    // Unlike the other two lists, the title goes in a page header band instead of a report title.
    page.pageHeader = Band(QStringLiteral("PageHeader1"), 8);
    page.addText(-1, 4, 53, text("Mitgliederjahre"), kTitle, 8);

    Band header(QStringLiteral("Header1"), 13);
    header.addText(0, 2, 60, text("Name"));
    // The embedded line break sets the caption on two lines, which the 13 mm header band leaves
    // room for.
    header.addText(95, 2, 33, text("Mitgliedschaft in \nanderen Vereinen"), {}, 9);
    header.addText(131, 2, 25, text("Mitglied im\nVerein"), {}, 9);
    header.addText(162, 2, 21, text("Summe"));
    // The rule sits at 12 mm, in the last millimetre of the 13 mm header.
    header.addLine(0, 12, 190);

    Band row(QStringLiteral("MasterData1"), 6);
    row.addText(0, 0, 94, Content::fields(QStringLiteral("name"), QStringLiteral("vorname")));
    // kirchenchor holds the years in other choirs, under the caption "Mitgliedschaft in anderen
    // Vereinen".
    row.addText(95, 0, 35, field("kirchenchor"));
    row.addText(132, 0, 26, field("mitglied"));
    row.addText(162, 0, 21, field("summe"));

    DataBand &data = page.addData(fdb_statistik, row);
    data.header = header;
    r.pages.append(page);
    return r;
}
