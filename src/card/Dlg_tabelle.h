#pragma once

#include "kit/db/Table.h"
#include "kit/ui/DbGrid.h"
#include "kit/ui/DbNavigator.h"

#include <QDialog>
#include <QPushButton>
#include <QSize>

class Tdm_main;

// The frame of the side-table editors: a navigator and a grid over one table
// of dm_main, a close button and a help button. Rows go to the database as
// they are posted. The table is opened, its key column hidden, and closed
// again either with the form (created and destroyed) or with each showing
// (shown and closed). A row still being typed when the editor closes is
// posted first; when the server refuses it the error box says why and the
// editor stays open with the row as typed. An editor set up with
// post_on_close false drops such a row instead.
class Tdlg_tabelle : public QDialog
{
    Q_OBJECT

public:
    enum class Lifetime { Form, Showing };

    struct Setup
    {
        const char *form_name;
        QString caption;
        int help_context;
        // The table in dm_main.
        kit::db::Table Tdm_main::*table;
        const char *grid_name;
        const char *navigator_name;
        const char *close_name;
        QString close_hint;
        QSize client_size;
        Lifetime lifetime;
        // Entering a grid column gives an empty key the value 0.
        bool key_rule = false;
        // Help context of grid and navigator; 0 passes on the form's.
        int grid_help_context = 0;
        // The navigator across the top, the grid right below it.
        bool navigator_on_top = false;
        // Column 0 is a key the user never sees; false where it is data.
        bool hide_key = true;
        // Closing posts a row still being typed; false drops it.
        bool post_on_close = true;
        // The columns take the width of their texts, the last one the rest of
        // the grid: for names longer than a column's default width.
        bool fit_columns = false;
    };

    ~Tdlg_tabelle() override;

    kit::db::Table &table() const { return *m_table; }
    kit::ui::DbGrid *grid() const { return m_grid; }
    kit::ui::DbNavigator *navigator() const { return m_navigator; }
    QPushButton *close_button() const { return m_close; }

    // The rule of the town and street editors: an empty key of the current
    // row becomes 0 when the user enters a grid column.
    void key_rule_ColEnter();

    // Posts a row still being typed first (stays open when that is refused),
    // or drops it where the setup says so.
    void done(int result) override;

protected:
    Tdlg_tabelle(QWidget *owner, const Setup &setup);

    void showEvent(QShowEvent *event) override;

    // Opens the table and hides the key column where there is one.
    void open_table();
    // Closes the table, after posting or dropping a row still being typed.
    void close_table();

    kit::ui::DbGrid *m_grid = nullptr;
    kit::ui::DbNavigator *m_navigator = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_help = nullptr;

private:
    // True when no typed row is left unposted; a refused post is shown.
    bool post_pending();
    // Drops a row still being typed, and what the cell editor holds.
    void discard_pending();

    kit::db::Table *m_table;
    Lifetime m_lifetime;
    bool m_hide_key;
    bool m_post_on_close;
    bool m_fit_columns;
};
