// User, role and password commands of the main window.
#include "app/F_main.h"

void TMain_Form::act_rechteExecute() {}

void TMain_Form::act_new_indexExecute() {}

void TMain_Form::act_user_ListeExecute() {}

void TMain_Form::act_passwortExecute() {}
