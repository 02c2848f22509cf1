#pragma once

#include <QString>

namespace security {

// Names and rights reach table rolle in capitals through the 8-bit code page,
// without blanks around them.
QString rolle_text(const QString &text);

} // namespace security
