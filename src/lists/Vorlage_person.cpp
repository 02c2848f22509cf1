/*
 * Builds the member's index card, printed on both sides of a single sheet. Front wraps the page's
 * calls: headings and grey labels get fixed fonts, and labels share one left edge. value() binds
 * each text to fdb_person, while frame() places a fixed-size list over another dataset that falls
 * back to kWeitereZeilen when rows overflow. frp_person lays out the front from top to bottom in
 * millimetres, with sections separated by lines: header, categories, address and phone list,
 * further details, former choirs, honours and board roles. The back page holds the remark.
 */
#include "lists/Vorlagen.h"

#include "kit/report/Format.h"

using namespace kit::report;

namespace {

const Font kHeading{12, true};
// Labels are grey and not bold, so they stand apart from the values next to them.
const Font kLabel{10, false, grey()};

class Front
{
public:
    explicit Front(Page &page) : m_page(page) {}

    void heading(double top, double left, double width, const char *caption)
    {
        m_page.addText(left, top, width, Content::literal(QString::fromUtf8(caption)), kHeading);
    }
    void label(double top, double width, const char *caption)
    {
        // Every label starts at 2 mm; the values beside it start at 30 or 32 mm, so a label width
        // must stay below that.
        m_page.addText(2, top, width, Content::literal(QString::fromUtf8(caption)), kLabel);
    }
    // A value of the member; the card's fields read its one row.
    void value(double top, double left, double width, const Content &content)
    {
        // addText returns the new object, so the dataset is set on that object alone; the captions
        // added elsewhere carry none.
        m_page.addText(left, top, width, content).dataset = fdb_person;
    }
    void line(double top, double left, double length) { m_page.addLine(left, top, length); }
    // A list of fixed height: the rows that fit, then a mark for the rest,
    // so nothing runs over the next section.
    void frame(const QRectF &rect, const QString &dataset, const Band &band)
    {
        Frame &f = m_page.addFrame(rect, dataset, band);
        // %1 in the text is the place for the number of rows that did not fit.
        f.moreRows = kWeitereZeilen;
    }

private:
    Page &m_page;
};

Content field(const char *name)
{
    return Content::field(QString::fromLatin1(name));
}

Content dash()
{
    return Content::literal(QStringLiteral("-"));
}

} // namespace

Report frp_person()
{
    Report r;
    // Preselected for the card when it is installed; else the current printer.
    r.printerName = QStringLiteral("Samsung CLP-550 Series PCL 6");

    Page page(QStringLiteral("Person"));
    // The front and the back page are printed on the two sides of one sheet.
    page.duplex = true;
    Front f(page);
    page.addText(2, 2, 74, Content::literal(QStringLiteral("Mitgliederkarteikarte")), {20, true},
                 10);
    page.addText(156, 1, 33, Content::today(kShortDate));
    page.addText(78, 7, 6, Content::literal(QStringLiteral("Nr.")));
    f.value(7, 88, 21, field("person_pk"));

    f.heading(15, 2, 25, "Kategorie");
    Band kategorie(QStringLiteral("kategorie"), 6);
    kategorie.addText(0, 0, 68, field("art_stimme"));
    // The 18 mm frame holds three 6 mm category rows.
    f.frame(QRectF(33, 16, 154, 18), fdb_kategorie, kategorie);
    // Each section ends with a line just above the next heading, here at 37 mm before the heading
    // at 38 mm.
    f.line(37, 2, 185);

    f.heading(38, 2, 25, "Adresse");
    f.label(46, 25, "Anrede");
    f.value(46, 30, 42, field("anrede_name"));
    f.label(51, 25, "Name");
    f.value(51, 30, 106, field("name"));
    f.label(56, 25, "Vorname");
    f.value(56, 30, 106, field("vorname"));
    f.label(61, 25, "Strasse Nr.");
    f.value(61, 30, 106, Content::fields(QStringLiteral("str_name"), QStringLiteral("haus_nr")));
    f.label(66, 25, "Zusatz");
    f.value(66, 30, 106, field("adr_zusatz"));
    f.label(72, 25, "Plz Ort");
    f.value(72, 30, 106, Content::fields(QStringLiteral("plz"), QStringLiteral("ortname")));
    Band telefon(QStringLiteral("telefon"), 5);
    telefon.addText(0, 0, 25, field("art_nummer"), kLabel);
    telefon.addText(28, 0, 106, field("nummer"));
    // The 29 mm frame holds five 5 mm phone rows, between the address and the line at 110 mm.
    f.frame(QRectF(2, 79, 185, 29), fdb_telefon, telefon);
    f.line(110, 2, 185);

    // Wider than the 37 mm of old: the heading has the line to itself and
    // needs 42 mm in 12 pt bold.
    f.heading(113, 2, 48, "Zusatzinformationen");
    f.label(120, 27, "Geburtsdatum");
    f.value(119, 32, 35, field("geburtsdatum"));
    f.label(126, 27, "Eintritsjahr");
    f.value(124, 32, 21, field("eintritsjahr"));
    f.label(132, 28, "Geworben durch");
    f.value(131, 32, 106, field("geworben"));
    f.label(138, 25, "Ehrenmitglied");
    f.value(137, 32, 44, field("format_ehre"));
    f.line(150, 3, 184);

    f.heading(152, 2, 38, "bisherige Vereine");
    Band chor(QStringLiteral("Page1"), 6);
    chor.addText(1, 1, 28, field("CHOR_VON"));
    // The dash stands between the from and to values of a former choir.
    chor.addText(30, 1, 3, dash());
    chor.addText(34, 1, 32, field("CHOR_BIS"));
    chor.addText(68, 1, 117, field("CHOR_NAME"));
    // Five 6 mm rows fit in the 33 mm frame.
    f.frame(QRectF(2, 159, 185, 33), fdb_verein, chor);
    f.line(195, 1, 187);

    f.heading(197, 3, 28, "Ehrungen");
    Band ehre(QStringLiteral("Page2"), 6);
    ehre.addText(0, 1, 21, field("JAHR"));
    ehre.addText(23, 1, 106, field("WARUM"));
    ehre.addText(131, 1, 58, field("WAS"));
    // Five 6 mm rows fit in the 34 mm frame.
    f.frame(QRectF(2, 205, 185, 34), fdb_ehre, ehre);
    f.line(242, 1, 186);

    f.heading(244, 3, 25, "Vorstand");
    Band vorstand(QStringLiteral("Page3"), 6);
    vorstand.addText(1, 1, 21, field("VORSTAND_VON"));
    vorstand.addText(26, 1, 2, dash());
    vorstand.addText(32, 1, 21, field("VORSTAND_BIS"));
    vorstand.addText(57, 1, 129, field("FUNKTION"));
    // Four 6 mm rows fit; the frame ends at 277 mm, the same height that the remark takes on the
    // back.
    f.frame(QRectF(2, 251, 186, 26), fdb_vorstand, vorstand);
    r.pages.append(page);

    // The back: the remark over the whole printable area.
    Page back(QStringLiteral("bemerkungen"));
    TextObject &remark = back.addText(0, 0, 190, field("bemerkung"), {}, 277);
    // The back reads its own dataset, so the object is bound to fdb_bemerkung rather than to
    // fdb_person.
    remark.dataset = fdb_bemerkung;
    // Wrapping keeps a long remark within the 190 mm width.
    remark.wordWrap = true;
    r.pages.append(back);
    return r;
}
