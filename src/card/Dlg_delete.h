#pragma once

#include "card/Mitglied_grid_dlg.h"
#include "ui_Dlg_delete.h"

// The members to choose from for deleting: number, name, first name and voice
// group per row, a member in two groups on two rows. Yes (or a double click)
// chooses the current row.
class Tdlg_delete : public Tmitglied_grid_dlg, public Ui::Tdlg_delete
{
    Q_OBJECT

public:
    static constexpr int help_context = 122;

    explicit Tdlg_delete(QWidget *owner = nullptr);
};
