#pragma once

#include "kit/ui/DbGrid.h"
#include "kit/ui/StringGrid.h"

#include <QLineEdit>
#include <QStringList>
#include <QtTest>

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

// One column of a grid, top to bottom.
inline QStringList gridColumn(const kit::ui::StringGrid *grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->cell(col, r);
    return out;
}

// One column of a data grid as shown, top to bottom.
inline QStringList gridColumn(const kit::ui::DbGrid *grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, col).data().toString();
    return out;
}

// Types into a cell of a data grid as the user does: the cell becomes current,
// an editor opens and takes the text, and stays open.
inline void typeIntoCell(kit::ui::DbGrid *grid, int row, int col, const QString &text)
{
    grid->enterCell(row, col);
    grid->edit(grid->model()->index(row, col));
    QLineEdit *editor = nullptr;
    for (QLineEdit *e : grid->viewport()->findChildren<QLineEdit *>()) {
        if (e->isVisible())
            editor = e;
    }
    QVERIFY(editor);
    editor->setText(text);
}
