/*
 * Paints laid-out pages with a QPainter and renders a whole document to PDF. paintPage converts
 * each placed page's millimetres to device pixels and draws its lines, then its texts. It measures
 * every text with fonts cached per device to decide whether to clip it or cut it line by line.
 * renderPdf keeps the pages a 1-based range selects and paints them onto a QPdfWriter, switching
 * the page layout when the paper changes. It reports progress after every page, then appends an
 * information dictionary to the finished bytes.
 */
#include "kit/report/Painter.h"

#include "kit/report/Progress.h"

#include <QBuffer>
#include <QDateTime>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextLayout>

#include <vector>

namespace kit::report {

namespace {

// One font as the template describes it, with the QFont and the metrics built from it for one
// device.
struct CachedFont
{
    Font font;
    QFont qfont;
    QFontMetricsF metrics;
};

class FontCache
{
public:
    explicit FontCache(QPaintDevice *device) : m_device(device) {}

    // Linear search by Font equality. A font not seen before is converted once, and its metrics
    // are bound to the device, so measuring matches what that device paints.
    const CachedFont &get(const Font &font)
    {
        for (const CachedFont &c : m_fonts) {
            if (c.font == font)
                return c;
        }
        const QFont q = qtFont(font);
        m_fonts.push_back({font, q, QFontMetricsF(q, m_device)});
        return m_fonts.back();
    }

private:
    QPaintDevice *m_device;
    std::vector<CachedFont> m_fonts;
};

// A PDF text string that holds any character: UTF-16BE behind a byte-order mark.
QByteArray pdfText(const QString &text)
{
    // Each character becomes four hex digits: adding 0x10000 forces five digits and right(4) keeps
    // the low four, so 'A' (0x41) gives "10041", then "0041".
    QByteArray out = "<FEFF";
    for (QChar c : text)
        out += QByteArray::number(c.unicode() + 0x10000, 16).right(4).toUpper();
    return out + '>';
}

QByteArray match(const QByteArray &text, const char *pattern)
{
    // Returns the first capture group, or an empty array when the pattern does not match.
    const QRegularExpression re(QString::fromLatin1(pattern));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(text));
    return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
}

// Qt 6.4 writes no author into the document information, so a new
// information dictionary is appended as an incremental update, which every
// PDF reader takes in place of the old one.
QByteArray withInfo(QByteArray pdf, const PdfInfo &info)
{
    // The last trailer is read, since a PDF may carry several after earlier updates.
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    if (trailerAt < 0)
        throw ReportError(QStringLiteral("PDF ohne Trailer"));
    const QByteArray trailer = pdf.mid(trailerAt);
    const QByteArray size = match(trailer, R"(/Size\s+(\d+))");
    const QByteArray root = match(trailer, R"(/Root\s+(\d+\s+\d+\s+R))");
    const QByteArray prev = match(trailer, R"(startxref\s+(\d+))");
    if (size.isEmpty() || root.isEmpty() || prev.isEmpty())
        throw ReportError(QStringLiteral("PDF-Trailer nicht lesbar"));

    // The new object takes the old /Size as its number, the first number not yet used. With /Size
    // 12 it becomes object 12, and the new trailer says /Size 13.
    const QByteArray object = size;
    if (!pdf.endsWith('\n'))
        pdf += '\n';
    // The new cross-reference section needs the object's exact byte offset, so it is taken before
    // anything is appended.
    const qsizetype objectAt = pdf.size();
    const QByteArray created =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    pdf += object + " 0 obj\n<<\n";
    pdf += "/Title " + pdfText(info.title) + "\n";
    pdf += "/Author " + pdfText(info.author) + "\n";
    pdf += "/Creator " + pdfText(info.creator) + "\n";
    pdf += "/Producer " + pdfText(QStringLiteral("Qt " QT_VERSION_STR)) + "\n";
    pdf += "/CreationDate (D:" + created + "Z)\n";
    pdf += ">>\nendobj\n";
    const qsizetype xrefAt = pdf.size();
    pdf += "xref\n" + object + " 1\n";
    // A cross-reference entry is a ten-digit offset, a five-digit generation and n for in use; an
    // offset of 4711 becomes 0000004711.
    pdf += QByteArray::number(objectAt).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<<\n/Size " + QByteArray::number(object.toLongLong() + 1) + "\n";
    // /Prev links to the old cross-reference section so readers still find every earlier object;
    // /Root is carried over unchanged.
    pdf += "/Root " + root + "\n/Info " + object + " 0 R\n/Prev " + prev + "\n>>\n";
    pdf += "startxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return pdf;
}

QPageLayout fullPageLayout(const QSizeF &paper)
{
    // No margins, because placed coordinates already count from the paper's top-left corner. Wider
    // than high means landscape, so 297 × 210 gives the portrait A4 size turned.
    return QPageLayout(pageSize(paper),
                       paper.width() > paper.height() ? QPageLayout::Landscape
                                                      : QPageLayout::Portrait,
                       QMarginsF());
}

// A wrapped text taller than its rect: the whole lines that fit, the last
// of them replaced by an ellipsis, so nothing is drawn (or hidden in the
// file) beyond the rect. False when the text fits and is drawn as usual.
bool drawCutLines(QPainter &painter, const QFont &font, const QRectF &inner, const QRectF &outer,
                  const QString &text)
{
    // Line feeds become line separators so that QTextLayout breaks the line there.
    QString flowing = text;
    flowing.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(flowing, font, painter.device());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    int fit = 0;
    bool cut = false;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(inner.width());
        line.setPosition(QPointF(0, y));
        y += line.height();
        if (inner.top() + y <= outer.bottom())
            ++fit;
        else
            cut = true;
        if (cut)
            break;
    }
    layout.endLayout();
    if (!cut)
        return false;
    // All fitting lines but the last are drawn, and the last place gets the ellipsis. With fit 0
    // nothing is drawn, yet the text still counts as handled.
    for (int i = 0; i + 1 < fit; ++i)
        layout.lineAt(i).draw(&painter, inner.topLeft());
    if (fit > 0) {
        painter.drawText(QRectF(inner.left(), inner.top() + layout.lineAt(fit - 1).y(),
                                inner.width(), layout.lineAt(fit - 1).height()),
                         Qt::AlignLeft | Qt::AlignTop, QStringLiteral("…"));
    }
    return true;
}

} // namespace

