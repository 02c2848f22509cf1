// User, role and password commands of the main window.
#include "app/F_main.h"

#include "data/Db_zugriff.h"
#include "data/Operation.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/WaitCursor.h"
#include "security/Dlg_passwort.h"
#include "security/Frm_recht.h"
#include "security/Sec_zugriff.h"
#include "security/User_dlg.h"

#include <memory>

// The rights editor; afterwards the connection is closed and opened again,
// whatever happened in it. A changed right counts from the next login.
void TMain_Form::act_rechteExecute()
{
    auto editor = std::make_unique<Tfrm_recht>(this);
    run_table_editor(*editor);
    // Every account of this database gets on the server, granted to itself,
    // the right its rolle row now says.
    if (db_zugriff)
        db_zugriff->sync_rollen();
}

void TMain_Form::act_new_indexExecute()
{
    if (db_zugriff)
        db_zugriff->rebuild_index();
}

void TMain_Form::act_user_ListeExecute()
{
    // Each run makes a dialog of its own, kept hidden by the main window afterwards.
    auto *dlg_user = [this] {
        kit::ui::WaitCursor wait;
        return new Tdlg_user(this);
    }();
    kit::ui::Dialogs::showModal(*dlg_user);
}

// The password of the logged-in account. The dialog is freed right after, so
// nothing typed stays behind in a hidden window.
void TMain_Form::act_passwortExecute()
{
    auto dialog = std::make_unique<Tdlg_passwort>(this);
    if (kit::ui::Dialogs::showModal(*dialog) != kit::ui::mrOk)
        return;
    const QString neu = data::ansi(dialog->edt_neu->text());
    const QString alt = data::ansi(dialog->edt_alt->text());
    dialog.reset();
    // The hourglass while the command works, also when something is thrown.
    kit::ui::WaitCursor wait;
    Tsec_zugriff sec;
    if (sec.change_passwort(user, alt, neu) >= 0) {
        passwort = neu;
        kit::ui::Dialogs::messageDlg(QStringLiteral("Passwort wurde erfolgreich geändert"),
                                     kit::ui::MsgType::Information, kit::ui::mbOK);
    }
}
