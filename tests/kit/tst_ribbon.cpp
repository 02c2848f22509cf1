/*
 * Tests the ribbon-style UI kit. Hint texts are split at their first bar into a short part, shown
 * as pop-up, and a long part, shown as status text. The cases cover ribbon buttons that mirror a
 * source action and the grid placement of items in groups. They also check pages with their tabs,
 * the application menu, the quick-access bar, icon lookup, application-wide hint signals,
 * inherited help contexts and status-bar panels. The helpers build hinted actions, find a button's
 * grid cell and send synthetic enter and leave events. Most widgets get a stack-allocated parent
 * window, so children created with new are deleted along with it.
 */
#include "kit/ui/Help.h"
#include "kit/ui/Hints.h"
#include "kit/ui/Icons.h"
#include "kit/ui/Ribbon.h"
#include "kit/ui/StatusBar.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtTest>

using namespace kit::ui;

namespace {

// Column and row of a button in its group's grid.
QPoint cellOf(RibbonButton *button)
{
    // Looks through every QGridLayout below the button's parent widget. From the first grid that
    // holds the button it returns (column, row), in the order the test data lists cells; it
    // returns (-1, -1) when no grid holds the button.
    for (QGridLayout *grid : button->parentWidget()->findChildren<QGridLayout *>()) {
        const int index = grid->indexOf(button);
        if (index >= 0) {
            int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            return QPoint(column, row);
        }
    }
    return QPoint(-1, -1);
}

// The parent owns the action, and the hint goes through setHint so that it is split into the
// tooltip and status-tip parts.
QAction *makeAction(QObject *parent, const QString &name, const QString &caption,
                    const QString &hint)
{
    auto *action = new QAction(caption, parent);
    action->setObjectName(name);
    setHint(action, hint);
    return action;
}

void hover(QWidget *widget)
{
    // The local, window and screen positions are all (1, 1); the event is delivered directly, so
    // hint handling runs without a real mouse or a visible cursor.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(widget, &enter);
}

void unhover(QWidget *widget)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
}

} // namespace

class RibbonTest : public QObject
{
    Q_OBJECT

private slots:
    // The short part is everything before the first bar and the long part everything after it,
    // with no trimming. A text without a bar serves as both parts. For example,
    // "Rechte|lesen|schreiben" splits into "Rechte" and "lesen|schreiben".
    void hintSplit_data()
    {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("shortPart");
        QTest::addColumn<QString>("longPart");
        QTest::newRow("no bar serves as both") << "Überlappend"
                                               << "Überlappend"
                                               << "Überlappend";
        QTest::newRow("bar first") << "|Programm beenden"
                                   << ""
                                   << "Programm beenden";
        QTest::newRow("bar last") << "Schliessen |"
                                  << "Schliessen "
                                  << "";
        QTest::newRow("two bars split at the first") << "Rechte|lesen|schreiben"
                                                     << "Rechte"
                                                     << "lesen|schreiben";
        QTest::newRow("blanks kept") << "Strassen |Strassen bearbeiten"
                                     << "Strassen "
                                     << "Strassen bearbeiten";
        QTest::newRow("leading blank of the long part kept") << "Löschen| Löschen eines Mitgliedes"
                                                             << "Löschen"
                                                             << " Löschen eines Mitgliedes";
        QTest::newRow("bar alone") << "|"
                                   << ""
                                   << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }

    void hintSplit()
    {
        QFETCH(QString, hint);
        QFETCH(QString, shortPart);
        QFETCH(QString, longPart);
        QCOMPARE(shortHint(hint), shortPart);
        QCOMPARE(longHint(hint), longPart);

        // An action with no tooltip set reports its own text as tooltip, so an empty short part is
        // checked through hasNoPopupHint instead of comparing toolTip().
        QAction action(QStringLiteral("&Aktion..."));
        setHint(&action, hint);
        QCOMPARE(hintOf(&action), hint);
        QCOMPARE(action.statusTip(), longPart);
        if (shortPart.isEmpty())
            QVERIFY(hasNoPopupHint(&action));
        else
            QCOMPARE(action.toolTip(), shortPart);
    }