QString fontFamily()
{
    // Chosen once per process, then reused. With neither family installed, the name Arial is still
    // requested.
    static const QString family = [] {
        if (QFontDatabase::hasFamily(QStringLiteral("Arial")))
            return QStringLiteral("Arial");
        if (QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")))
            return QStringLiteral("Liberation Sans");
        return QStringLiteral("Arial");
    }();
    return family;
}

QFont qtFont(const Font &font)
{
    QFont q(fontFamily());
    q.setPointSizeF(font.pointSize);
    q.setBold(font.bold);
    // The same glyph widths on screen, paper and PDF.
    q.setHintingPreference(QFont::PreferNoHinting);
    return q;
}

QPageSize pageSize(const QSizeF &paperMm)
{
    // The size is normalised to portrait, as the page layout sets the orientation. FuzzyMatch lets
    // a size close to a standard one take that standard size.
    const QSizeF portrait(qMin(paperMm.width(), paperMm.height()),
                          qMax(paperMm.width(), paperMm.height()));
    return QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

void paintPage(QPainter &painter, const PlacedPage &page)
{
    QPaintDevice *device = painter.device();
    // Device pixels per millimetre: at 300 dpi, 300 / 25.4 ≈ 11.81, so a 5 mm text height becomes
    // about 59 pixels.
    const double sx = device->logicalDpiX() / 25.4;
    const double sy = device->logicalDpiY() / 25.4;
    auto toDevice = [&](const QRectF &mm) {
        return QRectF(mm.left() * sx, mm.top() * sy, mm.width() * sx, mm.height() * sy);
    };

    painter.save();
    // Lines are drawn before texts, so texts lie above them.
    for (const PlacedLine &line : page.lines) {
        QPen pen(line.color);
        pen.setWidthF(line.width * sy);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        const QPointF from(line.from.x() * sx, line.from.y() * sy);
        painter.drawLine(from, from + QPointF(line.length * sx, 0));
    }

    FontCache fonts(device);
    const Font *current = nullptr;
    for (const PlacedText &text : page.texts) {
        if (text.text.isEmpty())
            continue;
        const CachedFont &font = fonts.get(text.font);
        // setFont runs only when the cache entry differs from the previous text's, saving calls
        // when neighbouring texts share a font.
        if (current != &font.font) {
            painter.setFont(font.qfont);
            current = &font.font;
        }
        painter.setPen(text.font.color);
        const QRectF outer = toDevice(text.rect);
        // The text gaps shrink the rect on the left, right and top but not at the bottom, so the
        // text may use the outer rect's full lower edge.
        const QRectF inner = outer.adjusted(kTextGapX * sx, kTextGapY * sy, -kTextGapX * sx, 0);
        // No Qt::TextShowMnemonic, no rich text: member data is printed as it is.
        const int flags =
            int(text.alignment) | Qt::TextDontClip | (text.wordWrap ? Qt::TextWordWrap : 0);
        // Clipping is decided here, not by Qt (TextDontClip). A single-line text is measured
        // directly against the inner rect; wrapped text, or text with line feeds, is judged by its
        // bounding rect against the outer one.
        bool clip = false;
        if (text.clip) {
            if (!text.wordWrap && !text.text.contains(u'\n')) {
                clip = font.metrics.horizontalAdvance(text.text) > inner.width() ||
                       font.metrics.height() > inner.height();
            } else {
                clip = !outer.contains(painter.boundingRect(inner, flags, text.text));
            }
        }
        // Only left-aligned wrapped texts are cut line by line. Other clipped texts are drawn
        // whole and cut at the outer rect by the clip region.
        if (clip && text.wordWrap && (text.alignment & Qt::AlignLeft) &&
            drawCutLines(painter, font.qfont, inner, outer, text.text)) {
            continue;
        }
        if (clip) {
            // save and restore keep the clip from reaching the following texts; IntersectClip
            // narrows any clip already set.
            painter.save();
            painter.setClipRect(outer, Qt::IntersectClip);
        }
        painter.drawText(inner, flags, text.text);
        if (clip)
            painter.restore();
    }
    painter.restore();
}

std::optional<QByteArray> renderPdf(const Document &document, const PdfInfo &info,
                                    const QPageRanges &ranges, Progress *progress)
{
    // Ranges count from 1 while document pages count from 0; empty ranges select every page.
    QList<int> pages;
    for (int i = 0; i < document.pages.size(); ++i) {
        if (ranges.isEmpty() || ranges.contains(i + 1))
            pages.append(i);
    }
    if (pages.isEmpty())
        throw ReportError(QStringLiteral("Der Seitenbereich enthält keine Seite"));

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(info.title);
        writer.setCreator(info.creator);
        // The layout is set before painting begins. Later pages change it only when their paper
        // differs, just before newPage.
        QSizeF paper = document.pages[pages.first()].paper;
        writer.setPageLayout(fullPageLayout(paper));
        QPainter painter;
        if (!painter.begin(&writer))
            throw ReportError(QStringLiteral("Die PDF-Ausgabe kann nicht beginnen"));
        for (int n = 0; n < pages.size(); ++n) {
            const PlacedPage &page = document.pages[pages[n]];
            if (n > 0) {
                if (page.paper != paper) {
                    paper = page.paper;
                    writer.setPageLayout(fullPageLayout(paper));
                }
                writer.newPage();
            }
            paintPage(painter, page);
            // A false from progress stops the export: the painter is ended and nothing is
            // returned.
            if (progress && !progress->advance(n + 1, int(pages.size()))) {
                painter.end();
                return std::nullopt;
            }
        }
        painter.end();
    }
    // The inner block has ended the painter and destroyed the writer, so the buffer holds the
    // written PDF before the information is appended.
    return withInfo(buffer.data(), info);
}

} // namespace kit::report
