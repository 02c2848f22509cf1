#pragma once

#include <QString>

namespace kit::ui {

// Before a file is written to path: true when nothing is there or the user
// agrees to replace the file that is. A folder of that name is not replaced;
// the user is told so, and the answer is false.
bool replaceAllowed(const QString &path);

} // namespace kit::ui
