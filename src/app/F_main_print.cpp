// Print and PDF commands of the main window and the printer set-up.
#include "app/F_main.h"
#include "data/Db_zugriff.h"
#include "kit/core/Exception.h"
#include "kit/report/PrinterSetup.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/WaitCursor.h"
#include "lists/Auswahl_dlg.h"
#include "lists/Jahr_dlg.h"

using kit::ui::Dialogs;
using kit::ui::mrOk;

namespace {

// From the choice on, a list run may take a while: the hourglass until the
// command ends (its dialogs show the normal cursor), and the window painted
// where the closed dialog stood.
struct Lauf
{
    Lauf() { kit::ui::repaintWindows(); }
    kit::ui::WaitCursor cursor;
};

// The address list printed or as PDF; a failed run, or none to make, is
// raised for the application-wide box.
void adressliste(TMain_Form &form, int helpContext, bool pdf)
{
    Tdlg_auswahl dlg_auswahl(&form, helpContext);
    if (!dlg_auswahl.choose(true))
        return;
    const Lauf lauf;
    if (!form.db_zugriff ||
        form.db_zugriff->print_adressliste(dlg_auswahl.stimme_liste, dlg_auswahl.nummer_liste,
                                           dlg_auswahl.mit_ehrenmitglieder, pdf) < 0)
        throw kit::Exception(QStringLiteral("Liste konnte nicht erstellt werden"));
}

// The birthday list; its run reports its own failure.
void geburtstage(TMain_Form &form, int helpContext, bool pdf)
{
    Tdlg_auswahl dlg_auswahl(&form, helpContext);
    if (!dlg_auswahl.choose(false) || !form.db_zugriff)
        return;
    const Lauf lauf;
    form.db_zugriff->print_geburtstage(dlg_auswahl.mit_ehrenmitglieder, dlg_auswahl.stimme_liste,
                                       pdf);
}

// The year statistics after the choice and the year.
void jahresstatistik(TMain_Form &form, int helpContext, bool pdf)
{
    Tdlg_auswahl dlg_auswahl(&form, helpContext);
    if (!dlg_auswahl.choose(false))
        return;
    Tdlg_jahr dlg_jahr(&form);
    if (Dialogs::showModal(dlg_jahr) != mrOk || !form.db_zugriff)
        return;
    const Lauf lauf;
    form.db_zugriff->print_jahresstatistik(dlg_auswahl.mit_ehrenmitglieder,
                                           dlg_auswahl.stimme_liste, dlg_jahr.jahr, pdf);
}

} // namespace

void TMain_Form::act_etiketExecute()
{
    Tdlg_auswahl dlg_auswahl(this, 109);
    if (!dlg_auswahl.choose(false))
        return;
    const Lauf lauf;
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

// Chooses the printer and its settings that the following prints preselect.
void TMain_Form::act_druckeinrichtenExecute()
{
    kit::report::PrinterSetup::choose(this);
}
