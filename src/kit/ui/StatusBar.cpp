/*
 * Builds a status bar from plain-text labels appended left to right, each addressed by the index
 * addPanel returns; an index outside the list reads as empty text and writing to it does nothing.
 */
#include "kit/ui/StatusBar.h"

#include <QLabel>

namespace kit::ui {

StatusBar::StatusBar(QWidget *parent) : QStatusBar(parent)
{
    setSizeGripEnabled(true);
}

int StatusBar::addPanel(int width, bool stretch)
{
    auto *label = new QLabel(this);
    // The suffix uses the count before appending, so the first panel ends in _panel0, matching the
    // index returned.
    label->setObjectName(objectName() + QStringLiteral("_panel%1").arg(m_panels.size()));
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setTextFormat(Qt::PlainText);
    // A set width keeps a long text from widening the window.
    if (stretch)
        label->setMinimumWidth(width);
    else
        label->setFixedWidth(width);
    addWidget(label, stretch ? 1 : 0);
    m_panels.append(label);
    return int(m_panels.size()) - 1;
}

QString StatusBar::panelText(int index) const
{
    const QLabel *label = m_panels.value(index);
    return label ? label->text() : QString();
}

void StatusBar::setPanelText(int index, const QString &text)
{
    if (QLabel *label = m_panels.value(index))
        label->setText(text);
}

} // namespace kit::ui
