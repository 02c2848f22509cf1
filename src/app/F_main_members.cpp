// Member commands of the main window: new card, open, search, delete.
#include "app/F_main.h"

#include <QMdiArea>
#include <QMdiSubWindow>

void TMain_Form::act_neuExecute() {}

void TMain_Form::act_oeffnenExecute() {}

void TMain_Form::act_openExecute()
{
    act_oeffnenExecute();
}

void TMain_Form::act_suchenExecute() {}

void TMain_Form::act_searchExecute()
{
    act_suchenExecute();
}

void TMain_Form::act_loeschenExecute() {}

void TMain_Form::open_karteikarte(int pnummer, const QString &caption)
{
    Q_UNUSED(pnummer);
    Q_UNUSED(caption);
}

bool TMain_Form::close_cards()
{
    // Each card runs its own closing and may refuse it.
    mdi_area->closeAllSubWindows();
    for (const QMdiSubWindow *window : mdi_area->subWindowList()) {
        if (window->isVisible())
            return false;
    }
    return true;
}
