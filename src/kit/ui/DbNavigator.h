#pragma once

#include "kit/db/Table.h"

#include <QPointer>
#include <QWidget>

class QToolButton;

namespace kit::ui {

// The ten buttons that move through a kit::db::Table and edit it: first,
// prior, next, last, insert, delete, edit, post, cancel, refresh. Each is
// enabled only where it can act. Delete asks "Datensatz löschen?" first. A
// failure (a post the server refuses) goes to the application's error box;
// the row keeps what was typed.
class DbNavigator : public QWidget
{
    Q_OBJECT

public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    static constexpr int ButtonCount = 10;

    explicit DbNavigator(QWidget *parent = nullptr);
    ~DbNavigator() override;

    void setTable(kit::db::Table *table);
    kit::db::Table *table() const { return m_table; }

    bool confirmDelete() const { return m_confirmDelete; }
    void setConfirmDelete(bool confirm) { m_confirmDelete = confirm; }

    QToolButton *button(Button which) const { return m_buttons[which]; }
    // Runs a button as a click does (only when it is enabled).
    void btnClick(Button which);

private:
    void updateButtons();
    void act(Button which);

    QPointer<kit::db::Table> m_table;
    QToolButton *m_buttons[ButtonCount] = {};
    bool m_confirmDelete = true;
};

} // namespace kit::ui
