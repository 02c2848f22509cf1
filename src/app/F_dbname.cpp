/*
 * Builds the dialog from its designer form and copies the widget pointers into the public fields,
 * so callers reach them without the Ui type.
 */
#include "app/F_dbname.h"

#include "kit/ui/Help.h"
#include "kit/ui/Hints.h"
#include "ui_F_dbname.h"

Tdb_form::Tdb_form(QWidget *owner) : QDialog(owner), ui(std::make_unique<Ui::db_form>())
{
    ui->setupUi(this);
    db_name = ui->db_name;
    btn_ok = ui->btn_ok;
    btn_cancel = ui->btn_cancel;
    btn_help = ui->btn_help;
    // An 11-pixel Tahoma set on the dialog also applies to its child widgets.
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Hints without a bar: pop-up and status text alike.
    kit::ui::setHint(btn_ok, QStringLiteral("OK"));
    kit::ui::setHint(btn_cancel, QStringLiteral("Abbrechen"));
    kit::ui::setHint(btn_help, QStringLiteral("Hilfe"));
    // Help context 101 for the dialog, with the help button wired to it.
    kit::ui::setHelpContext(this, 101);
    kit::ui::connectHelpButton(btn_help);
}

// Defined here, where Ui::db_form is complete, as the unique_ptr of a forward-declared type
// requires.
Tdb_form::~Tdb_form() = default;
