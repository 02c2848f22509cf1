#pragma once

#include "card/Dlg_tabelle.h"

// The towns with their post codes, by post code; the table is open while
// the editor is shown. A new row gets the key 0 as soon as the user moves
// between its columns.
class Tdlg_ort : public Tdlg_tabelle
{
    Q_OBJECT

public:
    static constexpr int help_context = 117;

    explicit Tdlg_ort(QWidget *owner = nullptr);

    kit::ui::DbGrid *dbg_ort;
    kit::ui::DbNavigator *dbn_ort;
    QPushButton *btn_close;
    QPushButton *btn_hilfe;

    // The grid's column entry.
    void dbg_ortColEnter() { key_rule_ColEnter(); }
};
