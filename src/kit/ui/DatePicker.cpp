/*
 * Puts a check box and a QDateEdit side by side. The date edit is enabled only while the widget is
 * enabled and the box is checked. m_setting is raised, through a scoped rollback, while the
 * program sets a value, so that the dateChanged handler emits edited() only for changes the user
 * makes.
 */
#include "kit/ui/DatePicker.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace kit::ui {

DatePicker::DatePicker(QWidget *parent)
    : QWidget(parent), m_check(new QCheckBox(this)), m_edit(new QDateEdit(this))
{
    m_check->setObjectName(QStringLiteral("chk_datum"));
    m_edit->setObjectName(QStringLiteral("dte_datum"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_check);
    layout->addWidget(m_edit, 1);
    m_edit->setLocale(QLocale(QLocale::German, QLocale::Germany));
    m_edit->setCalendarPopup(true);
    m_edit->setMinimumDate(QDate(1752, 9, 14));
    // The start date and format are set before the connections exist, so neither emits edited().
    m_edit->setDate(QDate::currentDate());
    setFocusProxy(m_edit);
    setFormat(Format::Short);
    updateEditState();

    // clicked fires only on user action, not on setChecked, so a program-set box reports nothing.
    connect(m_check, &QCheckBox::clicked, this, [this] {
        updateEditState();
        emit edited();
    });
    // m_setting is true only inside setDate and setFormat.
    connect(m_edit, &QDateEdit::dateChanged, this, [this] {
        if (!m_setting)
            emit edited();
    });
}

bool DatePicker::isChecked() const
{
    return m_check->isChecked();
}

void DatePicker::setChecked(bool checked)
{
    m_check->setChecked(checked);
    updateEditState();
}

QDate DatePicker::date() const
{
    return m_edit->date();
}

void DatePicker::setDate(const QDate &date)
{
    // The rollback restores the previous m_setting even when setDate throws.
    const QScopedValueRollback guard(m_setting, true);
    m_edit->setDate(date);
}

void DatePicker::setFormat(Format format)
{
    // This is raised here as well, so any dateChanged caused by switching the display format stays
    // silent.
    const QScopedValueRollback guard(m_setting, true);
    m_format = format;
    m_edit->setDisplayFormat(format == Format::Short ? QStringLiteral("dd.MM.yyyy")
                                                     : QStringLiteral("dddd, d. MMMM yyyy"));
}

int DatePicker::fittingWidth() const
{
    // Every day of a leap year: each month has every weekday, with one- and
    // two-digit days (digits are of one width).
    const QFontMetrics metrics(m_edit->font());
    int text = 0;
    // The widest rendering over all 366 days of 2024 is taken as the text width.
    for (QDate d(2024, 1, 1); d.year() == 2024; d = d.addDays(1))
        text = qMax(
            text, metrics.horizontalAdvance(m_edit->locale().toString(d, m_edit->displayFormat())));
    // The edit field's room is what its frame and drop-down button leave,
    // less the line edit's own margins and the cursor.
    QStyleOptionComboBox option;
    option.initFrom(m_edit);
    option.editable = true;
    // A field 1000 pixels wide is measured, so 1000 minus the edit area leaves the width of the
    // frame and the drop-down button.
    option.rect = QRect(0, 0, 1000, m_edit->height());
    const int field =
        m_edit->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, m_edit)
            .width();
    constexpr int lineEditMargins = 2 * 2 + 2;
    // For example, text 80, field 960: 80 + 6 + 40 = 126.
    const int edit = text + lineEditMargins + (1000 - field);
    const int spacing = layout() ? layout()->spacing() : 0;
    // The check box and the layout spacing in front of the edit are added.
    return m_check->sizeHint().width() + spacing + edit;
}

void DatePicker::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Disabling the widget disables the edit, and re-enabling it restores the edit only if the box
    // is checked.
    if (event->type() == QEvent::EnabledChange)
        updateEditState();
}

void DatePicker::updateEditState()
{
    // Without a date the field is only shown, not edited.
    m_edit->setEnabled(isEnabled() && m_check->isChecked());
}

} // namespace kit::ui
