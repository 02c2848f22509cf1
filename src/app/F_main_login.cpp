// The login loop of the main window's first showing.
#include "app/F_main.h"

#include "app/F_splashscreen.h"
#include "data/Db_zugriff.h"
#include "data/Operation.h"

#include <QComboBox>
#include <QLineEdit>
#include <utility>

QString TMain_Form::run_login()
{
    if (!SplashScreen)
        return {};
    QString datenbank;
    // The window closes once its showing is over: closing it from inside its
    // own show event would leave it on the screen.
    const auto closeLater = [this] {
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
    };
    if (SplashScreen->modalResult() != kit::ui::mrOk) {
        closeLater();
    } else {
        for (;;) {
            // The window's user and password are 8-bit texts.
            user = data::ansi(SplashScreen->edt_user->text());
            passwort = data::ansi(SplashScreen->edt_passwort->text());
            recht.clear();
            const QString server = SplashScreen->db_server->currentText();
            datenbank = SplashScreen->DB_name->currentText();
            if (db_zugriff->login(user, passwort, recht, datenbank, server) == 0) {
                recht = db_zugriff->get_rolle(user);
                apply_rolle(recht);
                break;
            }
            // The form comes back with what was typed; Cancel ends the program
            // without a further attempt.
            if (SplashScreen->show_modal() != kit::ui::mrOk) {
                passwort.clear();
                closeLater();
                break;
            }
        }
    }
    delete std::exchange(SplashScreen, nullptr);
    return datenbank;
}
