#pragma once

#include "card/Dlg_tabelle.h"

// The kinds of phone number; the table is open while the editor is shown.
class Tdlg_nummer : public Tdlg_tabelle
{
    Q_OBJECT

public:
    static constexpr int help_context = 117;

    explicit Tdlg_nummer(QWidget *owner = nullptr);

    kit::ui::DbGrid *dbg_nummer;
    kit::ui::DbNavigator *dbn_nummer;
    QPushButton *btn_nummer;
    QPushButton *btn_hilfe;
};
