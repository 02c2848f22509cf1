#include "kit/report/TextFit.h"

#include "kit/report/Painter.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <limits>
#include <memory>
#include <utility>

namespace kit::report {

namespace {

// Measured at the resolution of the PDF writer and the printers, without
// hinting, so a width holds on screen, paper and PDF alike.
constexpr int kDpi = 1200;

// A little room for the rounding of the device that draws the text.
constexpr double kSlackMm = 0.2;

// A font's metrics, and the advance of each character met so far: most
// values fit their column by far, and adding up their characters' advances
// tells so much faster than laying the text out.
struct Metrics
{
    explicit Metrics(const QFont &font, QPaintDevice *device) : exact(font, device) {}

    QFontMetricsF exact;
    QHash<char16_t, double> advances;

    double estimate(const QString &text)
    {
        double sum = 0;
        for (const QChar c : text) {
            // Pairs of code units are measured as a whole, by the caller.
            if (c.isSurrogate())
                return std::numeric_limits<double>::infinity();
            auto it = advances.constFind(c.unicode());
            if (it == advances.cend())
                it = advances.insert(c.unicode(), exact.horizontalAdvance(c));
            sum += *it;
        }
        return sum;
    }
};

class Measure
{
public:
    Metrics &metrics(const Font &font)
    {
        for (const auto &entry : m_fonts) {
            if (entry.first == font)
                return *entry.second;
        }
        m_fonts.emplace_back(font, std::make_unique<Metrics>(qtFont(font), &m_device));
        return *m_fonts.back().second;
    }

    // One per application: its fonts go with it.
    static Measure &instance()
    {
        if (!current()) {
            current() = new Measure;
            qAddPostRoutine([] { delete std::exchange(current(), nullptr); });
        }
        return *current();
    }

private:
    static Measure *&current()
    {
        static Measure *measure = nullptr;
        return measure;
    }

    Measure() : m_device(1, 1, QImage::Format_Mono)
    {
        const int dotsPerMetre = qRound(kDpi / 0.0254);
        m_device.setDotsPerMeterX(dotsPerMetre);
        m_device.setDotsPerMeterY(dotsPerMetre);
    }

    QImage m_device;
    std::vector<std::pair<Font, std::unique_ptr<Metrics>>> m_fonts;
};

double toMm(double pixels)
{
    return pixels * 25.4 / kDpi;
}

double toPixels(double mm)
{
    return mm * kDpi / 25.4;
}

// Kerning moves a text by less than this from the sum of its characters.
constexpr double kKerningMm = 0.5;

QString elidedLine(const QString &line, Metrics &metrics, double widthMm)
{
    const double room = toPixels(widthMm - kSlackMm);
    if (metrics.estimate(line) + toPixels(kKerningMm) <= room ||
        metrics.exact.horizontalAdvance(line) <= room)
        return line;
    return metrics.exact.elidedText(line, Qt::ElideRight, qMax(0.0, room));
}

} // namespace

double textWidthMm(const QString &text, const Font &font)
{
    return toMm(Measure::instance().metrics(font).exact.horizontalAdvance(text));
}

QString elidedToWidth(const QString &text, const Font &font, double widthMm)
{
    Metrics &metrics = Measure::instance().metrics(font);
    if (!text.contains(u'\n'))
        return elidedLine(text, metrics, widthMm);
    QStringList lines = text.split(u'\n');
    for (QString &line : lines)
        line = elidedLine(line, metrics, widthMm);
    return lines.join(u'\n');
}

} // namespace kit::report
