/*
 * Sends every message box and modal dialog through a replaceable handler kept in a function-local
 * static; with no handler installed, a real QMessageBox or exec() is used. The box takes its
 * German caption and its icon from MsgType and adds one button per requested flag.
 * quietErrorsForThisStep silences plain error boxes until kit::whenStepEnds runs its callback.
 */
#include "kit/ui/Dialogs.h"

#include "kit/core/Step.h"

#include "kit/ui/Help.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

namespace kit::ui {

namespace {

Dialogs::MessageHandler &messageHandler()
{
    // Created on first use and empty until setMessageHandler installs a handler.
    static Dialogs::MessageHandler handler;
    return handler;
}

Dialogs::ModalHandler &modalHandler()
{
    static Dialogs::ModalHandler handler;
    return handler;
}

QString captionOf(MsgType type)
{
    switch (type) {
    case MsgType::Warning:
        return QStringLiteral("Warnung");
    case MsgType::Error:
        return QStringLiteral("Fehler");
    case MsgType::Information:
        return QStringLiteral("Information");
    case MsgType::Confirmation:
        return QStringLiteral("Bestätigen");
    case MsgType::Custom:
        break;
    }
    // Custom messages, and any value the switch does not handle, use the application's display
    // name as caption.
    return QApplication::applicationDisplayName();
}

QMessageBox::Icon iconOf(MsgType type)
{
    switch (type) {
    case MsgType::Warning:
        return QMessageBox::Warning;
    case MsgType::Error:
        return QMessageBox::Critical;
    case MsgType::Information:
        return QMessageBox::Information;
    case MsgType::Confirmation:
        return QMessageBox::Question;
    case MsgType::Custom:
        break;
    }
    return QMessageBox::NoIcon;
}

int showMessageBox(const Message &message)
{
    QMessageBox box(iconOf(message.type), captionOf(message.type), message.text,
                    QMessageBox::NoButton, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText); // texts carry member data: never markup
    // F1 in a box with a help context opens that topic (see ApplicationEvents).
    if (message.helpContext != 0)
        setHelpContext(&box, message.helpContext);
    struct Button
    {
        MsgButton flag;
        const char *caption;
        QMessageBox::ButtonRole role;
        int result;
    };
    // Buttons are added in this order. mbHelp has no entry here, so it never adds a button.
    static const Button buttons[] = {
        {mbYes, "&Ja", QMessageBox::YesRole, mrYes},
        {mbNo, "&Nein", QMessageBox::NoRole, mrNo},
        {mbOK, "OK", QMessageBox::AcceptRole, mrOk},
        {mbCancel, "Abbrechen", QMessageBox::RejectRole, mrCancel},
        {mbAbort, "&Abbrechen", QMessageBox::RejectRole, mrAbort},
        {mbRetry, "&Wiederholen", QMessageBox::AcceptRole, mrRetry},
        {mbIgnore, "&Ignorieren", QMessageBox::AcceptRole, mrIgnore},
    };
    QHash<QAbstractButton *, int> results;
    for (const Button &b : buttons) {
        if (message.buttons & b.flag)
            results.insert(box.addButton(QString::fromUtf8(b.caption), b.role), b.result);
    }
    // When no requested flag matches a button, for example buttons = mbHelp alone, a single OK
    // button is shown.
    if (results.isEmpty())
        results.insert(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), mrOk);
    box.exec();
    // A box closed without clicking a button has no entry in results, so it yields mrCancel.
    return results.value(box.clickedButton(), mrCancel);
}

} // namespace

namespace {

bool &quietErrors()
{
    static bool quiet = false;
    return quiet;
}

} // namespace

void Dialogs::quietErrorsForThisStep()
{
    // If errors are already quiet, no second end-of-step callback is registered.
    if (quietErrors())
        return;
    quietErrors() = true;
    kit::whenStepEnds([] { quietErrors() = false; });
}

int Dialogs::messageDlg(const QString &text, MsgType type, int buttons, int helpContext)
{
    // Only an Error with exactly mbOK is suppressed, and it answers mrOk as if OK were clicked;
    // every other box still shows.
    if (quietErrors() && type == MsgType::Error && buttons == mbOK)
        return mrOk;
    const Message message{text, type, buttons, helpContext};
    // An installed handler replaces the real box completely.
    if (messageHandler())
        return messageHandler()(message);
    return showMessageBox(message);
}

void Dialogs::showError(const QString &text)
{
    messageDlg(text, MsgType::Error, mbOK, 0);
}

int Dialogs::showModal(QDialog &dialog)
{
    if (modalHandler())
        return modalHandler()(dialog);
    const int code = dialog.exec();
    if (code == QDialog::Accepted)
        return mrOk;
    if (code == QDialog::Rejected)
        return mrCancel;
    // Any other code set with done() is passed through unchanged.
    return code;
}

Dialogs::MessageHandler Dialogs::setMessageHandler(MessageHandler handler)
{
    // exchange installs the new handler and returns the old one, so a test can restore it
    // afterwards.
    return std::exchange(messageHandler(), std::move(handler));
}

Dialogs::ModalHandler Dialogs::setModalHandler(ModalHandler handler)
{
    return std::exchange(modalHandler(), std::move(handler));
}

} // namespace kit::ui
