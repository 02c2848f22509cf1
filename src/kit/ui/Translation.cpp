/*
 * Installs Qt's German base catalogue at most once per application, keeping the installed
 * translator in a function-local static.
 */
#include "kit/ui/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kit::ui {

bool loadQtGerman()
{
    static QTranslator *translator = nullptr;
    if (translator)
        return true;
    auto *loaded = new QTranslator(QCoreApplication::instance());
    // The program is German whatever the machine's language is.
    if (!loaded->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Because the static stays null after a failed load, a later call tries again.
        delete loaded;
        return false;
    }
    QCoreApplication::installTranslator(loaded);
    translator = loaded;
    return true;
}

} // namespace kit::ui
