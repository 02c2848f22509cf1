/*
 * Builds the label report: a single page of three 63.3 mm columns, each stacked with 36 mm data
 * bands that print five address lines from fdb_etiketten.
 */
#include "lists/Vorlagen.h"

using namespace kit::report;

// 24 labels of 63.3 x 36 mm on an A4 sheet, filled column by column.
Report frp_etiketten()
{
    Report r;
    Page page(QStringLiteral("Page1"));
    // Eight bands of 36 mm take 288 mm, which fits between the 3 mm top and bottom margins.
    page.margins = QMarginsF(12, 3, 12, 3);
    page.columns = {0, 63.3, 126.7};
    page.columnWidth = 63.3;

    Band label(QStringLiteral("MasterData1"), 36);
    // The five lines step down by 4.75 mm, from 6 to 25 mm within the band.
    label.addText(5, 6, 54, Content::field(QStringLiteral("name")));
    label.addText(5, 10.75, 54, Content::field(QStringLiteral("vname")));
    label.addText(5, 15.5, 54, Content::field(QStringLiteral("strasse")));
    label.addText(5, 20.25, 55, Content::field(QStringLiteral("zusatz")));
    label.addText(5, 25, 56, Content::field(QStringLiteral("ort")));
    page.addData(fdb_etiketten, label);
    r.pages.append(page);
    return r;
}
