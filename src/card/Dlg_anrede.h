#pragma once

#include "card/Dlg_tabelle.h"

// The salutations; the table is open for the form's life.
class Tdlg_anrede : public Tdlg_tabelle
{
    Q_OBJECT

public:
    static constexpr int help_context = 117;

    explicit Tdlg_anrede(QWidget *owner = nullptr);

    kit::ui::DbGrid *dbg_anrede;
    kit::ui::DbNavigator *dbn_anrede;
    QPushButton *btn_close;
    QPushButton *btn_hilfe;
};
