#pragma once

#include <QDialog>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;

namespace Ui {
class dlg_info;
}

// The about box. It reads the program and database versions itself, through
// an access object of its own, once each time it is shown.
class Tdlg_info : public QDialog
{
    Q_OBJECT

public:
    explicit Tdlg_info(QWidget *owner = nullptr);
    ~Tdlg_info() override;

    // The maker's web site, the link's text and target.
    static QString web_address();

    void FormActivate();
    void LinkLabel1LinkClick(const QString &link);

    QFrame *Panel1 = nullptr;
    QLabel *ProgramIcon = nullptr;
    QLabel *ProductName = nullptr;
    QLabel *Version = nullptr;
    QLabel *lbl_client = nullptr;
    QLabel *lbl_prog = nullptr;
    QLabel *lbl_db = nullptr;
    QLabel *Copyright = nullptr;
    QLabel *Comments = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *LinkLabel1 = nullptr;
    QPushButton *btn_ok = nullptr;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::dlg_info> ui;
    // Set at the first activation of a showing: a message box that takes the
    // focus away and gives it back must not read the versions again.
    bool m_read = false;
};
