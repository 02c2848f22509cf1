#include "app/Startup.h"

#include "app/F_main.h"
#include "app/F_splashscreen.h"
#include "data/Main_dm.h"
#include "data/Registry_key.h"
#include "data/Sec_dm.h"
#include "kit/core/Exception.h"
#include "kit/core/Sentences.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/Translation.h"

#include <QApplication>
#include <QIcon>
#include <memory>

using kit::ui::Dialogs;

namespace {

// Frees what start-up made, in the reverse order, when the entry returns.
struct Globals
{
    ~Globals()
    {
        delete std::exchange(SplashScreen, nullptr);
        delete std::exchange(Main_Form, nullptr);
        delete std::exchange(dm_main, nullptr);
        delete std::exchange(dm_sec, nullptr);
    }
};

void startupFailure(const QString &text)
{
    Dialogs::messageDlg(text, kit::ui::MsgType::Error, kit::ui::mbOK, 0);
}

} // namespace

int harvelon_start(const std::function<void(const QString &step)> &after_step)
{
    const auto done = [&](const char *step) {
        if (after_step)
            after_step(QString::fromLatin1(step));
    };
    Globals globals;
    try {
        // The name alone: a display name of its own would be appended to the
        // caption of every window in its title bar.
        QApplication::setApplicationName(QStringLiteral("Harvelon"));
        QApplication::setWindowIcon(QIcon(program_emblem(64)));
        // Qt's own dialogs (files, printing, standard buttons) in German.
        kit::ui::loadQtGerman();
        use_registry_key();
        done("Title");
        Main_Form = new TMain_Form(nullptr);
        done("Main_Form");
        dm_sec = new Tdm_sec;
        done("dm_sec");
        dm_main = new Tdm_main;
        done("dm_main");
        SplashScreen = new TSplashScreen(nullptr);
        done("SplashScreen");
        SplashScreen->show_modal();
        // The loop shows the main window; its first showing runs the login.
        QMetaObject::invokeMethod(
            Main_Form, [] { Main_Form->show(); }, Qt::QueuedConnection);
        return QApplication::exec();
    } catch (const kit::Exception &e) {
        startupFailure(kit::joinSentences(
            e.message(), QStringLiteral(". Programm kann nicht gestartet werden.")));
    } catch (...) {
        startupFailure(QStringLiteral("Es ist ein nicht abgefangener Fehler aufgetreten. "
                                      "Es ist ein schwerer Ausnahmefehler aufgetreten."));
    }
    return 1;
}
