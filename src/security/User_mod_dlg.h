#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The fields and the role of one database account, entered or changed. OK
// closes only with a name, a password (when one is required) and a role;
// Abbrechen and Escape always close.
class Tdlg_user_mod : public QDialog
{
    Q_OBJECT

public:
    explicit Tdlg_user_mod(QWidget *owner = nullptr);

    // A new account needs a password; a changed one keeps its password when
    // the field stays empty.
    bool password_required = true;

    QGroupBox *grb_user_mod;
    QLineEdit *edt_id, *edt_name, *edt_sys_name, *edt_grpid, *edt_grpname, *edt_vorname,
        *edt_m_name, *edt_nachname, *edt_foll, *edt_privilege, *edt_password;
    QLabel *lbl_id, *lbl_name, *lbl_sys_name, *lbl_grpid, *lbl_grupName, *lbl_vor_name, *lbl_m_name,
        *lbl_nachname, *lbl_foll, *lbl_privilege, *lbl_password;
    // The server hashes passwords itself; the button stays hidden and off.
    QPushButton *btn_pwd;
    QGroupBox *grb_rolle;
    QComboBox *cmb_rolle;
    QPushButton *BitBtn1, *BitBtn2;

    void done(int result) override;

private:
    // The close checks; false keeps the dialog open.
    bool FormClose(int result);
    void fit_labels();
};
