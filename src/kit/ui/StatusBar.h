#pragma once

#include <QList>
#include <QStatusBar>

class QLabel;

namespace kit::ui {

// A status bar of text panels, left to right. Qt's temporary message is not
// used.
class StatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit StatusBar(QWidget *parent = nullptr);

    // Adds a panel of the given width in pixels and returns its index; a
    // stretching panel takes what width is left, at least the given one.
    int addPanel(int width, bool stretch = false);
    int panelCount() const { return int(m_panels.size()); }
    QString panelText(int index) const;
    void setPanelText(int index, const QString &text);
    QLabel *panel(int index) const { return m_panels.value(index); }

private:
    QList<QLabel *> m_panels;
};

} // namespace kit::ui
