// The about box command of the main window.
#include "app/F_main.h"

#include "app/Info_dlg.h"

void TMain_Form::act_infoExecute()
{
    // Lives for this command only; it reads the versions when it is shown.
    Tdlg_info dlg_info(this);
    kit::ui::Dialogs::showModal(dlg_info);
}
