/*
 * A modal year prompt whose done() runs the close rule before any close. A valid entry is stored
 * in jahr, and a refused close keeps the dialog open. Escape without modifiers is swallowed so
 * that it cannot reject the dialog.
 */
#include "lists/Jahr_dlg.h"

#include "kit/core/Exception.h"
#include "kit/core/Sentences.h"
#include "kit/text/Numbers.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/Help.h"

#include <QKeyEvent>

Tdlg_jahr::Tdlg_jahr(QWidget *owner) : QDialog(owner)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Fixed at the size the designer form gives it, so it cannot be resized.
    setFixedSize(size());
    kit::ui::setHelpContext(this, help_context);
    connect(btn_ok, &QPushButton::clicked, this, &QDialog::accept);
    kit::ui::connectHelpButton(btn_hilfe);
}

bool Tdlg_jahr::FormClose()
{
    const QString text = edt_jahr->text();
    // Text of fewer than four characters, such as "12", gets the format warning without any
    // attempt at conversion.
    if (text.size() < 4) {
        kit::ui::Dialogs::messageDlg(
            QStringLiteral("Die Jahrzahl muss im Format YYYY eingegeben werden"),
            kit::ui::MsgType::Warning, kit::ui::mbOK);
        return false;
    }
    try {
        // jahr changes only when the conversion succeeds. A refused text leaves the earlier value
        // in place.
        jahr = kit::text::strToInt(text);
        return true;
    } catch (const kit::ConvertError &e) {
        kit::ui::Dialogs::messageDlg(
            kit::joinSentences(e.message(),
                               QStringLiteral(" Eine Jahrzahl besteht aus vier Ziffern.")),
            kit::ui::MsgType::Warning, kit::ui::mbOK);
        return false;
    }
}

// OK and the close box (through reject) both end here; a refused close
// leaves the dialog open with the text as it was.
void Tdlg_jahr::done(int result)
{
    if (FormClose())
        QDialog::done(result);
}

void Tdlg_jahr::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Escape is consumed; with a modifier the key goes on to QDialog as usual.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
