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

// The address list printed or as PDF; a failed run, or none to make, is
// raised for the application-wide box.
void adressliste(TMain_Form &form, int helpContext, bool pdf)
{
    Tdlg_auswahl dlg_auswahl(&form, helpContext);
    if (!dlg_auswahl.choose(true))
        return;
    if (!form.db_zugriff ||
        form.db_zugriff->print_adressliste(dlg_auswahl.stimme_liste, dlg_auswahl.nummer_liste,
                                           dlg_auswahl.mit_ehrenmitglieder, pdf) < 0)
        throw kit::Exception(QStringLiteral("Liste konnte nicht erstellt werden"));
}

// The birthday list; its run reports its own failure.
void geburtstage(TMain_Form &form, int helpContext, bool pdf)
{
    Tdlg_auswahl dlg_auswahl(&form, helpContext);
    if (dlg_auswahl.choose(false) && form.db_zugriff)
        form.db_zugriff->print_geburtstage(dlg_auswahl.mit_ehrenmitglieder,
                                           dlg_auswahl.stimme_liste, pdf);
}

// The year statistics after the choice and the year.
void jahresstatistik(TMain_Form &form, int helpContext, bool pdf)
{
    Tdlg_auswahl dlg_auswahl(&form, helpContext);
    if (!dlg_auswahl.choose(false))
        return;
    Tdlg_jahr dlg_jahr(&form);
    if (Dialogs::showModal(dlg_jahr) == mrOk && form.db_zugriff)
        form.db_zugriff->print_jahresstatistik(dlg_auswahl.mit_ehrenmitglieder,
                                               dlg_auswahl.stimme_liste, dlg_jahr.jahr, pdf);
}

} // namespace

void TMain_Form::act_etiketExecute()
{
    Tdlg_auswahl dlg_auswahl(this, 109);
    if (!dlg_auswahl.choose(false))
        return;
    if (!db_zugriff ||
        db_zugriff->print_etiketten(dlg_auswahl.stimme_liste, dlg_auswahl.mit_ehrenmitglieder) < 0)
        throw kit::Exception(QStringLiteral("Eticketten können nicht gedruckt werden"));
}

void TMain_Form::act_mListeExecute()
{
    adressliste(*this, 110, false);
}

void TMain_Form::acm_mitglieder_pdfExecute()
{
    adressliste(*this, 119, true);
}

void TMain_Form::act_geb_list_druckExecute()
{
    geburtstage(*this, 112, false);
}

void TMain_Form::acm_geblist_pdfExecute()
{
    geburtstage(*this, 119, true);
}

void TMain_Form::act_jahresstatistik_druckExecute()
{
    jahresstatistik(*this, 111, false);
}

void TMain_Form::Action1Execute()
{
    jahresstatistik(*this, 119, true);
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
