#pragma once

#include "card/Dlg_tabelle.h"
#include "security/Recht_aenderungen.h"

// The rights of the users, edited in table rolle: name and right as typed,
// both columns shown. The server leaves out the two version rows. The table is
// open for the form's life; a row still being typed when it closes is dropped.
// The rows it writes are noted, to be put back when the server cannot give
// the accounts their rights.
class Tfrm_recht : public Tdlg_tabelle
{
    Q_OBJECT

public:
    static constexpr int help_context = 117;

    explicit Tfrm_recht(QWidget *owner = nullptr);

    kit::ui::DbNavigator *dbn_recht;
    kit::ui::DbGrid *dbg_recht;
    QPushButton *btn_recht;
    QPushButton *btn_hilfe;

    Recht_aenderungen aenderungen;
};
