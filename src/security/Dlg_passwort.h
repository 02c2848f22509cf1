#pragma once

#include "ui_Dlg_passwort.h"

#include <QDialog>

// Asks for the old password, the new one and the new one again; the fields
// show no typed character and take at most eight. The dialog closes with OK
// only when all three are filled and the two new entries are equal; otherwise
// it empties all three and starts again in the first. Cancel and Escape
// always close it.
class Tdlg_passwort : public QDialog, public Ui::Tdlg_passwort
{
    Q_OBJECT

public:
    static constexpr int help_context = 101;

    explicit Tdlg_passwort(QWidget *owner = nullptr);
    // Nothing typed outlives the dialog.
    ~Tdlg_passwort() override;

    // The closing rule, whatever the result.
    void done(int result) override;
    // Escape acts as the cancel button.
    void reject() override;

    void btn_cancelClick();

private:
    void clear_fields();
};
