// The about box command of the main window.
#include "app/F_main.h"

void TMain_Form::act_infoExecute() {}
