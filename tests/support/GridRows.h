#pragma once

#include "kit/ui/StringGrid.h"

#include <QStringList>

// Cells of a grid as "a|b|c" per row, every column.
inline QStringList gridRows(const kit::ui::StringGrid *grid)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << grid->cell(c, r);
        out << cells.join('|');
    }
    return out;
}
