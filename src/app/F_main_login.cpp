// The login loop of the main window's first showing.
#include "app/F_main.h"

#include "app/F_splashscreen.h"
#include "data/Db_stand.h"
#include "data/Db_zugriff.h"
#include "data/Operation.h"
#include "kit/ui/Dialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <utility>

namespace {

// Said once, instead of a failure on every card: the database needs the
// upgrade first, which only the server's administrator can run.
QString zu_alt_text(const QString &datenbank, const QString &stand)
{
    // restore writes this before it takes the database's code away and the
    // schema's code writes the version anew: until then no trigger guards
    // the rows.
    if (stand.startsWith(QStringLiteral("restore ")))
        return QStringLiteral("Die Datenbank „%1“ wird gerade mit restore zurückgeholt, oder ein "
                              "restore wurde abgebrochen: ihre Sichten, Prozeduren und Trigger "
                              "fehlen noch. Bis restore fertig ist, ist keine Anmeldung an dieser "
                              "Datenbank möglich.\n\n"
                              "Läuft kein restore mehr, räumt der Befehl\n\n"
                              "    scripts/db-server restore-aufraeumen %1\n\n"
                              "auf dem Server auf, was er hinterlassen hat; wo der Code dann "
                              "noch fehlt, legt ihn scripts/db-server upgrade %1 an.")
            .arg(datenbank);
    const QString wie = stand.trimmed().isEmpty()
                            ? QStringLiteral("trägt keinen Versionsstand")
                            : (data::version_aelter(stand, data::db_version_noetig)
                                   ? QStringLiteral("hat den Stand %1").arg(stand.trimmed())
                                   : QStringLiteral("hat den Stand %1, aber ihr fehlen Spalten")
                                         .arg(stand.trimmed()));
    return QStringLiteral("Die Datenbank „%1“ %2; dieses Programm braucht den Stand %3.\n\n"
                          "Bitte lassen Sie die Datenbank auf dem Server mit dem Befehl\n\n"
                          "    scripts/db-server upgrade %1\n\n"
                          "auf den neuen Stand bringen. Dabei bleiben alle Mitglieder und "
                          "Einträge erhalten. Bis dahin ist keine Anmeldung an dieser Datenbank "
                          "möglich.")
        .arg(datenbank, wie, data::db_version_noetig);
}

} // namespace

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
                // A database older than the program is refused before any
                // card could meet a missing column; the form comes back, so
                // another database may be chosen.
                QString stand;
                const int aktuell = db_zugriff->check_db_stand(stand);
                if (aktuell > 0) {
                    recht = db_zugriff->get_rolle(user);
                    apply_rolle(recht);
                    break;
                }
                db_zugriff->close_connection();
                if (aktuell == 0)
                    kit::ui::Dialogs::messageDlg(zu_alt_text(datenbank, stand),
                                                 kit::ui::MsgType::Warning, kit::ui::mbOK, 0);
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
