#pragma once

#include <QString>

namespace kit::text {

// A decimal integer with optional sign and surrounding blanks; anything else
// raises kit::ConvertError "'<text>' ist kein gültiger Integerwert".
int strToInt(const QString &text);
int strToIntDef(const QString &text, int fallback);

} // namespace kit::text
