#pragma once

#include <QHash>
#include <QHeaderView>
#include <QTableWidget>

class QStandardItemModel;

namespace kit::ui {

// A grid of texts addressed by column and row, as the program's forms expect
// of it: no built-in headers (a HeaderControl above it names the columns),
// editable cells, the tab key moving from cell to cell, and at least one row.
// Only the user's edits of a cell are reported by cellEdited; texts set by
// the program are not.
class StringGrid : public QTableWidget
{
    Q_OBJECT

public:
    explicit StringGrid(QWidget *parent = nullptr);

    // A free integer for the form's own use.
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);
    // Clears every cell of a row.
    void clearRow(int row);

    // Most characters a cell of the column takes when typed; 0: no limit.
    void setMaxLength(int col, int length);
    int maxLength(int col) const;

    // Row count that never drops below one.
    void setRows(int rows);
    // The current row; 0 when no cell is current.
    int row() const;
    // Takes the text of a cell that is being edited into the grid, so that
    // what the user typed counts before the editor loses the focus.
    void commitEdit();

signals:
    void cellEdited(int row, int col);

private:
    int m_tag = 0;
    bool m_setting = false;
    QHash<int, int> m_maxLengths;
};

// A header line above a StringGrid: sections with a text, a width and an
// optional maximum width that the user cannot drag beyond.
class HeaderControl : public QHeaderView
{
    Q_OBJECT

public:
    explicit HeaderControl(QWidget *parent = nullptr);

    // maxWidth 0: no maximum.
    void addSection(const QString &text, int width, int maxWidth = 0);
    int sectionWidth(int index) const { return sectionSize(index); }
    void setSectionWidth(int index, int width);

private:
    QStandardItemModel *m_model;
    QList<int> m_maxWidths;
};

} // namespace kit::ui
