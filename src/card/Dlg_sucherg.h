#pragma once

#include "card/Mitglied_grid_dlg.h"
#include "ui_Dlg_sucherg.h"

// The search hits: number, name and first name per row. A double click or OK
// chooses the current row; the caller reads its column 0.
class Tdlg_sucherg : public Tmitglied_grid_dlg, public Ui::Tdlg_sucherg
{
    Q_OBJECT

public:
    static constexpr int help_context = 104;

    explicit Tdlg_sucherg(QWidget *owner = nullptr);
};
