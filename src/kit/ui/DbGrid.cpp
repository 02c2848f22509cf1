/*
 * Shows a kit::db::Table's model in a QTableView and keeps the two current rows in step.
 * tableChanged moves the view to the table's row, and currentChanged moves the table to the view's
 * row; m_syncing stops each from answering the other. The delegate records the open cell editor so
 * that the table's updateRecord and discardRecord signals can commit or drop its value. Leaving a
 * row in edit mode queues followView, which posts by moving the table and, on failure, puts the
 * view back on the row.
 */
#include "kit/ui/DbGrid.h"

#include "kit/db/Table.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/Guarded.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlTableModel>
#include <QStyledItemDelegate>

namespace kit::ui {

// Remembers the open cell editor, so a post can take its value first.
class DbGridDelegate : public QStyledItemDelegate
{
public:
    explicit DbGridDelegate(DbGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // Whole-number fields get a plain QLineEdit; every other type gets the default editor.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        // Whole numbers are typed as text: a spin box would quietly turn
        // letters into 0, the table refuses them with a message instead.
        const bool whole = kit::db::Table::wholeNumber(index.data(Qt::EditRole).metaType().id());
        QWidget *editor = whole ? new QLineEdit(parent)
                                : QStyledItemDelegate::createEditor(parent, option, index);
        // Recorded so that closeOpenEditor can commit or discard this editor later.
        m_grid->m_editor = editor;
        m_grid->editorOpened();
        return editor;
    }

private:
    DbGrid *m_grid;
};

DbGrid::DbGrid(QWidget *parent) : QTableView(parent)
{
    // The delegate keeps a pointer back to the grid, which it needs in order to record editors.
    setItemDelegate(new DbGridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

DbGrid::~DbGrid() = default;

void DbGrid::setTable(kit::db::Table *table)
{
    // Drops every connection from the previous table to this grid before switching tables.
    if (m_table)
        disconnect(m_table, nullptr, this, nullptr);
    m_table = table;
    if (m_table) {
        connect(m_table, &kit::db::Table::changed, this, [this] { tableChanged(); });
        // Before the table posts, the value still in the editor is written to the row; when the
        // table discards, the editor closes without writing.
        connect(m_table, &kit::db::Table::updateRecord, this, [this] { closeOpenEditor(true); });
        connect(m_table, &kit::db::Table::discardRecord, this, [this] { closeOpenEditor(false); });
    }
    tableChanged();
}

void DbGrid::setColumnVisible(int column, bool visible)
{
    // m_hidden is kept so that applyHidden can hide these columns again after the model resets.
    if (visible)
        m_hidden.remove(column);
    else
        m_hidden.insert(column);
    setColumnHidden(column, !visible);
}

void DbGrid::commitEdit()
{
    closeOpenEditor(true);
}

void DbGrid::enterCell(int row, int column)
{
    if (!model())
        return;
    setCurrentIndex(model()->index(row, column));
}

void DbGrid::closeOpenEditor(bool commit)
{
    if (!m_editor)
        return;
    // m_editor is cleared before closing, so closeEditor and a second call both see no open
    // editor.
    QWidget *editor = m_editor;
    m_editor = nullptr;
    if (commit)
        commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void DbGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Clears the record when the view closes the editor on its own, for example on Enter or Esc.
    if (editor == m_editor)
        m_editor = nullptr;
    QTableView::closeEditor(editor, hint);
}

void DbGrid::editorOpened()
{
    // Typing into a cell edits the row, so post and cancel apply to it.
    if (m_table && m_table->active() && !m_table->editing())
        guarded([this] { m_table->edit(); })();
}

void DbGrid::applyHidden()
{
    for (int column : std::as_const(m_hidden))
        setColumnHidden(column, true);
}

void DbGrid::tableChanged()
{
    QAbstractItemModel *tableModel = m_table ? m_table->model() : nullptr;
    if (tableModel != m_model) {
        // m_syncing makes currentChanged ignore the index moves caused by setModel and by the loop
        // below.
        m_syncing = true;
        m_hidden.clear();
        m_model = tableModel;
        setModel(tableModel);
        if (tableModel) {
            // A new opening shows every field, whatever the header kept.
            for (int c = 0; c < tableModel->columnCount(); ++c)
                setColumnHidden(c, false);
            // The connection is made once for each new model and lives as long as that model does.
            connect(tableModel, &QAbstractItemModel::modelReset, this, [this] { applyHidden(); });
        }
        m_syncing = false;
    }
    if (!m_model || !m_table)
        return;
    const int row = m_table->currentRow();
    const QModelIndex current = currentIndex();
    // When the table has no current row, the view's current cell is cleared.
    if (row < 0) {
        if (current.isValid()) {
            m_syncing = true;
            selectionModel()->clearCurrentIndex();
            m_syncing = false;
        }
        return;
    }
    // If the view is already on the table's row, nothing moves, so the user's column stays.
    if (current.isValid() && current.row() == row)
        return;
    int column = current.isValid() ? current.column() : -1;
    // The column is kept unless it is hidden; otherwise the first visible column is used. For
    // example, with 4 columns and 0 and 1 hidden, column 2 is chosen. The search stops at the last
    // column even if that one is hidden.
    if (column < 0 || isColumnHidden(column)) {
        column = 0;
        while (column < m_model->columnCount() - 1 && isColumnHidden(column))
            ++column;
    }
    m_syncing = true;
    setCurrentIndex(m_model->index(row, column));
    m_syncing = false;
    // Brings the newly current cell into view.
    scrollTo(currentIndex());
}

void DbGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The base commits the cell editor of the row being left.
    QTableView::currentChanged(current, previous);
    // Index changes made while syncing, with no active table, or to an invalid index, are not
    // passed to the table.
    if (m_syncing || !m_table || !m_table->active() || !current.isValid())
        return;
    // An invalid previous index has column -1, so the first valid cell also emits colEnter.
    if (current.column() != previous.column())
        emit colEnter();
    if (current.row() == m_table->currentRow())
        return;
    // If the row is not being edited, the table simply follows the view.
    if (!m_table->editing()) {
        m_table->moveTo(current.row());
        return;
    }
    // Posting reads the rows again; not while the view is still moving.
    if (!m_followQueued) {
        // Only one follow is queued, however many moves come before it runs.
        m_followQueued = true;
        QMetaObject::invokeMethod(this, &DbGrid::followView, Qt::QueuedConnection);
    }
}

void DbGrid::followView()
{
    // The flag is reset first, so a move made during the post can queue again.
    m_followQueued = false;
    if (!m_table || !m_table->active())
        return;
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.row() != m_table->currentRow()) {
        try {
            m_table->moveTo(current.row());
        } catch (...) {
            // Back to the row that could not be posted.
            tableChanged();
            reportException(std::current_exception());
        }
    }
    // Whether the move succeeds or fails, the view is synced to the table's row at the end.
    tableChanged();
}

void DbGrid::keyPressEvent(QKeyEvent *event)
{
    // While a cell editor is open, these keys go to the editor instead.
    if (m_table && m_table->active() && state() != QAbstractItemView::EditingState) {
        // The keypad flag is masked out, so the keypad's Ins and Del work like the main keys.
        const auto mods = event->modifiers() & ~Qt::KeypadModifier;
        if (event->key() == Qt::Key_Insert && mods == Qt::NoModifier) {
            guarded([this] { m_table->insert(); })();
            return;
        }
        if (event->key() == Qt::Key_Delete && mods == Qt::ControlModifier) {
            guarded([this] {
                // An empty table that is not editing has no row to delete, so no question is
                // asked.
                if (m_table->isEmpty() && !m_table->editing())
                    return;
                if (!m_confirmDelete ||
                    Dialogs::messageDlg(QStringLiteral("Datensatz löschen?"), MsgType::Confirmation,
                                        mbYes | mbNo) == mrYes)
                    m_table->remove();
            })();
            return;
        }
        if (event->key() == Qt::Key_Escape && m_table->editing()) {
            guarded([this] { m_table->cancel(); })();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

} // namespace kit::ui
