#pragma once

// Whether the texts of a window have the room they need at the fonts of this
// machine: labels, buttons, check boxes, group box captions, tabs and column
// captions. Each text is measured with the font metrics of its widget against
// the room its widget gives it; a wrapping label needs the height of its
// lines at its width.

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>

namespace textfits {

// The text as drawn: "&&" is one "&", a single "&" marks the shortcut.
inline QString shown(QString text)
{
    text.replace(QLatin1String("&&"), QString(QChar(0xE000)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0xE000), QLatin1Char('&'));
    return text;
}

inline QString where(const QWidget *w)
{
    return QStringLiteral("%1 (%2)").arg(w->objectName(),
                                         QString::fromLatin1(w->metaObject()->className()));
}

inline void tooSmall(QStringList &out, const QWidget *w, const QString &text, const QSize &needs,
                     const QSize &has)
{
    out << QStringLiteral("%1 \"%2\": needs %3 x %4, has %5 x %6")
               .arg(where(w), text)
               .arg(needs.width())
               .arg(needs.height())
               .arg(has.width())
               .arg(has.height());
}

inline void checkLabel(QStringList &out, const QLabel *label)
{
    if (label->text().isEmpty() || !label->pixmap().isNull())
        return;
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                      -label->margin(), -label->margin());
    const QFontMetrics fm(label->font());
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    QString text = label->text();
    QSize needs;
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        if (label->wordWrap())
            doc.setTextWidth(room.width());
        needs = QSize(int(std::ceil(label->wordWrap() ? 0 : doc.idealWidth())),
                      int(std::ceil(doc.size().height())));
        text = doc.toPlainText();
    } else {
        if (label->buddy())
            text = shown(text);
        const int flags = label->wordWrap() ? Qt::TextWordWrap : 0;
        const QRect bound =
            fm.boundingRect(QRect(0, 0, label->wordWrap() ? room.width() : 100000, 100000),
                            flags | Qt::AlignLeft | Qt::AlignTop, text);
        needs = QSize(bound.width(), bound.height());
        // Umlauts on capitals reach above the font's ascent; a label that
        // centres its line needs that much room above and below it.
        if (!label->wordWrap() && !text.contains(u'\n')) {
            const QRect ink = fm.tightBoundingRect(text);
            const int over = qMax(0, -ink.top() - fm.ascent());
            const int under = qMax(0, ink.bottom() - fm.descent());
            needs.rheight() += 2 * qMax(over, under);
        }
    }
    if (needs.width() > room.width() || needs.height() > room.height())
        tooSmall(out, label, text, needs, room.size());
}

inline void checkButton(QStringList &out, QAbstractButton *button)
{
    const QString text = shown(button->text());
    if (text.isEmpty())
        return;
    const QFontMetrics fm(button->font());
    QStyle *style = button->style();
    QRect room;
    int extra = 0;
    if (auto *check = qobject_cast<QCheckBox *>(button)) {
        QStyleOptionButton opt;
        opt.initFrom(check);
        opt.text = check->text();
        room = style->subElementRect(QStyle::SE_CheckBoxContents, &opt, check);
    } else if (auto *radio = qobject_cast<QRadioButton *>(button)) {
        QStyleOptionButton opt;
        opt.initFrom(radio);
        opt.text = radio->text();
        room = style->subElementRect(QStyle::SE_RadioButtonContents, &opt, radio);
    } else if (auto *push = qobject_cast<QPushButton *>(button)) {
        QStyleOptionButton opt;
        opt.initFrom(push);
        opt.text = push->text();
        opt.icon = push->icon();
        opt.iconSize = push->iconSize();
        room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, push);
        if (!push->icon().isNull())
            extra = push->iconSize().width() + 4;
        if (push->menu())
            extra += style->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, push);
    } else if (auto *tool = qobject_cast<QToolButton *>(button)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return;
        const QSize hint = tool->sizeHint();
        if (hint.width() > tool->width())
            tooSmall(out, tool, text, hint, tool->size());
        return;
    } else {
        room = button->rect();
    }
    const QSize needs(fm.horizontalAdvance(text) + extra, fm.height());
    if (needs.width() > room.width() || needs.height() > button->height())
        tooSmall(out, button, text, needs, QSize(room.width(), button->height()));
}

