/*
 * Sets up the member chooser for deleting. The generated form is built, the grid gets four column
 * titles, and Yes and No end the dialog with kit::ui's yes and no results.
 */
#include "card/Dlg_delete.h"

#include "kit/ui/Dialogs.h"
#include "kit/ui/Help.h"

Tdlg_delete::Tdlg_delete(QWidget *owner) : Tmitglied_grid_dlg(owner)
{
    setupUi(this);
    // Help in the title bar, no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowContextHelpButtonHint);
    // mrYes is the same result the Yes button ends with.
    set_up_grid(stg_delete, hct_delete,
                {QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Vorname"),
                 QStringLiteral("Kategorie")},
                help_context, kit::ui::mrYes);
    connect(btn_ja, &QPushButton::clicked, this, [this] { done(kit::ui::mrYes); });
    connect(btn_nein, &QPushButton::clicked, this, [this] { done(kit::ui::mrNo); });
    kit::ui::connectHelpButton(btn_hilfe);
}
