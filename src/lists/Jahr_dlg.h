#pragma once

#include "ui_Jahr_dlg.h"

#include <QDialog>

// Asks for the year of the year statistics. It closes only when edt_jahr
// holds four characters that make an integer ("0999" is 999, "-123" is
// -123; there is no range check): then jahr holds it. Otherwise every close,
// by OK, Enter, the close box or Alt+F4, is refused with a warning. Escape
// does nothing. A command reads jahr after OK only; the close box with a
// valid year ends the command without output.
class Tdlg_jahr : public QDialog, public Ui::Tdlg_jahr
{
    Q_OBJECT

public:
    static constexpr int help_context = 111;

    explicit Tdlg_jahr(QWidget *owner = nullptr);

    int jahr = 0;

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The close rule: true when the dialog may close.
    bool FormClose();
};
