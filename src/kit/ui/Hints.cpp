#include "kit/ui/Hints.h"

#include "kit/ui/Guarded.h"
#include "kit/ui/Help.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QStatusTipEvent>
#include <QVariant>
#include <QWidget>

namespace kit::ui {

namespace {

const char *const hintProperty = "hint";

// True when an enabled command of the widget's window has the key as its
// shortcut.
bool takenByWindow(const QWidget *widget, const QKeyEvent *key)
{
    const QWidget *window = widget->window();
    if (!window || window == widget)
        return false;
    const QKeyCombination pressed(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key()));
    for (const QAction *action : window->actions()) {
        if (!action->isEnabled())
            continue;
        for (const QKeySequence &shortcut : action->shortcuts()) {
            if (shortcut.count() == 1 && shortcut[0] == pressed)
                return true;
        }
    }
    return false;
}

} // namespace

HintParts splitHint(const QString &hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return {hint, hint};
    return {hint.left(bar), hint.mid(bar + 1)};
}

void setHint(QAction *action, const QString &hint)
{
    const HintParts parts = splitHint(hint);
    action->setProperty(hintProperty, hint);
    action->setToolTip(parts.shortPart);
    action->setStatusTip(parts.longPart);
}

void setHint(QWidget *widget, const QString &hint)
{
    const HintParts parts = splitHint(hint);
    widget->setProperty(hintProperty, hint);
    widget->setToolTip(parts.shortPart);
    widget->setStatusTip(parts.longPart);
}

QString hintOf(const QObject *object)
{
    return object ? object->property(hintProperty).toString() : QString();
}

bool hasNoPopupHint(const QObject *object)
{
    // QAction falls back to its caption when its tool tip is empty; a stored
    // hint without a short part means no pop-up at all.
    return object && object->property(hintProperty).isValid() &&
           shortHint(hintOf(object)).isEmpty();
}

ApplicationEvents::ApplicationEvents(QObject *parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

ApplicationEvents::~ApplicationEvents()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool ApplicationEvents::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::StatusTip:
        // Taken here so that no window's own status bar overwrites its panels.
        emit hint(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    case QEvent::ShortcutOverride:
        // As on the program's original platform, a window's enabled commands
        // keep their shortcuts inside its text fields (Ctrl+A opens rather
        // than selects): the field is not asked, so the shortcut runs.
        if (auto *widget = qobject_cast<QWidget *>(watched);
            widget && takenByWindow(widget, static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::KeyPress: {
        // F1 that no command of the window took: the topic of the focused
        // control or of its window; where the window has none, the help
        // command.
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            break;
        if (const int context = windowHelpContextOf(widget)) {
            guarded([context] { requestHelp(context); })();
            return true;
        }
        if (m_helpCommand && m_helpCommand->isEnabled()) {
            m_helpCommand->trigger();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kit::ui
