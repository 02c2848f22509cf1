// Values longer than their column in the program's report templates: each
// ends in "…" inside its own column, so nothing runs into the next column or
// off the page; on the layout and in the written PDF.

#include "../kit/report/Poppler.h"
#include "../kit/report/ReportFixtures.h"

#include "kit/report/Painter.h"
#include "kit/report/TextFit.h"
#include "lists/Vorlagen.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kit::report;
using fixtures::kToday;
using fixtures::laidOut;

namespace {

// Long values built to overflow their columns; kLang is doubled for fields meant to be far too
// long.
const QString kOrt = QStringLiteral("Fränkisch-Crumbach");
const QString kEhre = QStringLiteral("Ehrennadel in Silber des Sängerbundes");
const QString kLang = QStringLiteral("Hochwohlgeborene Freifrau von Sängerhausen-Liederbach");

// One voice group and one member for the address list; tests vary name and town to make one field
// long or short.
Datasets adressen(const QString &name, const QString &ort)
{
    const QString stimme = QStringLiteral("Sopran");
    return {
        Dataset{fdb_stimme,
                {Row{{QStringLiteral("stimme_pk"), 1}, {QStringLiteral("art_stimme"), stimme}}}},
        Dataset{fdb_mitglied,
                {Row{{QStringLiteral("stimme_pk"), 1},
                     {QStringLiteral("art_stimme"), stimme},
                     {QStringLiteral("NAME"), name},
                     {QStringLiteral("VORNAME"), QStringLiteral("Anna")},
                     {QStringLiteral("STR_NAME"), QStringLiteral("Hauptstraße")},
                     {QStringLiteral("HAUS_NR"), QStringLiteral("12")},
                     {QStringLiteral("PLZ"), 64407},
                     {QStringLiteral("ORTNAME"), ort},
                     {QStringLiteral("NUMMER"), QStringLiteral("06164 12345")},
                     {QStringLiteral("FORMAT_EHRE"), QStringLiteral("E")}}}}};
}

// Card data where most fields overflow; ehre is varied to compare a cut honour with a whole one.
Datasets karte(const QString &ehre)
{
    Row person{{QStringLiteral("person_pk"), 17},
               {QStringLiteral("anrede_name"), QStringLiteral("Frau")},
               {QStringLiteral("name"), kLang + kLang},
               {QStringLiteral("vorname"), QStringLiteral("Anna")},
               {QStringLiteral("str_name"), QStringLiteral("Lindenweg")},
               {QStringLiteral("haus_nr"), QStringLiteral("3a")},
               {QStringLiteral("adr_zusatz"), QString()},
               {QStringLiteral("plz"), 64407},
               {QStringLiteral("ortname"), kOrt},
               {QStringLiteral("geburtsdatum"), QDate(1950, 3, 1)},
               {QStringLiteral("eintritsjahr"), 1990},
               {QStringLiteral("geworben"), QStringLiteral("Otto")},
               {QStringLiteral("format_ehre"), QStringLiteral("Ja")}};
    return {Dataset{fdb_person, {person}},
            Dataset{fdb_kategorie, {Row{{QStringLiteral("art_stimme"), kLang}}}},
            Dataset{fdb_telefon,
                    {Row{{QStringLiteral("art_nummer"), QStringLiteral("Geschäftlich mobil")},
                         {QStringLiteral("nummer"), QStringLiteral("06164 12345")}}}},
            Dataset{fdb_verein,
                    {Row{{QStringLiteral("CHOR_VON"), 1970},
                         {QStringLiteral("CHOR_BIS"), 1980},
                         {QStringLiteral("CHOR_NAME"), kLang + kLang}}}},
            Dataset{fdb_ehre,
                    {Row{{QStringLiteral("JAHR"), 2001},
                         {QStringLiteral("WARUM"), QStringLiteral("25 Jahre aktiv")},
                         {QStringLiteral("WAS"), ehre}}}},
            Dataset{fdb_vorstand,
                    {Row{{QStringLiteral("VORSTAND_VON"), 1990},
                         {QStringLiteral("VORSTAND_BIS"), 1995},
                         {QStringLiteral("FUNKTION"), kLang + kLang}}}},
            Dataset{fdb_bemerkung, {Row{{QStringLiteral("bemerkung"), QStringLiteral("-")}}}}};
}

Datasets etiketten()
{
    return {Dataset{fdb_etiketten,
                    {Row{{QStringLiteral("name"), kLang},
                         {QStringLiteral("vname"), kLang},
                         {QStringLiteral("strasse"), kLang},
                         {QStringLiteral("zusatz"), QStringLiteral("64407 ") + kOrt + kOrt},
                         {QStringLiteral("ort"), QStringLiteral("64407 ") + kOrt + kOrt}}}}};
}

Datasets geburtstage()
{
    return {Dataset{fdb_geburtstag,
                    {Row{{QStringLiteral("NAME"), kLang},
                         {QStringLiteral("VORNAME"), kLang},
                         {QStringLiteral("GEBURTSDATUM"), QDate(1950, 9, 30)},
                         {QStringLiteral("ALT"), 74}}}}};
}

Datasets statistik()
{
    return {Dataset{fdb_statistik,
                    {Row{{QStringLiteral("name"), kLang},
                         {QStringLiteral("vorname"), kLang},
                         {QStringLiteral("kirchenchor"), 3},
                         {QStringLiteral("mitglied"), 20},
                         {QStringLiteral("summe"), 23}}}}};
}

// Maps the row index to a template laid out with its data; the default branch serves index 4 and
// any other value.
Document dokument(int which)
{
    switch (which) {
    case 0:
        return laidOut(frp_mitglieder(), adressen(kLang, kOrt));
    case 1:
        return laidOut(frp_person(), karte(kEhre));
    case 2:
        return laidOut(frp_etiketten(), etiketten());
    case 3:
        return laidOut(frp_geburtstag(), geburtstage());
    default:
        return laidOut(frp_statistik(), statistik());
    }
}

// Returns the first placed text, in page order, that starts with start, or nullptr; callers verify
// the result before dereferencing it.
const PlacedText *beginning(const Document &doc, const QString &start)
{
    for (const PlacedPage &page : doc.pages) {
        for (const PlacedText &t : page.texts) {
            if (t.text.startsWith(start))
                return &t;
        }
    }
    return nullptr;
}

} // namespace

