#pragma once

#include "card/Dlg_tabelle.h"

// The voice groups (shown as "Kategorie"); the table is open for the form's life.
class Tdlg_stimme : public Tdlg_tabelle
{
    Q_OBJECT

public:
    static constexpr int help_context = 117;

    explicit Tdlg_stimme(QWidget *owner = nullptr);

    kit::ui::DbGrid *dbg_stimme;
    kit::ui::DbNavigator *dbn_stimme;
    QPushButton *btn_clos;
    QPushButton *btn_hilfe;
};
