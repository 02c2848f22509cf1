#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QDialog;
class QLabel;
class QProgressBar;
class QWidget;

namespace kit::report {

// Told how far a long step has come; returning false stops the step.
class Progress
{
public:
    virtual ~Progress() = default;
    virtual bool advance(int done, int total) = 0;
};

// The window shown while a long report is laid out and written: a text, a bar
// and "Abbrechen". It appears only once the step has run for showAfterMs, and
// repaints a few times a second, so short runs never see it and long ones are
// not slowed. While it is up it blocks input to the other windows.
class ProgressWindow : public Progress
{
public:
    explicit ProgressWindow(const QString &caption, QWidget *parent = nullptr);
    ~ProgressWindow() override;

    void setText(const QString &text);
    bool advance(int done, int total) override;
    bool cancelled() const { return m_cancelled; }
    // The window itself, once shown (tests look at it); nullptr before.
    QDialog *window() const;

    static void setShowAfterMs(int ms);
    static int showAfterMs();

private:
    void show();

    QString m_caption;
    QString m_text;
    QPointer<QWidget> m_parent;
    QDialog *m_window = nullptr;
    QLabel *m_label = nullptr;
    QProgressBar *m_bar = nullptr;
    QElapsedTimer m_started;
    qint64 m_lastPaint = -1;
    bool m_cancelled = false;
};

} // namespace kit::report
