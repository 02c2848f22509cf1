/*
 * Builds named icons at 16 and 32 pixels from PNG files in an embedded resource. Where a size has
 * no file, one of a small set of window-arrangement pictures is drawn in code instead. Each result
 * is cached by name, so file lookup and drawing happen once per name.
 */
#include "kit/ui/Icons.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPixmap>

// The resource lives in a static library: it must be pulled in by name.
static void initIconResource()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in this file-level helper.
    Q_INIT_RESOURCE(icons);
}

namespace kit::ui {

namespace {

// One small window: a frame with a title bar.
void drawWindow(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(QColor(0x34, 0x65, 0xa4), 1.0));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setBrush(QColor(0x72, 0x9f, 0xcf));
    p.drawRect(QRectF(r.left(), r.top(), r.width(), qMax(2.0, r.height() / 4)));
}

QPixmap drawn(const QString &name, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Pictures are drawn on a 16-unit grid scaled to the pixmap, so at 32 pixels each unit is 2
    // pixels. The half-unit shift puts 1-wide pen lines on whole pixels at 16.
    p.scale(size / 16.0, size / 16.0);
    p.translate(0.5, 0.5);
    if (name == QLatin1String("window-cascade")) {
        drawWindow(p, QRectF(0, 0, 10, 8));
        drawWindow(p, QRectF(2.5, 3, 10, 8));
        drawWindow(p, QRectF(5, 6, 10, 8));
    } else if (name == QLatin1String("window-tile-horizontal")) {
        drawWindow(p, QRectF(0, 0, 15, 7));
        drawWindow(p, QRectF(0, 8, 15, 7));
    } else if (name == QLatin1String("window-tile-vertical")) {
        drawWindow(p, QRectF(0, 0, 7, 15));
        drawWindow(p, QRectF(8, 0, 7, 15));
    } else if (name == QLatin1String("window-minimize-all")) {
        drawWindow(p, QRectF(0, 0, 15, 9));
        drawWindow(p, QRectF(0, 12, 7, 3));
        drawWindow(p, QRectF(8, 12, 7, 3));
    } else if (name == QLatin1String("window-arrange")) {
        drawWindow(p, QRectF(0, 12, 4, 3));
        drawWindow(p, QRectF(5.5, 12, 4, 3));
        drawWindow(p, QRectF(11, 12, 4, 3));
        drawWindow(p, QRectF(0, 7, 4, 3));
    } else {
        // An unknown name gives a null pixmap, which icon skips.
        return {};
    }
    return pixmap;
}

} // namespace

QIcon icon(const QString &name)
{
    static QHash<QString, QIcon> cache;
    if (const auto it = cache.constFind(name); it != cache.constEnd())
        return *it;
    initIconResource();
    QIcon result;
    for (const int size : {16, 32}) {
        const QString file = QStringLiteral(":/kit/ui/icons/%1/%2.png").arg(size).arg(name);
        if (QFile::exists(file)) {
            result.addFile(file, QSize(size, size));
        } else {
            const QPixmap pixmap = drawn(name, size);
            if (!pixmap.isNull())
                result.addPixmap(pixmap);
        }
    }
    // Unknown names are cached too, as null icons.
    cache.insert(name, result);
    return result;
}

} // namespace kit::ui
