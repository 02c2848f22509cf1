/*
 * Sets up the search prompt at its designed fixed size, with hints on its three buttons, OK
 * accepting and Cancel rejecting.
 */
#include "card/Dlg_suche.h"

#include "kit/ui/Help.h"
#include "kit/ui/Hints.h"

Tdlg_suche::Tdlg_suche(QWidget *owner) : QDialog(owner)
{
    setupUi(this);
    // Leaving out the system-menu and close hints gives a title bar with no buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    kit::ui::setHelpContext(this, help_context);
    kit::ui::setHint(btn_ok, QStringLiteral("OK|Daten speichern"));
    kit::ui::setHint(btn_cancel, QStringLiteral("Abbrechen|Daten verwerfen"));
    kit::ui::setHint(btn_help, QStringLiteral("Hilfe|Hilfe aufrufen"));
    connect(btn_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    kit::ui::connectHelpButton(btn_help);
}
