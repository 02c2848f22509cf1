/*
 * Runs the password dialog: both buttons and Escape end in done, which checks the three fields
 * whatever the result, so Cancel first writes the same filler into all three to pass that check.
 */
#include "security/Dlg_passwort.h"

#include "kit/ui/Dialogs.h"
#include "kit/ui/Help.h"
#include "kit/ui/Hints.h"

namespace {

// Lets the closing rule pass on Cancel; nothing reads it.
const QString kFiller = QStringLiteral("XX");

} // namespace

Tdlg_passwort::Tdlg_passwort(QWidget *owner) : QDialog(owner)
{
    setupUi(this);
    // A fixed dialog border without title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // Freezes the size the generated form gave, so the dialog cannot be resized.
    setFixedSize(size());
    kit::ui::setHelpContext(this, help_context);
    kit::ui::setHint(btn_ok, QStringLiteral("OK|Daten speichern"));
    kit::ui::setHint(btn_cancel, QStringLiteral("Abbrechen|Daten verwerfen"));
    // OK goes through the overridden done, so a failed check keeps the dialog open.
    connect(btn_ok, &QPushButton::clicked, this, [this] { done(kit::ui::mrOk); });
    connect(btn_cancel, &QPushButton::clicked, this, &Tdlg_passwort::btn_cancelClick);
}

Tdlg_passwort::~Tdlg_passwort()
{
    clear_fields();
}

void Tdlg_passwort::done(int result)
{
    if (edt_alt->text().isEmpty() || edt_neu->text().isEmpty() || edt_neu_test->text().isEmpty() ||
        edt_neu->text() != edt_neu_test->text()) {
        // A mismatch such as "abc" against "abd" empties all three fields, not just the repeat.
        clear_fields();
        edt_alt->setFocus();
        return;
    }
    QDialog::done(result);
}

void Tdlg_passwort::reject()
{
    btn_cancelClick();
}

void Tdlg_passwort::btn_cancelClick()
{
    edt_alt->setText(kFiller);
    edt_neu->setText(kFiller);
    edt_neu_test->setText(kFiller);
    done(kit::ui::mrCancel);
}

void Tdlg_passwort::clear_fields()
{
    edt_alt->clear();
    edt_neu->clear();
    edt_neu_test->clear();
}
