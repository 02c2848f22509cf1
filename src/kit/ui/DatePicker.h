#pragma once

#include <QDate>
#include <QWidget>

class QCheckBox;
class QDateEdit;

namespace kit::ui {

// A date field with a check box in front: unchecked means "no date", and the
// date it holds is then only kept, not meant. Short format dd.MM.yyyy, long
// format with weekday and month name in German. edited() reports the user's
// changes of the box or the date; values set by the program report nothing.
class DatePicker : public QWidget
{
    Q_OBJECT

public:
    enum class Format { Short, Long };

    explicit DatePicker(QWidget *parent = nullptr);

    bool isChecked() const;
    void setChecked(bool checked);
    QDate date() const;
    void setDate(const QDate &date);
    Format format() const { return m_format; }
    void setFormat(Format format);
    // The width at which every date of the format shows whole at the
    // widget's font: the longest weekday and month names differ by font.
    int fittingWidth() const;

    QCheckBox *checkBox() const { return m_check; }
    QDateEdit *dateEdit() const { return m_edit; }

signals:
    void edited();

protected:
    void changeEvent(QEvent *event) override;

private:
    void updateEditState();

    QCheckBox *m_check;
    QDateEdit *m_edit;
    Format m_format = Format::Short;
    bool m_setting = false;
};

} // namespace kit::ui
