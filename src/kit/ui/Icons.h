#pragma once

#include <QIcon>
#include <QString>

namespace kit::ui {

// A picture of the program's icon set, in 16 and 32 pixels, by name (the file
// name without extension, e.g. "document-open"). The window-arrangement
// pictures "window-cascade", "window-tile-horizontal", "window-tile-vertical",
// "window-minimize-all" and "window-arrange" are drawn. An unknown name gives
// a null icon.
QIcon icon(const QString &name);

} // namespace kit::ui
