/*
 * Reports progress for long report steps in a window that is created only after a delay and is
 * then repainted at most every kRepaintMs. The owner calls advance repeatedly. Each call first
 * checks the cancel flag, then the repaint interval, then whether the delay has passed. On the
 * first call past the delay, advance builds the window and lets events run, so that Abbrechen or
 * closing the window can set the flag.
 */
#include "kit/report/Progress.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kit::report {

namespace {

// The delay is shared by all ProgressWindow instances and can be changed through setShowAfterMs;
// the default is 400 ms.
int &showAfter()
{
    static int ms = 400;
    return ms;
}

constexpr qint64 kRepaintMs = 100;

} // namespace

ProgressWindow::ProgressWindow(const QString &caption, QWidget *parent)
    : m_caption(caption), m_parent(parent)
{
    // The delay counts from construction, not from the first call to advance.
    m_started.start();
}

ProgressWindow::~ProgressWindow()
{
    // Deleting the dialog also deletes the label, bar and buttons, because it is their parent.
    delete m_window;
}

void ProgressWindow::setText(const QString &text)
{
    m_text = text;
    // Before the window exists, only m_text is kept; show() uses it for the new label.
    if (m_label)
        m_label->setText(text);
}

QDialog *ProgressWindow::window() const
{
    return m_window;
}

void ProgressWindow::setShowAfterMs(int ms)
{
    showAfter() = ms;
}

int ProgressWindow::showAfterMs()
{
    return showAfter();
}

void ProgressWindow::show()
{
    // Without a live parent, the dialog is placed over the active window. The QPointer is null
    // once a given parent has been destroyed.
    m_window = new QDialog(m_parent ? m_parent.data() : QApplication::activeWindow());
    m_window->setObjectName(QStringLiteral("frm_fortschritt"));
    m_window->setWindowTitle(m_caption);
    m_window->setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(m_window);
    m_label = new QLabel(m_text, m_window);
    m_label->setTextFormat(Qt::PlainText);
    m_bar = new QProgressBar(m_window);
    m_bar->setMinimumWidth(300);
    auto *buttons = new QDialogButtonBox(m_window);
    QPushButton *cancel =
        buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btn_abbrechen"));
    QObject::connect(cancel, &QPushButton::clicked, m_window, [this] { m_cancelled = true; });
    // Closing the window stops the run as Abbrechen does.
    QObject::connect(m_window, &QDialog::rejected, m_window, [this] { m_cancelled = true; });
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addWidget(buttons);
    m_window->show();
}

// Returns false once cancelled. Otherwise it returns true, updating the bar only when the repaint
// interval and the show delay allow.
bool ProgressWindow::advance(int done, int total)
{
    if (m_cancelled)
        return false;
    const qint64 now = m_started.elapsed();
    // Calls within 100 ms of the last paint do no work. For example, after a paint at 450 ms, a
    // call at 520 ms is skipped and a call at 560 ms paints.
    if (m_lastPaint >= 0 && now - m_lastPaint < kRepaintMs)
        return true;
    if (!m_window) {
        // Calls before the show delay return true without creating anything. With the 400 ms
        // default, a step that finishes in 300 ms never creates a window.
        if (now < showAfter())
            return true;
        show();
    }
    m_lastPaint = now;
    // qMax keeps the range from collapsing when total is 0, giving 0 to 1, and qBound keeps done
    // inside that range.
    m_bar->setRange(0, qMax(total, 1));
    m_bar->setValue(qBound(0, done, qMax(total, 1)));
    // Processing events is the only point where a click on Abbrechen can set the flag, so the flag
    // is read again afterwards.
    QCoreApplication::processEvents();
    return !m_cancelled;
}

} // namespace kit::report
