/*
 * Builds a ribbon from Qt widgets: a caption bar with the application menu button, quick-access
 * bar and caption, then a row of page tabs with a help button, and a stack holding one page per
 * tab. Pages hold groups laid out on grids, and groups hold RibbonButtons. A command shown under
 * another caption is wrapped in a RibbonItem that copies the source action's state and forwards
 * triggers to it. Styling comes from one style sheet keyed by class names and the ribbonPart
 * property, and tab hints are sent as status tips by hand.
 */
#include "kit/ui/Ribbon.h"

#include "kit/ui/Hints.h"
#include "kit/ui/Icons.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace kit::ui {

namespace {

// Marks inner widgets so the style sheet's [ribbonPart=...] selectors can reach them.
const char *const partProperty = "ribbonPart";

// Class selectors write the namespace separator :: as --, as Qt style sheets require.
const char *const ribbonStyle = R"(
kit--ui--Ribbon { background: #dfe9f5; }
[ribbonPart="captionBar"] { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,
    stop:0 #e3edf9, stop:1 #c9dbf0); }
[ribbonPart="caption"] { color: #1e395b; }
[ribbonPart="tabs"] QTabBar::tab { background: transparent; color: #15428b;
    padding: 3px 12px; margin-top: 2px; border: 1px solid transparent; }
[ribbonPart="tabs"] QTabBar::tab:selected { background: #f3f7fc; border: 1px solid #8db2e3;
    border-bottom: none; }
[ribbonPart="tabs"] QTabBar::tab:hover:!selected { background: #eaf1fb; }
QStackedWidget[ribbonPart="pages"] { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,
    stop:0 #f3f7fc, stop:1 #d7e4f4); border: 1px solid #8db2e3; }
kit--ui--RibbonPage { background: transparent; }
kit--ui--RibbonGroup { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,
    stop:0 #f7fafd, stop:1 #dbe7f5); border: 1px solid #a9c1e2; border-radius: 3px; }
[ribbonPart="groupCaption"] { color: #3e6aaa; background: #c2d6ee;
    border-top: 1px solid #a9c1e2; padding: 1px 4px; }
kit--ui--RibbonButton { border: 1px solid transparent; border-radius: 2px; padding: 1px 3px;
    color: #15428b; background: transparent; }
kit--ui--RibbonButton:hover { border: 1px solid #e0b75a; background: #fde9a8; }
kit--ui--RibbonButton:pressed { background: #f8c46d; }
kit--ui--RibbonButton:disabled { color: #8a9bb3; }
)";

} // namespace

// ---------------------------------------------------------------- items

RibbonItem::RibbonItem(QAction *source, const QString &caption, QObject *parent)
    : QAction(caption, parent), m_source(source)
{
    // follow runs once here so the item starts with the source's state, then again on every change
    // of the source.
    setObjectName(source->objectName() + QStringLiteral("_item"));
    follow();
    connect(source, &QAction::changed, this, &RibbonItem::follow);
    connect(this, &QAction::triggered, this, [this] {
        // Forwards the click to the source only while the source exists and is enabled.
        if (m_source && m_source->isEnabled())
            m_source->trigger();
    });
}

void RibbonItem::follow()
{
    if (!m_source)
        return;
    setEnabled(m_source->isEnabled());
    setVisible(m_source->isVisible());
    setIcon(m_source->icon());
    setToolTip(m_source->toolTip());
    setStatusTip(m_source->statusTip());
    // The stored hint is copied too, so hasNoPopupHint treats the item like its source.
    setProperty("hint", m_source->property("hint"));
}

QAction *placeAction(QAction *source, const QString &caption, QObject *parent)
{
    // An empty caption places the source action itself; only a different caption needs a wrapper
    // item, owned by parent.
    if (caption.isEmpty())
        return source;
    return new RibbonItem(source, caption, parent);
}

QAction *sourceAction(QAction *action)
{
    // Maps a wrapper back to its command; any other action comes back unchanged.
    if (auto *item = qobject_cast<RibbonItem *>(action))
        return item->source();
    return action;
}

RibbonButton::RibbonButton(QAction *shown, ItemSize size, QWidget *parent)
    : QToolButton(parent), m_size(size)
{
    setDefaultAction(shown);
    setObjectName(shown->objectName() + QStringLiteral("_button"));
    setAutoRaise(true);
    // With NoFocus, a click on the button leaves keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    if (size == ItemSize::Large) {
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        setIconSize(QSize(32, 32));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    } else {
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        setIconSize(QSize(16, 16));
    }
}

bool RibbonButton::event(QEvent *event)
{
    // Swallows the tool-tip event when the hint's short part is empty, so no pop-up appears at
    // all.
    if (event->type() == QEvent::ToolTip && hasNoPopupHint(defaultAction())) {
        event->ignore();
        return true;
    }
    return QToolButton::event(event);
}

// ---------------------------------------------------------------- groups

RibbonGroup::RibbonGroup(const QString &caption, int rows, QWidget *parent)
    : QFrame(parent), m_rows(qMax(1, rows))
{
    // Lets the style sheet's background and border paint this plain widget subclass.
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 0);
    layout->setSpacing(1);
    auto *content = new QWidget(this);
    m_grid = new QGridLayout(content);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(2);
    m_grid->setVerticalSpacing(0);
    layout->addWidget(content, 1);
    m_caption = new QLabel(caption, this);
    m_caption->setProperty(partProperty, QStringLiteral("groupCaption"));
    m_caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_caption);
}

QString RibbonGroup::caption() const
{
    return m_caption->text();
}

RibbonButton *RibbonGroup::addItem(QAction *action, ItemSize size, const QString &caption)
{
    auto *button = new RibbonButton(placeAction(action, caption, this), size, this);
    // With 3 rows, the sequence small, small, large goes like this: the small buttons fill column
    // 0, rows 0 and 1. The large one skips to column 1 and spans all rows. The next small button
    // starts at column 2, row 0.
    if (size == ItemSize::Large) {
        if (m_row > 0)
            ++m_column;
        m_grid->addWidget(button, 0, m_column, m_rows, 1, Qt::AlignTop);
        ++m_column;
        m_row = 0;
    } else {
        m_grid->addWidget(button, m_row, m_column, Qt::AlignLeft | Qt::AlignTop);
        // A full column moves later small buttons on to the next one.
        if (++m_row == m_rows) {
            m_row = 0;
            ++m_column;
        }
    }
    m_items.append(button);
    return button;
}

// ---------------------------------------------------------------- pages

RibbonPage::RibbonPage(const QString &title, QWidget *parent) : QWidget(parent), m_title(title)
{
    setAttribute(Qt::WA_StyledBackground);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(3, 3, 3, 3);
    m_layout->setSpacing(3);
    m_layout->addStretch(1);
}

RibbonGroup *RibbonPage::addGroup(const QString &name, const QString &caption, const QString &hint,
                                  int rows)
{
    auto *group = new RibbonGroup(caption, rows, this);
    group->setObjectName(name);
    setHint(group, hint);
    // Inserts before the trailing stretch added in the constructor, so groups pack to the left in
    // the order they were added.
    m_layout->insertWidget(m_layout->count() - 1, group);
    m_groups.append(group);
    return group;
}

// ---------------------------------------------------------------- application menu

RibbonApplicationMenu::RibbonApplicationMenu(QWidget *parent) : QMenu(parent) {}

RibbonButton *RibbonApplicationMenu::addOptionButton(QAction *action, const QString &caption)
{
    // The footer, a separator plus a widget row, is made with the first option button and shared
    // by later ones; its leading stretch keeps the buttons right-aligned.
    if (!m_footer) {
        addSeparator();
        m_footer = new QWidget(this);
        m_footerLayout = new QHBoxLayout(m_footer);
        m_footerLayout->setContentsMargins(4, 2, 4, 2);
        m_footerLayout->addStretch(1);
        auto *footer = new QWidgetAction(this);
        footer->setDefaultWidget(m_footer);
        addAction(footer);
    }
    auto *button = new RibbonButton(placeAction(action, caption, this), ItemSize::Small, m_footer);
    button->setAutoRaise(false);
    // A button inside a menu does not close it by itself.
    connect(button, &QToolButton::triggered, this, [this] { close(); });
    m_footerLayout->addWidget(button);
    m_options.append(button);
    return button;
}

RibbonQuickAccessBar::RibbonQuickAccessBar(QWidget *parent) : QWidget(parent)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(2, 0, 2, 0);
    m_layout->setSpacing(1);
}

RibbonButton *RibbonQuickAccessBar::addItem(QAction *action, const QString &caption)
{
    auto *button = new RibbonButton(placeAction(action, caption, this), ItemSize::Small, this);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_layout->addWidget(button);
    m_items.append(button);
    return button;
}

// ---------------------------------------------------------------- ribbon

Ribbon::Ribbon(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    // The style sheet set here applies to every child, including groups and buttons added later.
    setStyleSheet(QString::fromLatin1(ribbonStyle));
    // The height stays fixed at the size hint, with the page area fixed at 92 pixels below the
    // tabs.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *captionBar = new QWidget(this);
    captionBar->setAttribute(Qt::WA_StyledBackground);
    captionBar->setProperty(partProperty, QStringLiteral("captionBar"));
    auto *captionLayout = new QHBoxLayout(captionBar);
    captionLayout->setContentsMargins(2, 1, 2, 1);
    captionLayout->setSpacing(4);
    m_appButton = new QToolButton(captionBar);
    m_appButton->setObjectName(QStringLiteral("application_button"));
    m_appButton->setIcon(icon(QStringLiteral("x-office-address-book")));
    m_appButton->setIconSize(QSize(16, 16));
    m_appButton->setPopupMode(QToolButton::InstantPopup);
    m_appButton->setAutoRaise(true);
    // Parented to the button, so it is deleted with it; InstantPopup opens it on any click.
    m_appMenu = new RibbonApplicationMenu(m_appButton);
    m_appButton->setMenu(m_appMenu);
    captionLayout->addWidget(m_appButton);
    m_quickAccess = new RibbonQuickAccessBar(captionBar);
    captionLayout->addWidget(m_quickAccess);
    captionLayout->addStretch(1);
    m_caption = new QLabel(captionBar);
    m_caption->setProperty(partProperty, QStringLiteral("caption"));
    captionLayout->addWidget(m_caption);
    captionLayout->addStretch(1);
    layout->addWidget(captionBar);

    auto *tabRow = new QWidget(this);
    tabRow->setProperty(partProperty, QStringLiteral("tabs"));
    auto *tabLayout = new QHBoxLayout(tabRow);
    tabLayout->setContentsMargins(4, 0, 4, 0);
    tabLayout->setSpacing(0);
    m_tabs = new QTabBar(tabRow);
    m_tabs->setObjectName(QStringLiteral("page_tabs"));
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    // Mouse tracking delivers MouseMove without a pressed button, which eventFilter needs to
    // follow the hovered tab.
    m_tabs->setMouseTracking(true);
    m_tabs->installEventFilter(this);
    tabLayout->addWidget(m_tabs);
    tabLayout->addStretch(1);
    m_help = new QToolButton(tabRow);
    m_help->setObjectName(QStringLiteral("help_button"));
    m_help->setIcon(icon(QStringLiteral("help-browser")));
    m_help->setAutoRaise(true);
    m_help->setFocusPolicy(Qt::NoFocus);
    // The help button only emits a signal; what help opens is left to whatever connects to it.
    connect(m_help, &QToolButton::clicked, this, &Ribbon::helpRequested);
    tabLayout->addWidget(m_help);
    layout->addWidget(tabRow);

    m_stack = new QStackedWidget(this);
    m_stack->setProperty(partProperty, QStringLiteral("pages"));
    m_stack->setFixedHeight(92);
    layout->addWidget(m_stack);

    // Tab and stack indices stay in step because addPage adds to both in the same order.
    connect(m_tabs, &QTabBar::currentChanged, m_stack, &QStackedWidget::setCurrentIndex);
}

QString Ribbon::caption() const
{
    return m_caption->text();
}

void Ribbon::setCaption(const QString &caption)
{
    m_caption->setText(caption);
}

RibbonPage *Ribbon::addPage(const QString &name, const QString &title, const QString &hint)
{
    auto *page = new RibbonPage(title, m_stack);
    page->setObjectName(name);
    // The page keeps the full hint; the tab gets only the short part as its tool tip, and
    // showTabHint sends the long part.
    page->setProperty("hint", hint);
    m_stack->addWidget(page);
    const int index = m_tabs->addTab(title);
    m_tabs->setTabToolTip(index, shortHint(hint));
    m_pages.append(page);
    return page;
}

int Ribbon::currentIndex() const
{
    return m_tabs->currentIndex();
}

void Ribbon::setCurrentIndex(int index)
{
    m_tabs->setCurrentIndex(index);
}

bool Ribbon::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tabs) {
        // position() is relative to the tab bar, as tabAt expects; tabAt gives -1 over empty
        // space.
        if (event->type() == QEvent::MouseMove)
            showTabHint(m_tabs->tabAt(static_cast<QMouseEvent *>(event)->position().toPoint()));
        else if (event->type() == QEvent::Leave)
            showTabHint(-1);
    }
    // The event is never consumed, so the tab bar still handles it.
    return QWidget::eventFilter(watched, event);
}

void Ribbon::showTabHint(int index)
{
    // A tab is no widget of its own, so its status text is sent by hand.
    if (index == m_hoveredTab)
        return;
    m_hoveredTab = index;
    // QList::value gives null for -1 or any index out of range, so leaving the tabs sends an empty
    // status text.
    const RibbonPage *page = m_pages.value(index);
    QStatusTipEvent tip(page ? longHint(page->property("hint").toString()) : QString());
    // Sent to the tab bar so it travels as an ordinary status tip, which ApplicationEvents then
    // emits as hint.
    QCoreApplication::sendEvent(m_tabs, &tip);
}

} // namespace kit::ui
