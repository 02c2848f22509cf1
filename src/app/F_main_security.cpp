// User, role and password commands of the main window.
#include "app/F_main.h"

#include "kit/ui/Dialogs.h"
#include "security/User_dlg.h"

#include <QGuiApplication>

void TMain_Form::act_rechteExecute() {}

void TMain_Form::act_new_indexExecute() {}

void TMain_Form::act_user_ListeExecute()
{
    // Each run makes a dialog of its own, kept hidden by the main window afterwards.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto *dlg_user = new Tdlg_user(this);
    QGuiApplication::restoreOverrideCursor();
    kit::ui::Dialogs::showModal(*dlg_user);
}

void TMain_Form::act_passwortExecute() {}
