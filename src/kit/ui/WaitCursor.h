#pragma once

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace kit::ui {

// The hourglass for as long as the guard lives, or until release(); every
// path out of a command gets the normal cursor back.
class WaitCursor
{
public:
    explicit WaitCursor(Qt::CursorShape shape = Qt::WaitCursor)
    {
        QGuiApplication::setOverrideCursor(shape);
    }
    ~WaitCursor() { release(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

    void release()
    {
        if (m_on)
            QGuiApplication::restoreOverrideCursor();
        m_on = false;
    }

private:
    bool m_on = true;
};

// The normal cursor while a dialog waits for the user in the middle of a
// command that shows the hourglass; the hourglass comes back afterwards.
class NormalCursor
{
public:
    NormalCursor() : m_on(QGuiApplication::overrideCursor() != nullptr)
    {
        if (m_on)
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~NormalCursor()
    {
        if (m_on)
            QGuiApplication::restoreOverrideCursor();
    }
    NormalCursor(const NormalCursor &) = delete;
    NormalCursor &operator=(const NormalCursor &) = delete;

private:
    bool m_on;
};

// Lets the windows paint what a closed dialog uncovered, and the new cursor,
// while a long step keeps the event loop waiting; takes no input.
inline void repaintWindows()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace kit::ui
