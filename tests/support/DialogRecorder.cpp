/*
 * While it lives, message boxes and modal dialogs go to its handlers instead of the screen, and
 * the previous handlers come back on destruction. Messages are recorded and answered from a queue;
 * dialogs have their object names recorded and are passed to queued scripts.
 */
#include "DialogRecorder.h"

#include <QDialog>

using namespace kit::ui;

DialogRecorder::DialogRecorder()
{
    m_oldMessage = Dialogs::setMessageHandler([this](const Message &m) {
        messages.append(m);
        if (!answers.isEmpty())
            return answers.dequeue();
        // With an empty queue a box with OK, or without Yes, gets mrOk; a Yes/No box gets mrYes.
        return (m.buttons & mbOK) || !(m.buttons & mbYes) ? int(mrOk) : int(mrYes);
    });
    m_oldModal = Dialogs::setModalHandler([this](QDialog &d) {
        dialogNames.append(d.objectName());
        if (dialogs.isEmpty())
            return int(mrCancel);
        return dialogs.dequeue()(d);
    });
}

DialogRecorder::~DialogRecorder()
{
    Dialogs::setMessageHandler(m_oldMessage);
    Dialogs::setModalHandler(m_oldModal);
}

QStringList DialogRecorder::texts() const
{
    QStringList out;
    for (const Message &m : messages)
        out.append(m.text);
    return out;
}

// The queued answers and dialog scripts stay as they are.
void DialogRecorder::clear()
{
    messages.clear();
    dialogNames.clear();
}
