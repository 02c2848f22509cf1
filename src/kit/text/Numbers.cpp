/*
 * Parses base-10 integers after trimming blanks. Empty, non-numeric or out-of-int-range text gives
 * the fallback in strToIntDef, and a ConvertError in strToInt.
 */
#include "kit/text/Numbers.h"

#include "kit/core/Exception.h"

namespace kit::text {

int strToIntDef(const QString &text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : fallback;
}

int strToInt(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw ConvertError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text));
    return value;
}

} // namespace kit::text
