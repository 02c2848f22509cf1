// The painter on an image: where ink lands for clipped, wrapped and grey
// texts and for lines.

#include "kit/report/Painter.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace kit::report;

namespace {

// 254 dpi: a whole number of dots per inch, as printers and the PDF writer have.
constexpr int kDotsPerMm = 10;

// A4, white.
QImage paint(const PlacedPage &page)
{
    // 2100 × 2970 pixels is one A4 page at 10 dots per millimetre. Setting dots per metre makes
    // the painter's device report that resolution, so millimetre positions land on these pixels.
    QImage image(210 * kDotsPerMm, 297 * kDotsPerMm, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMm * 1000);
    image.setDotsPerMeterY(kDotsPerMm * 1000);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page);
    return image;
}

// An A4 page holding just one text, for checking that text alone.
PlacedPage pageWith(const PlacedText &text)
{
    PlacedPage page;
    page.paper = QSizeF(210, 297);
    page.texts.append(text);
    return page;
}

// The ink inside a rectangle given in millimetres: its bounds, in millimetres.
QRectF inkIn(const QImage &image, const QRectF &mm, QList<QRgb> *colours = nullptr)
{
    // Any pixel that is not pure white counts as ink, including faint anti-aliased edges. Only
    // pixels with a grey level below 140 go into colours. With no ink, the result is an empty
    // rect.
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    // Millimetres are truncated to pixels: (20, 20, 30, 5) becomes (200, 200, 300, 50).
    // QRect::bottom() is top + height − 1, so the inclusive loops cover exactly those pixels.
    const QRect px(int(mm.left() * kDotsPerMm), int(mm.top() * kDotsPerMm),
                   int(mm.width() * kDotsPerMm), int(mm.height() * kDotsPerMm));
    for (int y = qMax(0, px.top()); y <= qMin(image.height() - 1, px.bottom()); ++y) {
        for (int x = qMax(0, px.left()); x <= qMin(image.width() - 1, px.right()); ++x) {
            const QRgb c = image.pixel(x, y);
            if (c == qRgb(255, 255, 255))
                continue;
            if (colours && qGray(c) < 140)
                colours->append(c);
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    if (right < 0)
        return {};
    // One pixel more in each size makes a single inked pixel 0.1 wide rather than zero.
    return QRectF(double(left) / kDotsPerMm, double(top) / kDotsPerMm,
                  double(right - left + 1) / kDotsPerMm, double(bottom - top + 1) / kDotsPerMm);
}

const QString kLong = QStringLiteral("Hauptstraße Hauptstraße Hauptstraße Hauptstraße");

} // namespace

class TestPainter : public QObject
{
    Q_OBJECT

private slots:
    void clipping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("pointSize");
        QTest::addColumn<bool>("clip");
        QTest::addColumn<bool>("inkOutside");
        QTest::newRow("too wide, clipped") << kLong << 10.0 << true << false;
        QTest::newRow("too wide, not clipped") << kLong << 10.0 << false << true;
        // At 28 pt, a capital with an accent and letters with descenders reach beyond the 5
        // height.
        QTest::newRow("too high, clipped") << QStringLiteral("Ágypj") << 28.0 << true << false;
        QTest::newRow("too high, not clipped") << QStringLiteral("Ágypj") << 28.0 << false << true;
    }
    void clipping()
    {
        QFETCH(QString, text);
        QFETCH(double, pointSize);
        QFETCH(bool, clip);
        QFETCH(bool, inkOutside);
        const QRectF rect(20, 20, 30, 5);
        const QImage image = paint(pageWith({rect, text, Font{pointSize}, false, clip}));
        const QRectF ink = inkIn(image, QRectF(0, 0, 210, 297));
        QVERIFY(!ink.isEmpty());
        // The rect is widened by one pixel on each side, 0.1, to allow for anti-aliased edges.
        QCOMPARE(!rect.adjusted(-0.1, -0.1, 0.1, 0.1).contains(ink), inkOutside);
    }

    void wordWrapStaysInWidth()
    {
        // The fields are rect, text, font, wordWrap and clip, in the order the clipping test
        // passes them.
        PlacedText text{QRectF(20, 20, 40, 40), kLong, Font{}, true, true};
        const QImage image = paint(pageWith(text));
        const QRectF ink = inkIn(image, QRectF(0, 0, 210, 297));
        // 60 is the rect's right edge (20 + 40), plus one pixel.
        QVERIFY(ink.right() <= 60.1);
        // Four words of about 20 mm in a 40 mm width: more than one line.
        QVERIFY2(ink.height() > 8, qPrintable(QString::number(ink.height())));
    }

    void greyText()
    {
        PlacedText text{QRectF(20, 20, 60, 5), QStringLiteral("Vorname"), Font{10, false, grey()}};
        const QImage image = paint(pageWith(text));
        QList<QRgb> dark;
        QVERIFY(!inkIn(image, QRectF(20, 20, 60, 5), &dark).isEmpty());
        // Only pixels darker than 140 are collected, and none of them may drop below 120, so the
        // text never reaches a black-like darkness.
        for (QRgb c : dark)
            QVERIFY(qGray(c) >= 120);
    }

    void lineAtItsPlace()
    {
        PlacedPage page;
        page.paper = QSizeF(210, 297);
        // The line starts at (10, 100), is 190 long and 0.26 thick, so ink must run from 10 to 200
        // and be centred on 100.
        page.lines.append({QPointF(10, 100), 190, 0.26, Qt::black});
        const QRectF ink = inkIn(paint(page), QRectF(0, 0, 210, 297));
        QVERIFY(qAbs(ink.left() - 10) < 0.2);
        QVERIFY(qAbs(ink.right() - 200) < 0.2);
        QVERIFY(qAbs(ink.center().y() - 100) < 0.2);
        QVERIFY(ink.height() < 0.6);
    }

    void fontIsArialOrItsTwin()
    {
        // QFontInfo reports the family actually resolved on this system, not the one requested.
        const QString family = QFontInfo(qtFont(Font{})).family();
        QVERIFY2(family == QLatin1String("Arial") || family == QLatin1String("Liberation Sans"),
                 qPrintable(family));
    }
};

QTEST_MAIN(TestPainter)
#include "tst_painter.moc"