inline void checkGroupBox(QStringList &out, const QGroupBox *box)
{
    if (box->title().isEmpty())
        return;
    const QString text = shown(box->title());
    const QFontMetrics fm(box->font());
    // The caption starts a little in from the frame and must end before it.
    const int needs = fm.horizontalAdvance(text) + 2 * 8;
    if (needs > box->width())
        tooSmall(out, box, text, QSize(needs, fm.height()), box->size());
}

inline void checkTabBar(QStringList &out, const QTabBar *bar)
{
    const QFontMetrics fm(bar->font());
    for (int i = 0; i < bar->count(); ++i) {
        const QString text = shown(bar->tabText(i));
        const QRect tab = bar->tabRect(i);
        const int needs = fm.horizontalAdvance(text);
        if (needs > tab.width() || tab.right() >= bar->width())
            tooSmall(out, bar, text, QSize(needs, fm.height()), tab.size());
    }
}

inline void checkHeader(QStringList &out, const QHeaderView *header)
{
    if (!header->model() || header->isHidden())
        return;
    const QFontMetrics fm(header->font());
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int count = header->count();
    for (int i = 0; i < count; ++i) {
        if (header->isSectionHidden(i))
            continue;
        const QString text =
            header->model()->headerData(i, header->orientation(), Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        const int needs = fm.horizontalAdvance(text) + margin;
        const int has = header->sectionSize(i);
        if (header->orientation() == Qt::Horizontal && needs > has)
            tooSmall(out, header, text, QSize(needs, fm.height()), QSize(has, header->height()));
    }
}

// The text of a line edit (such as the one inside a date field) against the
// room its frame, its margins and the cursor leave it.
inline void checkLineEdit(QStringList &out, const QLineEdit *edit)
{
    const QString text = edit->displayText();
    if (text.isEmpty())
        return;
    const QFontMetrics fm(edit->font());
    const QMargins margins = edit->textMargins();
    const int has = edit->contentsRect().width() - margins.left() - margins.right();
    // Qt's line edit keeps 2 pixels on either side, and one for the cursor.
    const int needs = fm.horizontalAdvance(text) + 2 * 2 + 1;
    if (needs > has)
        tooSmall(out, edit, text, QSize(needs, fm.height()), QSize(has, edit->height()));
}

// Every cell of the shown columns of a grid against its column's width, less
// the margins of the item's text.
inline QStringList cutCells(const QTableView *view)
{
    QStringList out;
    const QAbstractItemModel *model = view->model();
    if (!model)
        return out;
    const QFontMetrics fm(view->font());
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (view->isColumnHidden(c))
            continue;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QString text = model->index(r, c).data(Qt::DisplayRole).toString();
            const int needs = fm.horizontalAdvance(text) + 2 * margin + (view->showGrid() ? 1 : 0);
            if (needs > view->columnWidth(c))
                tooSmall(out, view, text, QSize(needs, fm.height()),
                         QSize(view->columnWidth(c), view->rowHeight(r)));
        }
    }
    return out;
}

// Every shown widget of the window whose text lacks room, one line each.
inline QStringList cutTexts(QWidget *window)
{
    QStringList out;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *w : widgets) {
        if (w != window && !w->isVisibleTo(window))
            continue;
        if (auto *label = qobject_cast<QLabel *>(w))
            checkLabel(out, label);
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            checkButton(out, button);
        else if (auto *box = qobject_cast<QGroupBox *>(w))
            checkGroupBox(out, box);
        else if (auto *bar = qobject_cast<QTabBar *>(w))
            checkTabBar(out, bar);
        else if (auto *header = qobject_cast<QHeaderView *>(w))
            checkHeader(out, header);
    }
    return out;
}

} // namespace textfits
