#pragma once

#include "card/Dlg_tabelle.h"

// The streets, by name; the table is open while the editor is shown. A new
// row gets the key 0 as soon as the user moves between its columns.
class Tdlg_strasse : public Tdlg_tabelle
{
    Q_OBJECT

public:
    static constexpr int help_context = 102;

    explicit Tdlg_strasse(QWidget *owner = nullptr);

    kit::ui::DbGrid *dbg_strasse;
    kit::ui::DbNavigator *dbn_strasse;
    QPushButton *btn_strasse;
    QPushButton *btn_hilfe;

    // The grid's column entry.
    void dbg_strasseColEnter() { key_rule_ColEnter(); }
};