class TestLangeWerte : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes the PDF into the temporary directory and returns the path poppler reads.
    QString pdfOf(const Document &doc, const QString &file)
    {
        return fixtures::writePdf(doc, {doc.name, {}, {}}, m_dir.filePath(file));
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Every one-line text of every template stays inside its object, a cut
    // one ends in "…", and nothing reaches beyond the paper.
    void allesInSeinerSpalte_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("address list") << 0;
        QTest::newRow("index card") << 1;
        QTest::newRow("labels") << 2;
        QTest::newRow("birthday list") << 3;
        QTest::newRow("year statistics") << 4;
    }
    void allesInSeinerSpalte()
    {
        QFETCH(int, which);
        const Document doc = dokument(which);
        int cut = 0;
        for (const PlacedPage &page : doc.pages) {
            for (const PlacedText &t : page.texts) {
                // Every text, wrapped or not, must end on the paper; 1e-6 absorbs floating
                // rounding.
                QVERIFY2(t.rect.right() <= page.paper.width() + 1e-6, qPrintable(t.text));
                // Wrapped texts may take several lines and empty ones have no width, so only
                // single-line texts are measured.
                if (t.wordWrap || t.text.isEmpty())
                    continue;
                for (const QString &line : t.text.split(u'\n')) {
                    // Starting at its gap to the left edge, it ends inside its object.
                    const double room = t.rect.width() - kTextGapX;
                    QVERIFY2(textWidthMm(line, t.font) <= room,
                             qPrintable(QStringLiteral("%1: %2 mm in %3 mm")
                                            .arg(line)
                                            .arg(textWidthMm(line, t.font))
                                            .arg(room)));
                }
                if (t.text.endsWith(QStringLiteral("…")))
                    ++cut;
            }
        }
        // Each template here has long values to cut.
        QVERIFY(cut > 0);
    }

    // The templates' own words (titles, headings, labels) are never cut.
    void eigeneTexteGanz_data()
    {
        // The labels (index 2) have no row; the chooser below would map 2 to frp_statistik.
        QTest::addColumn<int>("which");
        QTest::newRow("address list") << 0;
        QTest::newRow("index card") << 1;
        QTest::newRow("birthday list") << 3;
        QTest::newRow("year statistics") << 4;
    }
    void eigeneTexteGanz()
    {
        QFETCH(int, which);
        const Report report = which == 0   ? frp_mitglieder()
                              : which == 1 ? frp_person()
                              : which == 3 ? frp_geburtstag()
                                           : frp_statistik();
        QStringList cut;
        const auto check = [&](const QList<TextObject> &texts) {
            for (const TextObject &t : texts) {
                // Only fixed words are checked: texts with fields or wrapping are skipped, and so
                // are non-literal parts.
                if (t.content.hasFields() || t.wordWrap)
                    continue;
                for (const ContentPart &part : t.content.parts) {
                    if (part.kind != ContentPart::Literal)
                        continue;
                    for (const QString &line : part.text.split(u'\n')) {
                        if (textWidthMm(line, t.font) > t.rect.width() - kTextGapX)
                            cut << QStringLiteral("%1 (%2 mm in %3 mm)")
                                       .arg(line)
                                       .arg(textWidthMm(line, t.font))
                                       .arg(t.rect.width() - kTextGapX);
                    }
                }
            }
        };
        for (const Page &page : report.pages) {
            check(page.texts);
            // Report title and page header are optional and are checked only when present.
            for (const std::optional<Band> &band : {page.reportTitle, page.pageHeader}) {
                if (band)
                    check(band->texts);
            }
            for (const DataBand &data : page.data) {
                check(data.band.texts);
                if (data.header)
                    check(data.header->texts);
            }
            for (const Frame &frame : page.frames)
                check(frame.band.texts);
        }
        // Every overflowing label is gathered first, so one failure lists them all.
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    }

    void ortEndetInSeinerSpalte()
    {
        // A short name, so the town is the only long value in the row.
        const Document doc = laidOut(frp_mitglieder(), adressen(QStringLiteral("Meier"), kOrt));
        // The postal code and town are printed as one text, so the search uses the code plus the
        // town's start.
        const PlacedText *ort = beginning(doc, QStringLiteral("64407 Fränkisch-"));
        QVERIFY(ort);
        // Too long for the 39 mm of its column at this font: cut, not wrapped.
        QVERIFY(textWidthMm(QStringLiteral("64407 ") + kOrt, ort->font) >
                ort->rect.width() - kTextGapX);
        QVERIFY2(ort->text.endsWith(QStringLiteral("…")), qPrintable(ort->text));
        QVERIFY(!ort->wordWrap);
        // Short values stay as they are.
        QVERIFY(beginning(doc, QStringLiteral("Meier")));
        QCOMPARE(beginning(doc, QStringLiteral("Meier"))->text, QStringLiteral("Meier"));
        // A value that fits is printed whole.
        QCOMPARE(beginning(doc, QStringLiteral("06164"))->text, QStringLiteral("06164 12345"));

        // On paper the town ends before the phone number's column begins.
        const QString path = pdfOf(doc, QStringLiteral("adressen.pdf"));
        // One x position in mm for both checks: the town's right edge must not pass it, and the
        // number's left edge must not start before it.
        const double phoneColumn = 10 + 149;
        bool town = false;
        bool phone = false;
        for (const poppler::Word &w : poppler::words(path)) {
            if (w.text.startsWith(QStringLiteral("Fränkisch"))) {
                town = true;
                QVERIFY2(w.text.endsWith(QStringLiteral("…")), qPrintable(w.text));
                // The "…" is part of the extracted word, so its right edge is the cut text's real
                // end.
                QVERIFY2(w.rightMm <= phoneColumn, qPrintable(QString::number(w.rightMm)));
            }
            if (w.text == QLatin1String("06164")) {
                phone = true;
                QVERIFY(w.xMm >= phoneColumn);
            }
        }
        QVERIFY(town);
        QVERIFY(phone);
        // The number survives whole in the PDF text.
        QVERIFY(poppler::layoutText(path).contains(QStringLiteral("06164 12345")));
    }

    void ehrungEndetAufDerSeite()
    {
        const Document doc = laidOut(frp_person(), karte(kEhre));
        const PlacedText *ehre = beginning(doc, QStringLiteral("Ehrennadel"));
        QVERIFY(ehre);
        QVERIFY2(ehre->text.endsWith(QStringLiteral("…")), qPrintable(ehre->text));
        const QString path = pdfOf(doc, QStringLiteral("karte.pdf"));
        bool seen = false;
        for (const poppler::Word &w : poppler::words(path)) {
            // Only the first page is checked against the edge.
            if (w.page != 0)
                continue;
            // Nothing of the card reaches beyond its object into the paper's edge.
            QVERIFY2(w.rightMm <= 201 + 0.1, qPrintable(w.text));
            seen = seen || w.text == QLatin1String("Ehrennadel");
        }
        // Confirms the cut honour really appeared on the first page.
        QVERIFY(seen);
    }

    void kurzeEhrungBleibtGanz()
    {
        // A honour short enough for its column is not cut.
        const Document doc = laidOut(frp_person(), karte(QStringLiteral("Goldene Ehrennadel")));
        QVERIFY(beginning(doc, QStringLiteral("Goldene Ehrennadel")));
        QCOMPARE(beginning(doc, QStringLiteral("Goldene"))->text,
                 QStringLiteral("Goldene Ehrennadel"));
    }
};

QTEST_MAIN(TestLangeWerte)
#include "tst_lange_werte.moc"
