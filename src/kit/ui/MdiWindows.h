#pragma once

class QMdiArea;

namespace kit::ui {

// Window commands of an MDI frame that QMdiArea lacks. Cascade and closing the
// active window are QMdiArea's own.

// Normal and maximised windows one above the other, each the full width.
void tileHorizontally(QMdiArea *area);
// Normal and maximised windows side by side, each the full height.
void tileVertically(QMdiArea *area);
void minimizeAll(QMdiArea *area);
// Minimised windows in rows along the bottom edge, left to right.
void arrangeIcons(QMdiArea *area);

} // namespace kit::ui
