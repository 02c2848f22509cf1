#pragma once

#include "kit/report/Layout.h"

#include <QByteArray>
#include <QFont>
#include <QPageRanges>
#include <QPageSize>

#include <optional>

class QPainter;

namespace kit::report {

class Progress;

// Texts keep this gap to the left and top edge of their rect, as the report
// designer's text objects do (two and one pixels of its 96-dpi screen).
inline constexpr double kTextGapX = 2 * 25.4 / 96;
inline constexpr double kTextGapY = 1 * 25.4 / 96;

// "Arial", or "Liberation Sans" (same metrics) where Arial is not installed.
QString fontFamily();
QFont qtFont(const Font &font);
QPageSize pageSize(const QSizeF &paperMm);

// Draws one laid-out page at its millimetre places. The painter's device must
// count from the paper's top-left corner: a QPdfWriter without margins or a
// QPrinter set to full page. Texts are drawn as plain text, never as markup. A
// clipped, wrapped text taller than its rect shows the whole lines that fit,
// the last of them as "…"; nothing of the rest is drawn.
void paintPage(QPainter &painter, const PlacedPage &page);

struct PdfInfo
{
    QString title;
    QString author;
    QString creator;
};

// The pages in ranges (every page when ranges is empty) as a PDF with its
// fonts embedded and the document information set. Nothing when progress
// stopped it. Throws ReportError when no page is in the ranges.
std::optional<QByteArray> renderPdf(const Document &document, const PdfInfo &info,
                                    const QPageRanges &ranges = {}, Progress *progress = nullptr);

} // namespace kit::report
