#pragma once

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace kit::ui {

enum class MsgType { Warning, Error, Information, Confirmation, Custom };

// Buttons of a message box, combined with |.
enum MsgButton : int {
    mbYes = 0x1,
    mbNo = 0x2,
    mbOK = 0x4,
    mbCancel = 0x8,
    mbAbort = 0x10,
    mbRetry = 0x20,
    mbIgnore = 0x40,
    mbHelp = 0x80,
};

// What a modal window was closed with.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

struct Message
{
    QString text;
    MsgType type = MsgType::Information;
    int buttons = mbOK;
    int helpContext = 0;
};

// Every message box and every modal dialog of the program goes through here,
// so tests can record the texts and script the answers instead of blocking in
// a modal loop.
class Dialogs
{
public:
    using MessageHandler = std::function<int(const Message &)>;
    using ModalHandler = std::function<int(QDialog &)>;

    // Shows a modal message box and returns the ModalResult of its button.
    static int messageDlg(const QString &text, MsgType type, int buttons, int helpContext = 0);
    // The error box of a failed operation: error icon, one OK button.
    static void showError(const QString &text);
    // Shows a dialog modally; the result is a ModalResult (mrOk for Accepted,
    // mrCancel for Rejected, or whatever the dialog set with done()).
    static int showModal(QDialog &dialog);

    // Shows no further error box (error icon, OK alone) until the user's
    // step ends (kit/core/Step.h): what still fails in that step fails for
    // the reason the box before has given, such as a lost connection.
    static void quietErrorsForThisStep();

    // Replaces the real boxes; an empty handler restores them. Returns the
    // handler that was installed before.
    static MessageHandler setMessageHandler(MessageHandler handler);
    static ModalHandler setModalHandler(ModalHandler handler);
};

} // namespace kit::ui
