/*
 * Sets up the search-hit chooser on the shared member-grid dialog: three column titles, hints on
 * the buttons, OK accepting and Cancel rejecting.
 */
#include "card/Dlg_sucherg.h"

#include "kit/ui/Help.h"
#include "kit/ui/Hints.h"

Tdlg_sucherg::Tdlg_sucherg(QWidget *owner) : Tmitglied_grid_dlg(owner)
{
    setupUi(this);
    // QDialog::Accepted is the result OK ends with, where the deletion chooser passes mrYes.
    set_up_grid(stg_delete, hct_delete,
                {QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Vorname")},
                help_context, QDialog::Accepted);
    kit::ui::setHint(btn_ja, QStringLiteral("OK|Daten speichern"));
    kit::ui::setHint(btn_nein, QStringLiteral("Abbrechen|Daten verwerfen"));
    kit::ui::setHint(btn_hilfe, QStringLiteral("Hilfe|Hilfe aufrufen"));
    connect(btn_ja, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn_nein, &QPushButton::clicked, this, &QDialog::reject);
    kit::ui::connectHelpButton(btn_hilfe);
}
