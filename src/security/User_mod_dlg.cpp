/*
 * Builds the dialog for entering or changing one database account: labelled line edits in one
 * group box, a role combo box in another, and OK and Abbrechen buttons. The constructor lays
 * everything out at fixed pixel positions, then fit_labels widens the layout when a label's text
 * needs more than the 70 pixels allowed. Every close goes through done, which asks FormClose and
 * closes only when its checks pass.
 */
#include "security/User_mod_dlg.h"

#include "kit/ui/Dialogs.h"
#include "kit/ui/Help.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Puts the label 4 pixels below the edit's top, which centres 13 pixels of label on 21 pixels of
// edit (4 + 13 + 4); the label comes back through the reference, the edit as the result.
QLineEdit *edit(QWidget *parent, QLabel *&label, const QString &caption, int top, int width)
{
    label = new QLabel(caption, parent);
    label->setGeometry(16, top + 4, 70, 13);
    auto *e = new QLineEdit(parent);
    e->setGeometry(88, top, width, 21);
    return e;
}

} // namespace

Tdlg_user_mod::Tdlg_user_mod(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("dlg_user_mod"));
    setWindowTitle(QStringLiteral("Benutzer änderungen"));
    kit::ui::setHelpContext(this, 124);
    setFixedSize(429, 447);

    grb_user_mod = new QGroupBox(QStringLiteral("Benuzer"), this);
    grb_user_mod->setGeometry(9, 8, 410, 297);
    QWidget *g = grb_user_mod;
    edt_id = edit(g, lbl_id, QStringLiteral("Benutzer ID"), 20, 50);
    edt_name = edit(g, lbl_name, QStringLiteral("Name"), 44, 310);
    edt_sys_name = edit(g, lbl_sys_name, QStringLiteral("Systemname"), 69, 310);
    edt_grpid = edit(g, lbl_grpid, QStringLiteral("Gruppen ID"), 93, 50);
    edt_grpname = edit(g, lbl_grupName, QStringLiteral("Gruppenname"), 118, 310);
    edt_vorname = edit(g, lbl_vor_name, QStringLiteral("Vorname"), 142, 310);
    edt_m_name = edit(g, lbl_m_name, QStringLiteral("Übername"), 166, 310);
    edt_nachname = edit(g, lbl_nachname, QStringLiteral("Nachname"), 191, 310);
    edt_foll = edit(g, lbl_foll, QStringLiteral("Kontrolle"), 215, 310);
    // Read-only and without focus, so Tab skips it and the user cannot type into it.
    edt_foll->setReadOnly(true);
    edt_foll->setFocusPolicy(Qt::NoFocus);
    edt_privilege = edit(g, lbl_privilege, QStringLiteral("Beschrieb"), 240, 310);
    edt_password = edit(g, lbl_password, QStringLiteral("Passwort"), 264, 210);
    // A password is never shown as typed.
    edt_password->setEchoMode(QLineEdit::Password);
    btn_pwd = new QPushButton(QStringLiteral("verschlüsseln"), g);
    btn_pwd->setGeometry(304, 262, 97, 25);
    btn_pwd->setVisible(false);
    btn_pwd->setEnabled(false);

    grb_rolle = new QGroupBox(QStringLiteral("Rolle"), this);
    grb_rolle->setGeometry(9, 319, 410, 73);
    cmb_rolle = new QComboBox(grb_rolle);
    cmb_rolle->setGeometry(16, 32, 377, 21);
    cmb_rolle->setEditable(false);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setGeometry(130, 408, 81, 25);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Abbrechen"), this);
    BitBtn2->setGeometry(218, 408, 81, 25);
    // accept and reject both end in the overridden done, so OK is checked there before the dialog
    // closes.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Runs last because it moves and resizes widgets that must already exist.
    fit_labels();
}

void Tdlg_user_mod::fit_labels()
{
    // The labels take what their text needs at the fonts at hand; when that
    // is more than the 70 pixels of the form, the edits, the boxes and the
    // dialog move over or grow by the difference.
    const QList<QLabel *> labels = {lbl_id,       lbl_name,      lbl_sys_name, lbl_grpid,
                                    lbl_grupName, lbl_vor_name,  lbl_m_name,   lbl_nachname,
                                    lbl_foll,     lbl_privilege, lbl_password};
    int labelWidth = 70;
    int labelHeight = 13;
    for (const QLabel *l : labels) {
        // A little air beside the edit and above capitals with umlauts.
        labelWidth = qMax(labelWidth, l->sizeHint().width() + 4);
        labelHeight = qMax(labelHeight, l->sizeHint().height() + 4);
    }
    // Example: a widest label hint of 86 gives labelWidth 90 and extra 20, so the edits move from
    // 88 to 108 and the boxes and dialog grow by 20.
    const int extra = labelWidth - 70;
    for (QLabel *l : labels) {
        // Gets back the edit's top, since edit() placed each label 4 below it; (21 - labelHeight)
        // / 2 then centres the label, e.g. 2 for a height of 17.
        const int editTop = l->y() - 4;
        l->setGeometry(16, editTop + (21 - labelHeight) / 2, labelWidth, labelHeight);
    }
    if (extra == 0)
        return;
    // Direct children only: the edits and btn_pwd move, while the labels are skipped and stay at x
    // 16.
    for (QWidget *w : grb_user_mod->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!qobject_cast<QLabel *>(w))
            w->move(w->x() + extra, w->y());
    }
    grb_user_mod->resize(grb_user_mod->width() + extra, grb_user_mod->height());
    grb_rolle->resize(grb_rolle->width() + extra, grb_rolle->height());
    // Half the extra, so the two buttons stay centred in the wider dialog.
    BitBtn1->move(BitBtn1->x() + extra / 2, BitBtn1->y());
    BitBtn2->move(BitBtn2->x() + extra / 2, BitBtn2->y());
    setFixedSize(width() + extra, height());
}

void Tdlg_user_mod::done(int result)
{
    if (FormClose(result))
        QDialog::done(result);
}

bool Tdlg_user_mod::FormClose(int result)
{
    // Cancelling needs nothing: the dialog can always be left.
    if (result != QDialog::Accepted)
        return true;
    bool ok = true;
    // Both checks run before returning, so one click on OK can show both warnings.
    if (edt_name->text().isEmpty() || (password_required && edt_password->text().isEmpty())) {
        ok = false;
        kit::ui::Dialogs::messageDlg(
            QStringLiteral("Benutzername und Passwort müssen vorhanden sein"),
            kit::ui::MsgType::Warning, kit::ui::mbOK);
    }
    if (cmb_rolle->currentText().isEmpty()) {
        ok = false;
        kit::ui::Dialogs::messageDlg(
            QStringLiteral("Dem Benutzername muss eine Rolle zugeteilt werden"),
            kit::ui::MsgType::Warning, kit::ui::mbOK);
    }
    return ok;
}
