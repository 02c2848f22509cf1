/*
 * Asks before a file is overwritten: a free path passes without a question, a folder is refused
 * with a warning, and an existing file is replaced only on the user's consent.
 */
#include "kit/ui/ReplaceQuestion.h"

#include "kit/ui/Dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace kit::ui {

bool replaceAllowed(const QString &path)
{
    const QFileInfo there(path);
    if (!there.exists())
        return true;
    const QString shown = QDir::toNativeSeparators(path);
    if (there.isDir()) {
        Dialogs::messageDlg(QStringLiteral("\"%1\" ist ein Ordner. Er kann nicht durch die Datei "
                                           "ersetzt werden; bitte wählen Sie einen anderen Namen.")
                                .arg(shown),
                            MsgType::Warning, mbOK);
        return false;
    }
    // Any answer other than mrYes gives false.
    return Dialogs::messageDlg(
               QStringLiteral("Die Datei \"%1\" ist bereits vorhanden. Soll sie ersetzt werden?")
                   .arg(shown),
               MsgType::Confirmation, mbYes | mbNo) == mrYes;
}

} // namespace kit::ui
