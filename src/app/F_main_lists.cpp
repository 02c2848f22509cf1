// List, report and export commands of the main window.
#include "app/F_main.h"

void TMain_Form::act_exportExecute() {}

void TMain_Form::act_geb_listeExecute() {}

void TMain_Form::act_ehrenlisteExecute() {}

void TMain_Form::act_jahresstatistikExecute() {}

void TMain_Form::act_xmlExecute() {}

void TMain_Form::act_etiketExecute() {}

void TMain_Form::act_mListeExecute() {}

void TMain_Form::act_geb_list_druckExecute() {}

void TMain_Form::act_jahresstatistik_druckExecute() {}

void TMain_Form::act_druckeinrichtenExecute() {}

void TMain_Form::acm_mitglieder_pdfExecute() {}

void TMain_Form::acm_geblist_pdfExecute() {}

void TMain_Form::Action1Execute() {}
