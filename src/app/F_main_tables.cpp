// Side-table commands of the main window: the grid editors of voice groups,
// number kinds, salutations, streets and towns.
#include "app/F_main.h"

void TMain_Form::act_stimmeExecute() {}

void TMain_Form::act_nummerExecute() {}

void TMain_Form::act_anredeExecute() {}

void TMain_Form::act_strasseExecute() {}

void TMain_Form::atc_ortExecute() {}
