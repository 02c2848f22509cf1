#include "kit/report/TextFit.h"

#include "kit/report/Painter.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <memory>

namespace kit::report {

namespace {

// Measured at the resolution of the PDF writer and the printers, without
// hinting, so a width holds on screen, paper and PDF alike.
constexpr int kDpi = 1200;

// A little room for the rounding of the device that draws the text.
constexpr double kSlackMm = 0.2;

class Measure
{
public:
    const QFontMetricsF &metrics(const Font &font)
    {
        for (const auto &entry : m_fonts) {
            if (entry.first == font)
                return *entry.second;
        }
        m_fonts.emplace_back(font, std::make_unique<QFontMetricsF>(qtFont(font), &m_device));
        return *m_fonts.back().second;
    }

    static Measure &instance()
    {
        static Measure measure;
        return measure;
    }

private:
    Measure() : m_device(1, 1, QImage::Format_Mono)
    {
        const int dotsPerMetre = qRound(kDpi / 0.0254);
        m_device.setDotsPerMeterX(dotsPerMetre);
        m_device.setDotsPerMeterY(dotsPerMetre);
    }

    QImage m_device;
    std::vector<std::pair<Font, std::unique_ptr<QFontMetricsF>>> m_fonts;
};

double toMm(double pixels)
{
    return pixels * 25.4 / kDpi;
}

double toPixels(double mm)
{
    return mm * kDpi / 25.4;
}

QString elidedLine(const QString &line, const QFontMetricsF &metrics, double widthMm)
{
    const double room = toPixels(widthMm - kSlackMm);
    if (metrics.horizontalAdvance(line) <= room)
        return line;
    return metrics.elidedText(line, Qt::ElideRight, qMax(0.0, room));
}

} // namespace

double textWidthMm(const QString &text, const Font &font)
{
    return toMm(Measure::instance().metrics(font).horizontalAdvance(text));
}

QString elidedToWidth(const QString &text, const Font &font, double widthMm)
{
    const QFontMetricsF &metrics = Measure::instance().metrics(font);
    if (!text.contains(u'\n'))
        return elidedLine(text, metrics, widthMm);
    QStringList lines = text.split(u'\n');
    for (QString &line : lines)
        line = elidedLine(line, metrics, widthMm);
    return lines.join(u'\n');
}

} // namespace kit::report
