#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class Tdb_zugriff;
class Tdlg_user_mod;

namespace kit::ui {
class HeaderControl;
class StringGrid;
} // namespace kit::ui

// The server's accounts of the program, one row each, with the popup commands
// that create, change, delete, activate and deactivate the account of the
// current row. The grid is read again whenever the dialog becomes active and
// after every command.
class Tdlg_user : public QDialog
{
    Q_OBJECT

public:
    explicit Tdlg_user(QWidget *owner = nullptr);
    ~Tdlg_user() override;

    kit::ui::StringGrid *stg_user;
    QPushButton *btn_ok;
    kit::ui::HeaderControl *hct_user;
    QLabel *lbl_user;
    QPushButton *btn_neu, *btn_delete, *btn_mod;
    QMenu *pom_user;
    QAction *NeuerUser1, *Userbearbeiten1, *Userlschen1, *mnu_aktiv, *mnu_inaktiv;

    std::unique_ptr<Tdb_zugriff> db_zugriff;
    QStringList lst_uid, lst_gid, lst_user_name, lst_first_name, lst_middle_name, lst_last_name,
        lst_system_user_name, lst_group_name, lst_user_privilege, lst_user_active, lst_host;

    void fill_user_grid();

    void btn_neuClick();
    void btn_modClick();
    void btn_deleteClick();
    void mnu_aktivClick();
    void mnu_inaktivClick();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void hct_userSectionResize();
    // Scrolls the captions along with the grid.
    void follow_grid();
    // Name and host of the account in the grid's current row.
    QString current_name() const;
    QString current_host() const;
    // The edit dialog's values, as the account operations take them.
    void write_account(Tdlg_user_mod &d, bool create);
};
