#pragma once

#include "ui_Dlg_suche.h"

#include <QDialog>

// Asks for the name to search; the caller reads led_suchname after OK, as
// typed.
class Tdlg_suche : public QDialog, public Ui::Tdlg_suche
{
    Q_OBJECT

public:
    static constexpr int help_context = 103;

    explicit Tdlg_suche(QWidget *owner = nullptr);
};
