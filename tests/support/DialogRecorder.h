#pragma once

#include "kit/ui/Dialogs.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <functional>

// Takes the place of every message box and modal dialog while it lives:
// records the messages, answers them from a queue (mrOk, or mrYes where a box
// has no OK button, when the queue is empty) and runs scripted handlers for
// modal dialogs (mrCancel when none is queued).
class DialogRecorder
{
public:
    DialogRecorder();
    ~DialogRecorder();

    QList<kit::ui::Message> messages;
    QQueue<int> answers;
    QQueue<std::function<int(QDialog &)>> dialogs;
    QStringList dialogNames;

    QStringList texts() const;
    void clear();

private:
    kit::ui::Dialogs::MessageHandler m_oldMessage;
    kit::ui::Dialogs::ModalHandler m_oldModal;
};