    void popupHintIsTheShortPartOrNone_data()
    {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("popup"); // empty: no pop-up at all
        QTest::newRow("short part") << "Export |Exportiert"
                                    << "Export ";
        QTest::newRow("no hint") << ""
                                 << "";
        QTest::newRow("bar first") << "|nur Status"
                                   << "";
    }

    void popupHintIsTheShortPartOrNone()
    {
        QFETCH(QString, hint);
        QFETCH(QString, popup);
        QWidget window;
        auto *action =
            makeAction(&window, QStringLiteral("acm_x"), QStringLiteral("&Export..."), hint);
        // The window is shown so that mapToGlobal gives a real screen position for the help event.
        RibbonButton button(action, ItemSize::Small, &window);
        window.show();
        QToolTip::hideText();
        // Sending the ToolTip help event directly stands in for the hover delay; hideText just
        // before clears any pop-up left over from an earlier row.
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button.mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(&button, &help);
        if (popup.isEmpty()) {
            QVERIFY(!QToolTip::isVisible());
        } else {
            QVERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), popup);
        }
        QToolTip::hideText();
    }

    void itemWithOwnCaptionFollowsItsAction()
    {
        QWidget window;
        auto *action =
            makeAction(&window, QStringLiteral("acm_rechte"), QStringLiteral("Rechte..."),
                       QStringLiteral("Rechte|Benutzerrechte zuteilen "));
        action->setIcon(icon(QStringLiteral("system-users")));
        RibbonGroup group(QStringLiteral("Benutzer"), 3, &window);
        // With its own caption, the item gets a separate default action carrying that caption. The
        // source action keeps its text, while the hint and icon are taken over from the source.
        RibbonButton *button = group.addItem(action, ItemSize::Small, QStringLiteral("&Rechte..."));
        QSignalSpy runs(action, &QAction::triggered);

        QCOMPARE(button->source(), action);
        QCOMPARE(button->defaultAction()->text(), QStringLiteral("&Rechte..."));
        QCOMPARE(action->text(), QStringLiteral("Rechte..."));
        QCOMPARE(button->toolTip(), QStringLiteral("Rechte"));
        QCOMPARE(button->statusTip(), QStringLiteral("Benutzerrechte zuteilen "));
        QVERIFY(!button->icon().isNull());

        button->click();
        QCOMPARE(runs.count(), 1);

        action->setEnabled(false);
        QVERIFY(!button->isEnabled());
        // Even a direct trigger of the item's own action must not run the source once the source
        // is disabled, so the count stays at one.
        button->defaultAction()->trigger(); // even if something triggers the item itself
        QCOMPARE(runs.count(), 1);

        // The hint changes with the action's.
        setHint(action, QStringLiteral("Neu|Neuer Text"));
        QCOMPARE(button->statusTip(), QStringLiteral("Neuer Text"));
    }

    void itemWithoutOwnCaptionShowsTheActionItself()
    {
        QWidget window;
        auto *action = makeAction(&window, QStringLiteral("acm_neu"), QStringLiteral("&Neu"),
                                  QStringLiteral("Neue Karteikarte |Erzeugt"));
        RibbonGroup group(QStringLiteral("Karteikarte"), 3, &window);
        RibbonButton *button = group.addItem(action);
        QCOMPARE(button->defaultAction(), action);
        QCOMPARE(button->source(), action);
    }

    // Items fill a group column by column, top to bottom. A large item takes a column of its own,
    // and one added after a partly filled column starts the next column. Trace for "SLS" with 3
    // rows: S goes to (0,0), L moves on to (1,0), and the last S starts a new column at (2,0).
    void itemsFillColumnsOfTheGroupsRows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("sizes");       // L large, S small
        QTest::addColumn<QList<QPoint>>("cells"); // (column, row)
        QTest::newRow("two large then two small")
            << 3 << "LLSS" << QList<QPoint>{{0, 0}, {1, 0}, {2, 0}, {2, 1}};
        QTest::newRow("three rows, five small")
            << 3 << "SSSSS" << QList<QPoint>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}};
        QTest::newRow("two rows, four small")
            << 2 << "SSSS" << QList<QPoint>{{0, 0}, {0, 1}, {1, 0}, {1, 1}};
        QTest::newRow("large after a started column takes the next")
            << 3 << "SLS" << QList<QPoint>{{0, 0}, {1, 0}, {2, 0}};
    }

    void itemsFillColumnsOfTheGroupsRows()
    {
        QFETCH(int, rows);
        QFETCH(QString, sizes);
        QFETCH(QList<QPoint>, cells);
        QWidget window;
        RibbonGroup group(QStringLiteral("G"), rows, &window);
        QList<RibbonButton *> buttons;
        for (int i = 0; i < sizes.size(); ++i) {
            auto *action = new QAction(QStringLiteral("a%1").arg(i), &window);
            buttons.append(group.addItem(action, sizes[i] == QLatin1Char('L') ? ItemSize::Large
                                                                              : ItemSize::Small));
        }
        for (int i = 0; i < buttons.size(); ++i)
            QCOMPARE(cellOf(buttons[i]), cells[i]);
        // items() is expected to list the buttons in the order they were added, whatever their
        // cells.
        QCOMPARE(group.items(), buttons);
        QCOMPARE(group.rows(), rows);
    }

    void pagesGroupsAndTheirHints()
    {
        Ribbon ribbon;
        QSignalSpy help(&ribbon, &Ribbon::helpRequested);
        // Page and group hints are split as actions' hints are: the short part goes to the tab
        // tooltip or group tooltip, the long part to the status tip.
        RibbonPage *first = ribbon.addPage(QStringLiteral("rib_a"), QStringLiteral("Daten"),
                                           QStringLiteral("Daten verwalten|Verwaltet die Daten"));
        RibbonPage *second = ribbon.addPage(QStringLiteral("rib_b"), QStringLiteral("Hilfe"),
                                            QStringLiteral("Hilfe|Handbuch"));
        RibbonGroup *group =
            first->addGroup(QStringLiteral("RibbonGroup1"), QStringLiteral("Karteikarte"),
                            QStringLiteral("Devudoviri verwalten|Verwaltet"));
        QCOMPARE(ribbon.pages(), (QList<RibbonPage *>{first, second}));
        QCOMPARE(first->groups(), QList<RibbonGroup *>{group});
        QCOMPARE(group->objectName(), QStringLiteral("RibbonGroup1"));
        QCOMPARE(group->caption(), QStringLiteral("Karteikarte"));
        QCOMPARE(group->toolTip(), QStringLiteral("Devudoviri verwalten"));
        QCOMPARE(group->statusTip(), QStringLiteral("Verwaltet"));
        QCOMPARE(ribbon.tabBar()->tabText(1), QStringLiteral("Hilfe"));
        QCOMPARE(ribbon.tabBar()->tabToolTip(0), QStringLiteral("Daten verwalten"));

        // Switching the current index also switches the page shown by the ribbon's stacked widget.
        ribbon.setCurrentIndex(1);
        QCOMPARE(ribbon.currentPage(), second);
        QCOMPARE(ribbon.findChild<QStackedWidget *>()->currentWidget(), second);

        ribbon.helpButton()->click();
        QCOMPARE(help.count(), 1);
    }

    void tabUnderTheMouseShowsItsPagesLongHint()
    {
        Ribbon ribbon;
        ribbon.addPage(QStringLiteral("rib_a"), QStringLiteral("Daten"),
                       QStringLiteral("Daten verwalten|Verwaltet die Daten"));
        ribbon.addPage(QStringLiteral("rib_b"), QStringLiteral("Hilfe"),
                       QStringLiteral("Hilfe|Handbuch"));
        // The ribbon is sized and shown so that tabRect returns real areas for the moves below.
        ribbon.resize(600, 150);
        ribbon.show();
        ApplicationEvents events;
        QSignalSpy hints(&events, &ApplicationEvents::hint);
        QTabBar *tabs = ribbon.tabBar();
        const auto moveTo = [tabs](const QPoint &pos) {
            QMouseEvent move(QEvent::MouseMove, pos, tabs->mapToGlobal(pos), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(tabs, &move);
        };
        moveTo(tabs->tabRect(1).center());
        moveTo(tabs->tabRect(0).center());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(tabs, &leave);
        // Three hints are expected: the long parts of the pages under tabs 1 and then 0, followed
        // by an empty text when the mouse leaves the tab bar.
        QCOMPARE(hints.count(), 3);
        QCOMPARE(hints.at(0).at(0).toString(), QStringLiteral("Handbuch"));
        QCOMPARE(hints.at(1).at(0).toString(), QStringLiteral("Verwaltet die Daten"));
        QCOMPARE(hints.at(2).at(0).toString(), QString());
    }

    void applicationMenuOptionButtonsStandAtTheFoot()
    {
        QWidget window;
        auto *open = makeAction(&window, QStringLiteral("acm_offen"), QStringLiteral("&Öffnen..."),
                                QStringLiteral("Öffnen |Öffnen einer Karteikarte"));
        auto *end = makeAction(&window, QStringLiteral("acm_ende"), QStringLiteral("&Beenden"),
                               QStringLiteral("Schliessen |Programm beenden"));
        Ribbon ribbon(&window);
        RibbonApplicationMenu *menu = ribbon.applicationMenu();
        QCOMPARE(ribbon.applicationButton()->menu(), menu);
        QMenu *sub = menu->addMenu(QStringLiteral("&Action"));
        sub->addAction(open);
        RibbonButton *option = menu->addOptionButton(end);
        QSignalSpy runs(end, &QAction::triggered);

        QCOMPARE(menu->optionButtons(), QList<RibbonButton *>{option});
        // addOptionButton is expected to add a separator and then the foot entry after the earlier
        // submenu, so the menu ends up holding three actions.
        QCOMPARE(menu->actions().size(), 3); // submenu, separator, foot
        QVERIFY(menu->actions().at(1)->isSeparator());
        // The option button is expected to show the source's caption without its mnemonic
        // ampersand.
        QCOMPARE(option->text(), QStringLiteral("Beenden"));
        QCOMPARE(option->source(), end);
        option->click();
        QCOMPARE(runs.count(), 1);
    }

    void quickAccessItemsShowPicturesOnly()
    {
        QWidget window;
        auto *open = makeAction(&window, QStringLiteral("act_open"), QStringLiteral("Öffnen..."),
                                QStringLiteral("Öffnen |Öffnen einer Karteikarte"));
        open->setIcon(icon(QStringLiteral("folder-open")));
        Ribbon ribbon(&window);
        RibbonButton *button = ribbon.quickAccessBar()->addItem(open, QStringLiteral("Ö&ffnen..."));
        QCOMPARE(ribbon.quickAccessBar()->items(), QList<RibbonButton *>{button});
        // Quick-access items show only their picture, while the item's own caption stays on its
        // default action.
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QCOMPARE(button->defaultAction()->text(), QStringLiteral("Ö&ffnen..."));
        QVERIFY(!button->icon().isNull());
    }

    void iconsOfTheSetAndDrawnOnes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        // One name comes from the icon set and the other is drawn by the kit. Either way, the test
        // expects pixmaps at exactly the requested 16 and 32 pixel sizes, and an unknown name
        // gives a null icon.
        QTest::newRow("from the set") << "document-open" << true;
        QTest::newRow("drawn") << "window-tile-vertical" << true;
        QTest::newRow("unknown") << "no-such-picture" << false;
    }

    void iconsOfTheSetAndDrawnOnes()
    {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        const QIcon picture = icon(name);
        QCOMPARE(!picture.isNull(), exists);
        if (exists) {
            QCOMPARE(picture.pixmap(16, 16).size(), QSize(16, 16));
            QCOMPARE(picture.pixmap(32, 32).size(), QSize(32, 32));
        }
    }

    // Hints of any window, dialogs included, reach the one handler.
    void statusTextsOfEveryWindowArrive()
    {
        ApplicationEvents events;
        QSignalSpy hints(&events, &ApplicationEvents::hint);
        QDialog dialog;
        auto *edit = new QLineEdit(&dialog);
        setHint(edit, QStringLiteral("Name|Name des Mitglieds"));
        auto *plain = new QLineEdit(&dialog);
        new QVBoxLayout(&dialog);
        dialog.layout()->addWidget(edit);
        dialog.layout()->addWidget(plain);
        dialog.show();
        hover(edit);
        unhover(edit);
        hover(plain); // no hint: nothing new
        // Only two signals arrive: the long part on entering the hinted edit and an empty text on
        // leaving it. Entering the edit without a hint sends nothing.
        QCOMPARE(hints.count(), 2);
        QCOMPARE(hints.at(0).at(0).toString(), QStringLiteral("Name des Mitglieds"));
        QCOMPARE(hints.at(1).at(0).toString(), QString());
    }

    void helpContextIsInheritedFromTheHoldingWidget_data()
    {
        QTest::addColumn<int>("dialogContext");
        QTest::addColumn<int>("controlContext");
        QTest::addColumn<int>("asked");
        // A control whose context is 0 takes the context of a holding widget. Here the panel has
        // none, so the request carries the dialog's context. When every context is 0, the handler
        // is never called.
        QTest::newRow("control without its own") << 117 << 0 << 117;
        QTest::newRow("control with its own") << 103 << 1 << 1;
        QTest::newRow("nothing anywhere: no help at all") << 0 << 0 << 0;
    }

    void helpContextIsInheritedFromTheHoldingWidget()
    {
        QFETCH(int, dialogContext);
        QFETCH(int, controlContext);
        QFETCH(int, asked);
        QList<int> requests;
        // setHelpHandler returns the previous handler. That handler is put back before the
        // comparisons, so a failing compare does not leave installed a handler that captures this
        // case's local list.
        const HelpHandler old = setHelpHandler([&](int c) { requests.append(c); });
        ApplicationEvents events;
        QDialog dialog;
        setHelpContext(&dialog, dialogContext);
        auto *panel = new QWidget(&dialog);
        auto *button = new QPushButton(QStringLiteral("&Hilfe "), panel);
        setHelpContext(button, controlContext);
        auto *edit = new QLineEdit(panel);
        setHelpContext(edit, controlContext);
        connectHelpButton(button);
        dialog.show();

        // Both paths are expected to ask for help: the click through connectHelpButton and F1
        // pressed in the edit. So a row with help expects the same context twice.
        button->click();
        QTest::keyClick(edit, Qt::Key_F1);
        setHelpHandler(old);
        QCOMPARE(requests, asked ? (QList<int>{asked, asked}) : QList<int>());
    }

    void statusBarPanels()
    {
        StatusBar bar;
        // addPanel returns each new panel's index, counting up from 0 in the order panels are
        // added.
        QCOMPARE(bar.addPanel(300), 0);
        QCOMPARE(bar.addPanel(20), 1);
        QCOMPARE(bar.addPanel(100, true), 2);
        bar.setPanelText(2, QStringLiteral(" u LESEN db"));
        QCOMPARE(bar.panelText(2), QStringLiteral(" u LESEN db"));
        QCOMPARE(bar.panelText(0), QString());
        QCOMPARE(bar.panel(0)->width(), 300);
        bar.setPanelText(0, QString(200, QLatin1Char('x')));
        // The panel keeps its set width even when its text is far longer than the panel.
        QCOMPARE(bar.panel(0)->width(), 300); // a long hint does not widen it
    }
};

QTEST_MAIN(RibbonTest)
#include "tst_ribbon.moc"
