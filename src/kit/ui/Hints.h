#pragma once

#include <QAction>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace kit::ui {

// A hint is stored as one text: the short part, a vertical bar, the long part.
// The short part is the pop-up hint, the long part the status text; a hint
// without a bar serves as both. Only the first bar splits.
struct HintParts
{
    QString shortPart;
    QString longPart;
};
HintParts splitHint(const QString &hint);
inline QString shortHint(const QString &hint)
{
    return splitHint(hint).shortPart;
}
inline QString longHint(const QString &hint)
{
    return splitHint(hint).longPart;
}

// Stores the hint and sets tool tip and status tip from its parts.
void setHint(QAction *action, const QString &hint);
void setHint(QWidget *widget, const QString &hint);
// The hint as stored with setHint; empty when none was set.
QString hintOf(const QObject *object);
// True when setHint gave the object a hint whose short part is empty, so no
// pop-up hint is shown for it.
bool hasNoPopupHint(const QObject *object);

// Application-wide events: every status text of every window, dialogs
// included, arrives here as hint(); F1 pressed where no shortcut takes it
// asks for the help context of the focused widget or of its window, and in a
// window without one runs the help command, if set; a shortcut of an enabled
// action of a window runs also where one of its text fields would keep the
// key for itself. Install one instance on the application while the main
// window lives.
class ApplicationEvents : public QObject
{
    Q_OBJECT

public:
    explicit ApplicationEvents(QObject *parent = nullptr);
    ~ApplicationEvents() override;

    void setHelpCommand(QAction *command) { m_helpCommand = command; }

signals:
    void hint(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QAction> m_helpCommand;
};

} // namespace kit::ui
