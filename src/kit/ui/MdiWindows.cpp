/*
 * Arranges the subwindows of a QMdiArea. Tiling splits the viewport among visible, non-minimised
 * windows in creation order, restoring maximised ones first. minimizeAll and arrangeIcons work on
 * visible windows; arrangeIcons stacks the minimised ones in rows rising from the bottom edge.
 */
#include "kit/ui/MdiWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace kit::ui {

namespace {

QList<QMdiSubWindow *> tileable(QMdiArea *area)
{
    QList<QMdiSubWindow *> out;
    for (QMdiSubWindow *window : area->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isVisible() || window->isMinimized())
            continue;
        if (window->isMaximized())
            window->showNormal();
        out.append(window);
    }
    return out;
}

void tile(QMdiArea *area, bool horizontally)
{
    const QList<QMdiSubWindow *> windows = tileable(area);
    const qsizetype n = windows.size();
    if (n == 0)
        return;
    const QRect r = area->viewport()->rect();
    const int total = horizontally ? r.height() : r.width();
    int offset = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // The last window takes what the division leaves over.
        const int extent = i + 1 == n ? total - offset : int(total / n);
        if (horizontally)
            windows[i]->setGeometry(r.left(), r.top() + offset, r.width(), extent);
        else
            windows[i]->setGeometry(r.left() + offset, r.top(), extent, r.height());
        offset += extent;
    }
}

} // namespace

void tileHorizontally(QMdiArea *area)
{
    tile(area, true);
}

void tileVertically(QMdiArea *area)
{
    tile(area, false);
}

void minimizeAll(QMdiArea *area)
{
    for (QMdiSubWindow *window : area->subWindowList(QMdiArea::CreationOrder)) {
        if (window->isVisible())
            window->showMinimized();
    }
}

void arrangeIcons(QMdiArea *area)
{
    const QRect r = area->viewport()->rect();
    int x = r.left();
    int y = r.bottom() + 1;
    int rowHeight = 0;
    for (QMdiSubWindow *window : area->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isVisible() || !window->isMinimized())
            continue;
        const QSize size = window->size();
        // A new row starts only when the current one already holds a window, so a window wider
        // than the viewport is still placed at the left edge.
        if (x > r.left() && x + size.width() > r.right() + 1) {
            x = r.left();
            rowHeight = 0;
        }
        // The first window of a row sets its height and lifts y by it: with a viewport 300 high, y
        // starts at 300 and a first row of 30-pixel windows sits at 270.
        if (rowHeight == 0) {
            rowHeight = size.height();
            y -= rowHeight;
        }
        window->move(x, y);
        x += size.width();
    }
}

} // namespace kit::ui
