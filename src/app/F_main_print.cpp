// Print and PDF commands of the main window and the printer set-up.
#include "app/F_main.h"
#include "data/Db_zugriff.h"
#include "kit/core/Exception.h"
#include "kit/ui/Dialogs.h"
#include "lists/Auswahl_dlg.h"
#include "lists/Jahr_dlg.h"

#include <QPrintDialog>
#include <QPrinter>

using kit::ui::Dialogs;
using kit::ui::mrOk;

namespace {

// The choice before a list: a new dialog with the command's help context;
// false unless it was closed with OK.
bool auswahl(Tdlg_auswahl &dlg_auswahl, bool mitNummern)
{
    if (!mitNummern)
        dlg_auswahl.disable_nummer();
    return Dialogs::showModal(dlg_auswahl) == mrOk;
}

// The year after the choice; false unless it was closed with OK.
bool jahr(Tdlg_jahr &dlg_jahr)
{
    return Dialogs::showModal(dlg_jahr) == mrOk;
}

const QString kListeFehlt = QStringLiteral("Liste konnte nicht erstellt werden");

} // namespace

void TMain_Form::act_etiketExecute()
{
    Tdlg_auswahl dlg_auswahl(this, 109);
    if (!auswahl(dlg_auswahl, false))
        return;
    if (!db_zugriff ||
        db_zugriff->print_etiketten(dlg_auswahl.stimme_liste, dlg_auswahl.mit_ehrenmitglieder) < 0)
        throw kit::Exception(QStringLiteral("Eticketten können nicht gedruckt werden"));
}

void TMain_Form::act_mListeExecute()
{
    Tdlg_auswahl dlg_auswahl(this, 110);
    if (!auswahl(dlg_auswahl, true))
        return;
    if (!db_zugriff ||
        db_zugriff->print_adressliste(dlg_auswahl.stimme_liste, dlg_auswahl.nummer_liste,
                                      dlg_auswahl.mit_ehrenmitglieder, false) < 0)
        throw kit::Exception(kListeFehlt);
}

void TMain_Form::acm_mitglieder_pdfExecute()
{
    Tdlg_auswahl dlg_auswahl(this, 119);
    if (!auswahl(dlg_auswahl, true))
        return;
    if (!db_zugriff ||
        db_zugriff->print_adressliste(dlg_auswahl.stimme_liste, dlg_auswahl.nummer_liste,
                                      dlg_auswahl.mit_ehrenmitglieder, true) < 0)
        throw kit::Exception(kListeFehlt);
}

void TMain_Form::act_geb_list_druckExecute()
{
    Tdlg_auswahl dlg_auswahl(this, 112);
    if (auswahl(dlg_auswahl, false) && db_zugriff)
        db_zugriff->print_geburtstage(dlg_auswahl.mit_ehrenmitglieder, dlg_auswahl.stimme_liste,
                                      false);
}

void TMain_Form::acm_geblist_pdfExecute()
{
    Tdlg_auswahl dlg_auswahl(this, 119);
    if (auswahl(dlg_auswahl, false) && db_zugriff)
        db_zugriff->print_geburtstage(dlg_auswahl.mit_ehrenmitglieder, dlg_auswahl.stimme_liste,
                                      true);
}

void TMain_Form::act_jahresstatistik_druckExecute()
{
    Tdlg_auswahl dlg_auswahl(this, 111);
    if (!auswahl(dlg_auswahl, false))
        return;
    Tdlg_jahr dlg_jahr(this);
    if (jahr(dlg_jahr) && db_zugriff)
        db_zugriff->print_jahresstatistik(dlg_auswahl.mit_ehrenmitglieder, dlg_auswahl.stimme_liste,
                                          dlg_jahr.jahr, false);
}

void TMain_Form::Action1Execute()
{
    Tdlg_auswahl dlg_auswahl(this, 119);
    if (!auswahl(dlg_auswahl, false))
        return;
    Tdlg_jahr dlg_jahr(this);
    if (jahr(dlg_jahr) && db_zugriff)
        db_zugriff->print_jahresstatistik(dlg_auswahl.mit_ehrenmitglieder, dlg_auswahl.stimme_liste,
                                          dlg_jahr.jahr, true);
}

// Only shows the printers; the reports choose theirs in their own print dialog.
void TMain_Form::act_druckeinrichtenExecute()
{
    QPrinter printer;
    QPrintDialog PrinterSetupDialog(&printer, this);
    PrinterSetupDialog.setObjectName(QStringLiteral("PrinterSetupDialog"));
    PrinterSetupDialog.setWindowTitle(QStringLiteral("Drucker einrichten"));
    PrinterSetupDialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    Dialogs::showModal(PrinterSetupDialog);
}
