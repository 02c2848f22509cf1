#pragma once

#include <QAction>
#include <QFrame>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QTabBar;

namespace kit::ui {

enum class ItemSize { Small, Large };

// Stands for an action where it is shown with a caption of its own: the
// caption is the item's, everything else (enabled state, visibility, hint,
// picture) follows the action, and triggering it runs the action while that
// is enabled. It carries no shortcut, so the action's own stays unambiguous.
class RibbonItem : public QAction
{
    Q_OBJECT

public:
    RibbonItem(QAction *source, const QString &caption, QObject *parent);
    QAction *source() const { return m_source; }

private:
    void follow();
    QPointer<QAction> m_source;
};

// The action to show for source: source itself when caption is empty, else a
// RibbonItem owned by parent.
QAction *placeAction(QAction *source, const QString &caption, QObject *parent);
// The action that runs when action is used: the source of an item, or action.
QAction *sourceAction(QAction *action);

// A tool button on the ribbon or the quick-access bar. An action whose hint
// has no short part shows no pop-up hint (Qt would show its caption).
class RibbonButton : public QToolButton
{
    Q_OBJECT

public:
    RibbonButton(QAction *shown, ItemSize size, QWidget *parent);
    ItemSize itemSize() const { return m_size; }
    // The action this button runs.
    QAction *source() const { return sourceAction(defaultAction()); }

protected:
    bool event(QEvent *event) override;

private:
    ItemSize m_size;
};

// A group of items with its caption below. Small items fill columns of `rows`
// items top to bottom; a large item takes a column of its own.
class RibbonGroup : public QFrame
{
    Q_OBJECT

public:
    RibbonGroup(const QString &caption, int rows, QWidget *parent);
    QString caption() const;
    int rows() const { return m_rows; }

    RibbonButton *addItem(QAction *action, ItemSize size = ItemSize::Small,
                          const QString &caption = {});
    QList<RibbonButton *> items() const { return m_items; }

private:
    QLabel *m_caption;
    QGridLayout *m_grid;
    int m_rows;
    int m_column = 0;
    int m_row = 0;
    QList<RibbonButton *> m_items;
};

class RibbonPage : public QWidget
{
    Q_OBJECT

public:
    RibbonPage(const QString &title, QWidget *parent);
    QString title() const { return m_title; }

    RibbonGroup *addGroup(const QString &name, const QString &caption, const QString &hint,
                          int rows = 3);
    QList<RibbonGroup *> groups() const { return m_groups; }

private:
    QString m_title;
    QHBoxLayout *m_layout;
    QList<RibbonGroup *> m_groups;
};

// The menu behind the application button. Entries are ordinary menu entries
// (placeAction gives an entry a caption of its own); option buttons stand at
// its foot: add them after the entries.
class RibbonApplicationMenu : public QMenu
{
    Q_OBJECT

public:
    explicit RibbonApplicationMenu(QWidget *parent);
    RibbonButton *addOptionButton(QAction *action, const QString &caption = {});
    QList<RibbonButton *> optionButtons() const { return m_options; }

private:
    QWidget *m_footer = nullptr;
    QHBoxLayout *m_footerLayout = nullptr;
    QList<RibbonButton *> m_options;
};

// Small picture-only buttons in the ribbon's caption bar.
class RibbonQuickAccessBar : public QWidget
{
    Q_OBJECT

public:
    explicit RibbonQuickAccessBar(QWidget *parent);
    RibbonButton *addItem(QAction *action, const QString &caption = {});
    QList<RibbonButton *> items() const { return m_items; }

private:
    QHBoxLayout *m_layout;
    QList<RibbonButton *> m_items;
};

// A ribbon: caption bar with application button and quick-access bar, the
// page tabs with a help button beside them, and the groups of the page shown.
class Ribbon : public QWidget
{
    Q_OBJECT

public:
    explicit Ribbon(QWidget *parent = nullptr);

    QString caption() const;
    void setCaption(const QString &caption);

    // The page's hint goes to its tab: short part pop-up, long part status.
    RibbonPage *addPage(const QString &name, const QString &title, const QString &hint);
    QList<RibbonPage *> pages() const { return m_pages; }
    int currentIndex() const;
    void setCurrentIndex(int index);
    RibbonPage *currentPage() const { return m_pages.value(currentIndex()); }

    QTabBar *tabBar() const { return m_tabs; }
    QToolButton *helpButton() const { return m_help; }
    QToolButton *applicationButton() const { return m_appButton; }
    RibbonApplicationMenu *applicationMenu() const { return m_appMenu; }
    RibbonQuickAccessBar *quickAccessBar() const { return m_quickAccess; }

signals:
    void helpRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showTabHint(int index);

    QLabel *m_caption;
    QToolButton *m_appButton;
    RibbonApplicationMenu *m_appMenu;
    RibbonQuickAccessBar *m_quickAccess;
    QTabBar *m_tabs;
    QToolButton *m_help;
    QStackedWidget *m_stack;
    QList<RibbonPage *> m_pages;
    int m_hoveredTab = -1;
};

} // namespace kit::ui
