#pragma once

#include <QDialog>
#include <QPixmap>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class SplashScreen;
}

// The login form: user name, password, database and server. It never touches
// the database; the main window reads its four texts after it closed with OK.
// The database and server names it offers come from the list files
// "mitglieder.dbs" and "mitglieder.ser" in the working folder.
class TSplashScreen : public QDialog
{
    Q_OBJECT

public:
    explicit TSplashScreen(QWidget *owner = nullptr);
    ~TSplashScreen() override;

    // Shows the form modally through the dialog seam and keeps the result,
    // which the main window reads after the program entry showed the form.
    int show_modal();
    int modalResult() const { return m_modalResult; }

    // OK is refused while user name or password is empty.
    void done(int result) override;

    void btn_new_dbClick();
    void btn_serverClick();

    QFrame *Panel1 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *lbl_user = nullptr;
    QLabel *lbl_passwort = nullptr;
    QLabel *lbl_db = nullptr;
    QLabel *lbl_server = nullptr;
    QLineEdit *edt_user = nullptr;
    QLineEdit *edt_passwort = nullptr;
    QComboBox *DB_name = nullptr;
    QComboBox *db_server = nullptr;
    QPushButton *btn_ok = nullptr;
    QPushButton *btn_cancle = nullptr;
    QPushButton *btn_new_db = nullptr;
    QPushButton *btn_server = nullptr;

private:
    void FormCreate();
    void edit_list(QComboBox *combo, const QString &fileName, const QString &caption,
                   const QString &failure);

    std::unique_ptr<Ui::SplashScreen> ui;
    int m_modalResult = 0;
};

// The one login form; null before the program entry makes it and after the
// main window destroyed it.
extern TSplashScreen *SplashScreen;

// The start picture beneath the login form, black and white.
QPixmap start_picture();
// The program's emblem, for the window icon and the about box.
QPixmap program_emblem(int size);
