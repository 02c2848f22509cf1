// List, report and export commands of the main window.
#include "app/F_main.h"

#include "data/Db_zugriff.h"
#include "kit/core/Exception.h"
#include "kit/core/FileWrite.h"
#include "kit/core/Sentences.h"
#include "kit/ui/WaitCursor.h"
#include "lists/Auswahl_dlg.h"
#include "lists/Export_data.h"
#include "lists/Export_save.h"
#include "lists/Jahr_dlg.h"
#include "lists/Text_export.h"
#include "lists/Xml_export.h"

#include <QFileDialog>

using namespace kit::ui;

namespace {

// The save step, then the writing.
void save_file(QFileDialog &dialog, lists::Export_art art, const QByteArray &bytes)
{
    // Nothing is written when the save step yields no path; a failure while writing leaves this
    // function as an exception.
    if (const auto path = lists::export_save_step(dialog, art))
        kit::writeFileWhole(*path, bytes);
}

// The guarded stretch of the address, birthday and honorary-member exports:
// the save step and the writing. A failure shows its text followed by the
// command's sentence.
void save_lines(QFileDialog &dialog, const QByteArray &bytes, const QString &sentence)
{
    // Only kit::Exception is caught here, so any other exception still reaches the caller.
    try {
        save_file(dialog, lists::Export_art::Text, bytes);
    } catch (const kit::Exception &e) {
        Dialogs::showError(kit::joinSentences(e.message(), sentence));
    }
}

} // namespace

void TMain_Form::act_exportExecute()
{
    Tdlg_auswahl dlg(this);
    if (!dlg.choose(true))
        return;
    // The cursor is taken after the selection dialog, so the user chooses under the normal cursor.
    WaitCursor cursor; // until the command ends, save dialog and error box included
    // The access object stays null until the window is first shown; the command then ends without
    // a message.
    if (!db_zugriff)
        return;
    lists::Export_data data;
    // A negative count ends the command without a file, while a count of zero still goes on to the
    // save step.
    if (data.read(*db_zugriff, dlg.stimme_liste, dlg.nummer_liste, dlg.mit_ehrenmitglieder) < 0)
        return;
    save_lines(*SaveDialog, lists::adressen_file(data),
               QStringLiteral(" Exportdatei konnte nicht angelegt werden"));
}

void TMain_Form::act_geb_listeExecute()
{
    Tdlg_auswahl dlg(this, 112);
    if (!dlg.choose(false) || !db_zugriff)
        return;
    QStringList namen, vornamen, daten, alter;
    if (db_zugriff->list_geburtstage(dlg.stimme_liste, dlg.mit_ehrenmitglieder, namen, vornamen,
                                     daten, alter) < 0)
        return;
    save_lines(*SaveDialog,
               lists::table_file(lists::geburtstage_header, {&namen, &vornamen, &daten, &alter}),
               QStringLiteral(" Die Geburtstagsliste konte nicht erstellt werden"));
}

void TMain_Form::act_ehrenlisteExecute()
{
    Tdlg_auswahl dlg(this, 107);
    if (!dlg.choose(false))
        return;
    QStringList namen, vornamen;
    // Starting at -1 makes a missing access object end the command the same way a failed read
    // does.
    int result = -1;
    {
        // The inner block limits the wait cursor to the read, so the save dialog and any error box
        // appear under the normal cursor.
        WaitCursor cursor;
        if (db_zugriff)
            result = db_zugriff->list_ehrenmitglieder(dlg.stimme_liste, namen, vornamen);
    }
    if (result < 0)
        return;
    save_lines(*SaveDialog, lists::table_file(QString(), {&namen, &vornamen}),
               QStringLiteral(" Die Liste der Ehrenmitglieder kann nicht erstellt werden"));
}

void TMain_Form::act_jahresstatistikExecute()
{
    Tdlg_auswahl dlg(this, 108);
    Tdlg_jahr jahr_dlg(this);
    // The conditions are checked in order: the year dialog appears only after a confirmed
    // selection, and the access object is tested only after both dialogs are accepted.
    if (!dlg.choose(false) || Dialogs::showModal(jahr_dlg) != mrOk || !db_zugriff)
        return;
    QStringList namen, vornamen, vereine, mitglied, summe;
    if (db_zugriff->list_jahresstatistik(dlg.stimme_liste, dlg.mit_ehrenmitglieder, jahr_dlg.jahr,
                                         namen, vornamen, vereine, mitglied, summe) < 0)
        return;
    // A failure from here on has no box of its own: the application's error
    // box shows it.
    save_file(*SaveDialog, lists::Export_art::Text,
              lists::table_file(lists::jahresstatistik_header,
                                {&namen, &vornamen, &vereine, &mitglied, &summe}));
}

void TMain_Form::act_xmlExecute()
{
    // Unlike the text exports, one try block covers the selection, the read and the save, so every
    // kit::Exception ends in the single box below.
    try {
        Tdlg_auswahl dlg(this, 120);
        if (!dlg.choose(true))
            return;
        QByteArray document;
        {
            WaitCursor cursor;
            lists::Export_data data;
            // A missing access object and a failed read throw the same text, so both reach the
            // catch as an ordinary failure.
            if (!db_zugriff || data.read(*db_zugriff, dlg.stimme_liste, dlg.nummer_liste,
                                         dlg.mit_ehrenmitglieder) < 0)
                throw kit::Exception(
                    QStringLiteral("Das Erstellen des XML-Exportes ist nicht möglich"));
            document = lists::xml_document(data);
        }
        // The XML filter is chosen on the shared dialog before the save step, since the dialog
        // serves the text exports too.
        lists::set_filter_index(*SaveDialog, lists::filter_xml);
        save_file(*SaveDialog, lists::Export_art::Xml, document);
    } catch (const kit::Exception &e) {
        Dialogs::showError(kit::joinSentences(
            e.message(), QStringLiteral(". XML-Export kann nicht erstellt werden.")));
    }
}
