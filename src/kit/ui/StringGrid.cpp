/*
 * Provides a text grid addressed column first, and a header line whose sections have width caps.
 * When an editor opens, the grid's delegate asks the grid for that column's length limit. setCell
 * and setRows raise m_setting while they run, so the itemChanged handler reports only changes that
 * did not come from the program. The header keeps an empty model of its own to hold the section
 * titles, and clamps a section whenever it is resized.
 */
#include "kit/ui/StringGrid.h"

#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

namespace kit::ui {

namespace {

// Cell editors take no more than their column holds.
class LengthDelegate : public QStyledItemDelegate
{
public:
    LengthDelegate(StringGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        const int length = m_grid->maxLength(index.column());
        // Only line-edit editors get the limit; a limit of 0 or below leaves the editor unbounded,
        // and other editors pass through unchanged.
        if (auto *line = qobject_cast<QLineEdit *>(editor); line && length > 0)
            line->setMaxLength(length);
        return editor;
    }

private:
    StringGrid *m_grid;
};

} // namespace

StringGrid::StringGrid(QWidget *parent) : QTableWidget(1, 3, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    setTabKeyNavigation(true);
    setItemDelegate(new LengthDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!m_setting)
            emit cellEdited(item->row(), item->column());
    });
}

void StringGrid::setMaxLength(int col, int length)
{
    // The limit is read only when an editor is created, so an editor that is already open keeps
    // its old limit.
    m_maxLengths[col] = length;
}

int StringGrid::maxLength(int col) const
{
    return m_maxLengths.value(col, 0);
}

QString StringGrid::cell(int col, int row) const
{
    const QTableWidgetItem *it = item(row, col);
    return it ? it->text() : QString();
}

void StringGrid::setCell(int col, int row, const QString &text)
{
    // Out-of-range cells are ignored, so no items are created outside the table.
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return;
    // The rollback restores the previous value on leaving, so a nested call cannot clear the flag
    // early.
    const QScopedValueRollback guard(m_setting, true);
    if (QTableWidgetItem *it = item(row, col))
        it->setText(text);
    else
        setItem(row, col, new QTableWidgetItem(text));
}

void StringGrid::clearRow(int row)
{
    for (int col = 0; col < columnCount(); ++col)
        setCell(col, row, QString());
}

void StringGrid::setRows(int rows)
{
    const QScopedValueRollback guard(m_setting, true);
    // A count of 0 or less becomes 1; for example, setRows(0) leaves one row.
    setRowCount(qMax(1, rows));
}

int StringGrid::row() const
{
    // currentRow() is -1 when no cell is current, and qMax turns that into 0.
    return qMax(0, currentRow());
}

void StringGrid::commitEdit()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // The editor must be committed before it is closed, because closing with NoHint alone drops
    // what was typed.
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

HeaderControl::HeaderControl(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent), m_model(new QStandardItemModel(0, 0, this))
{
    setModel(m_model);
    setSectionsClickable(false);
    setSectionsMovable(false);
    setStretchLastSection(false);
    setSectionResizeMode(QHeaderView::Interactive);
    setMinimumSectionSize(0);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFixedHeight(fontMetrics().height() + 8);
    connect(this, &QHeaderView::sectionResized, this, [this](int index, int, int newSize) {
        // A maximum of 0 means no cap. Resizing back to the cap emits sectionResized again, and
        // that call passes because newSize then equals max.
        const int max = m_maxWidths.value(index);
        if (max > 0 && newSize > max)
            resizeSection(index, max);
    });
}

void HeaderControl::addSection(const QString &text, int width, int maxWidth)
{
    // Sections are only appended, so the list of maxima stays in step with the column index.
    const int index = m_model->columnCount();
    m_model->insertColumn(index);
    m_model->setHeaderData(index, Qt::Horizontal, text);
    m_maxWidths.append(maxWidth);
    setSectionWidth(index, width);
}

void HeaderControl::setSectionWidth(int index, int width)
{
    const int max = m_maxWidths.value(index);
    // For example, width 200 with a maximum of 150 gives 150, while a maximum of 0 keeps 200.
    resizeSection(index, max > 0 ? qMin(width, max) : width);
}

} // namespace kit::ui
