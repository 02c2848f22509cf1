#pragma once

#include "kit/report/Model.h"

#include <QString>

namespace kit::report {

// How wide a text prints in the report font, in millimetres.
double textWidthMm(const QString &text, const Font &font);

// The text as it fits on one line of widthMm: unchanged when it fits, else
// cut and ended with "…" inside the width. Each line of a text with line
// breaks is fitted on its own.
QString elidedToWidth(const QString &text, const Font &font, double widthMm);

} // namespace kit::report
