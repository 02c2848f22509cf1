#pragma once

#include <QDialog>
#include <memory>

class QPlainTextEdit;
class QPushButton;

namespace Ui {
class db_form;
}

// The editor of one list file of the login form: the list as lines of a memo.
// The login form's "..." buttons make, drive and free it.
class Tdb_form : public QDialog
{
    Q_OBJECT

public:
    explicit Tdb_form(QWidget *owner = nullptr);
    ~Tdb_form() override;

    QPlainTextEdit *db_name = nullptr;
    QPushButton *btn_ok = nullptr;
    QPushButton *btn_cancel = nullptr;
    QPushButton *btn_help = nullptr;

private:
    std::unique_ptr<Ui::db_form> ui;
};
