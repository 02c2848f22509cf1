#pragma once

#include "kit/db/Table.h"

#include <QPointer>
#include <QSet>
#include <QTableView>

class QAbstractItemModel;

namespace kit::ui {

// A data-aware grid over a kit::db::Table: one column per field, the table's
// current row is the grid's current row, typed values go to that row.
// Leaving a row that holds typed values posts it; when that fails the error
// box shows the server's reason and the grid goes back to the row, which
// keeps what was typed. Insert adds a row, Ctrl+Del deletes the current one
// after the question "Datensatz löschen?", Esc drops the row being edited.
class DbGrid : public QTableView
{
    Q_OBJECT

public:
    explicit DbGrid(QWidget *parent = nullptr);
    ~DbGrid() override;

    void setTable(kit::db::Table *table);
    kit::db::Table *table() const { return m_table; }

    // Hidden columns stay hidden while the table stays open; a new opening
    // shows every field again.
    void setColumnVisible(int column, bool visible);
    bool columnVisible(int column) const { return !m_hidden.contains(column); }

    bool confirmDelete() const { return m_confirmDelete; }
    void setConfirmDelete(bool confirm) { m_confirmDelete = confirm; }

    // Hands a value still in the cell editor to the table's row.
    void commitEdit();
    // Makes a cell current as the user would (for row moves and column entry).
    void enterCell(int row, int column);

signals:
    // The current column has changed.
    void colEnter();

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class DbGridDelegate;
    void tableChanged();
    void followView();
    void applyHidden();
    void editorOpened();
    void closeOpenEditor(bool commit);

    QPointer<kit::db::Table> m_table;
    QPointer<QAbstractItemModel> m_model;
    QPointer<QWidget> m_editor;
    QSet<int> m_hidden;
    bool m_syncing = false;
    bool m_followQueued = false;
    bool m_confirmDelete = true;
};

} // namespace kit::ui
