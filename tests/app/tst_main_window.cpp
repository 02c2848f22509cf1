/*
 * Checks the main window's own behaviour: its state after construction, the status-bar text, what
 * the first showing does, the error box for anything a slot throws, help requests and their map
 * ids, hints in status panel zero, the geometry kept in the program's settings key, closing
 * through the cards, the end command's question and the window commands. init gives each case its
 * own temporary settings folder. DialogRecorder records message boxes so their texts can be
 * compared instead of shown. recordHelp replaces the start of the help viewer with a lambda that
 * appends the command line to m_starts and returns a viewer whose close() counts into m_closed.
 */
#include "DialogRecorder.h"
#include "ProgramSettings.h"
#include "app/F_main.h"
#include "data/Db_zugriff.h"
#include "data/Main_dm.h"
#include "kit/core/Exception.h"
#include "kit/ui/HelpService.h"
#include "kit/ui/Hints.h"
#include "kit/ui/Registry.h"
#include "kit/ui/Ribbon.h"
#include "kit/ui/StatusBar.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <stdexcept>

using namespace kit::ui;

namespace {

// reportAppError adds this to each error text while a main window exists;
// errorBoxLeavesWithTheWindow shows that, once the window is gone, the text is shown as given.
const QString appError = QStringLiteral(". Es ist ein Fehler in der Applikation aufgetreten.");

// A card that may refuse to close, as a changed card will after its question.
class Card : public QWidget
{
public:
    explicit Card(bool refuses) : m_refuses(refuses) {}
    // Counts each close event the card receives, refused or not.
    int closings = 0;

protected:
    // Ignoring the event keeps the card open; the main window's close then returns false, as
    // closingClosesTheCardsThroughTheirOwnClosing expects.
    void closeEvent(QCloseEvent *event) override
    {
        ++closings;
        if (m_refuses)
            event->ignore();
        else
            event->accept();
    }

private:
    bool m_refuses;
};

// Writes raw INI bytes, bad values included, to the file Registry names, after creating its
// folder, so that a window built afterwards reads them when it is first shown.
void writeSettings(const QByteArray &ini)
{
    const QString name = Registry().fileName();
    QDir().mkpath(QFileInfo(name).absolutePath());
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(ini);
}

void hover(QWidget *widget)
{
    // A direct enter event takes the place of a real mouse move, so no cursor is needed; the three
    // points are the local, window and screen positions.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(widget, &enter);
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Tdm_main> m_dm;
    // Recreated by init for each case; replacing the pointer deletes the previous folder along
    // with its settings.
    std::unique_ptr<QTemporaryDir> m_home;
    QTemporaryDir m_files;
    QString m_helpFile;
    // Path of the system's true program, which the recorded command lines start with.
    QString m_viewer;
    QList<QStringList> m_starts; // program followed by arguments
    int m_closed = 0;

    // Takes the place of a running viewer: close() only counts, through the pointer, into the
    // test's m_closed.
    class RecordedViewer : public HelpViewer
    {
    public:
        explicit RecordedViewer(int *closed) : m_closed(closed) {}
        void close() override { ++*m_closed; }

    private:
        int *m_closed;
    };

    void recordHelp(TMain_Form &form)
    {
        form.help_service->setHelpFile(m_helpFile);
        form.help_service->setViewerName(m_viewer);
        // The third parameter goes unused. The returned viewer is the one
        // aNewHelpRequestReplacesTheViewerAndClosingEndsIt expects to be closed by the next
        // request or by closing the window.
        form.help_service->setStarter([this](const QString &program, const QStringList &args,
                                             QString *) -> std::unique_ptr<HelpViewer> {
            m_starts.append(QStringList{program} + args);
            return std::make_unique<RecordedViewer>(&m_closed);
        });
    }

    // The command line expected for a help request: helpRequest(101), for example, is the viewer
    // path, "-c", "101" and the full path of the help file.
    QStringList helpRequest(int mapId) const
    {
        return {m_viewer, QStringLiteral("-c"), QString::number(mapId), m_helpFile};
    }

private slots:
    void initTestCase()
    {
        m_dm = std::make_unique<Tdm_main>();
        dm_main = m_dm.get();
        QVERIFY(m_files.isValid());
        // The help file is created empty; missingHelpFileGivesOneBoxAndTheProgramGoesOn shows that
        // it only has to exist.
        m_helpFile = m_files.filePath(QStringLiteral("Devudoviri.chm"));
        QFile help(m_helpFile);
        QVERIFY(help.open(QIODevice::WriteOnly));
        // findExecutable searches PATH; without a true program, the setup fails and no case runs.
        m_viewer = QStandardPaths::findExecutable(QStringLiteral("true"));
        QVERIFY(!m_viewer.isEmpty());
    }

    // Settings of each case in a folder of their own, never the user's.
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(testdb::useProgramSettings(*m_home));
        // Recorded starts and closings are also reset, since each case counts them from zero.
        m_starts.clear();
        m_closed = 0;
    }

    void membersAfterConstruction()
    {
        TMain_Form form;
        QCOMPARE(form.card_counter, 0);
        QVERIFY(!form.db_zugriff);
        QVERIFY(form.user.isEmpty());
        QVERIFY(form.recht.isEmpty());
        QVERIFY(form.passwort.isEmpty());
        QCOMPARE(form.windowTitle(), QStringLiteral("Harvelon"));
        QCOMPARE(helpContextOf(&form), 100);
        QCOMPARE(form.centralWidget(), form.mdi_area);
        // Three panels: 300 and 20 pixels wide, the last at least 100, all empty until the first
        // showing.
        QCOMPARE(form.StatusBar->panelCount(), 3);
        QCOMPARE(form.StatusBar->panel(0)->width(), 300);
        QCOMPARE(form.StatusBar->panel(1)->width(), 20);
        QVERIFY(form.StatusBar->panel(2)->minimumWidth() >= 100);
        for (int i = 0; i < 3; ++i)
            QVERIFY(form.StatusBar->panelText(i).isEmpty());
        QCOMPARE(Main_Form, &form);
    }

    void statusText()
    {
        TMain_Form form;
        form.user = QStringLiteral("verwalter");
        form.recht = QStringLiteral("ERWEITERT");
        form.status_text(QStringLiteral("mitglieder_demo"));
        // The text starts with a blank and joins user, right and the given name with blanks, so
        // with all three empty it is the three blanks the next case expects after the first
        // showing.
        QCOMPARE(form.StatusBar->panelText(2),
                 QStringLiteral(" verwalter ERWEITERT mitglieder_demo"));
    }

    // The steps after the geometry run at the first showing only.
    void firstShowingMakesTheAccessObjectAndTheStatusText()
    {
        DialogRecorder dialogs; // the key made at the first showing has no values yet
        TMain_Form form;
        form.show();
        QVERIFY(form.db_zugriff);
        // Kept to show that a second showing makes no new access object.
        Tdb_zugriff *first = form.db_zugriff.get();
        QCOMPARE(form.StatusBar->panelText(2), QStringLiteral("   "));
        form.hide();
        // A text set between the showings survives the second showing, so the status step did not
        // run again.
        form.StatusBar->setPanelText(2, QStringLiteral("x"));
        form.show();
        QCOMPARE(form.db_zugriff.get(), first);
        QCOMPARE(form.StatusBar->panelText(2), QStringLiteral("x"));
        form.close();
    }

    void errorBoxForWhateverASlotThrows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        // Kind 0 throws the program's kit::Exception, whose message is shown; kind 1 throws a
        // std::exception, shown through what(); kind 2 throws a plain int, which gets a fixed
        // text.
        QTest::newRow("program's own exception") << 0 << "Daten fehlen" + appError;
        QTest::newRow("standard exception") << 1 << "bad things" + appError;
        QTest::newRow("anything else") << 2 << "Unbekannter Fehler" + appError;
    }

    void errorBoxForWhateverASlotThrows()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        DialogRecorder dialogs;
        TMain_Form form;
        form.show();
        recordHelp(form);
        // Set after recordHelp, so that the throw happens inside the help command's slot; the box
        // follows and the window stays usable.
        form.help_service->setStarter(
            [kind](const QString &, const QStringList &, QString *) -> std::unique_ptr<HelpViewer> {
                if (kind == 0)
                    throw kit::Exception(QStringLiteral("Daten fehlen"));
                if (kind == 1)
                    throw std::runtime_error("bad things");
                throw 42;
            });
        form.acm_help->trigger();
        QCOMPARE(dialogs.texts(), QStringList{text});
        QCOMPARE(dialogs.messages[0].type, MsgType::Error);
        QCOMPARE(dialogs.messages[0].buttons, int(mbOK));
        QCOMPARE(dialogs.messages[0].helpContext, 0);

        // The program goes on: the same command fails the same way again.
        QVERIFY(form.isVisible());
        // The ribbon's help button reaches the same throwing starter, so a second, identical box
        // follows.
        form.rib_main->helpButton()->click();
        QCOMPARE(dialogs.texts(), (QStringList{text, text}));
        form.close();
    }

    void errorBoxLeavesWithTheWindow()
    {
        DialogRecorder dialogs;
        {
            TMain_Form form;
            // While the window lives, appError is added to the text; after its destruction,
            // reportAppError shows "y" alone.
            reportAppError(QStringLiteral("x"));
        }
        reportAppError(QStringLiteral("y"));
        QCOMPARE(dialogs.texts(), (QStringList{"x" + appError, "y"}));
    }

    // The main window and a card inside it give 101, although the card has context 104; a dialog
    // with context 117 gives 117; a dialog whose context is 0 falls back to 101.
    void helpAsksForTheMapIdOfItsPlace_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<int>("mapId");
        QTest::newRow("help command") << 0 << 101;
        QTest::newRow("ribbon's help button") << 1 << 101;
        QTest::newRow("F1 in the main window") << 2 << 101;
        QTest::newRow("F1 inside a card") << 3 << 101;
        QTest::newRow("dialog's help button") << 4 << 117;
        QTest::newRow("F1 in a dialog") << 5 << 117;
        QTest::newRow("F1 in a dialog without a topic") << 6 << 101;
    }

    void helpAsksForTheMapIdOfItsPlace()
    {
        QFETCH(int, place);
        QFETCH(int, mapId);
        DialogRecorder dialogs;
        TMain_Form form;
        recordHelp(form);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // A dialog owned by the form, with its own help context and help button; only places 4 to
        // 6 use them.
        QDialog dialog(&form);
        setHelpContext(&dialog, 117);
        auto *help = new QPushButton(QStringLiteral("&Hilfe "), &dialog);
        connectHelpButton(help);
        auto *edit = new QLineEdit(&dialog);

        switch (place) {
        case 0:
            form.acm_help->trigger();
            break;
        case 1:
            form.rib_main->helpButton()->click();
            break;
        case 2:
            QTest::keyClick(&form, Qt::Key_F1);
            break;
        case 3: {
            auto *card = new QLineEdit;
            setHelpContext(card, 104);
            form.mdi_area->addSubWindow(card)->show();
            card->setFocus();
            QTest::keyClick(card, Qt::Key_F1);
            break;
        }
        case 4:
            help->click();
            break;
        case 5:
        case 6:
            // Place 6 clears the dialog's context, so the request must fall back to the main
            // window's id.
            if (place == 6)
                setHelpContext(&dialog, 0);
            dialog.show();
            // As a modal dialog would be; offscreen does not activate it itself.
            QApplication::setActiveWindow(&dialog);
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            QTest::keyClick(edit, Qt::Key_F1);
            break;
        }
        // Exactly one start per place and no message box, since the help file exists.
        QCOMPARE(m_starts, QList<QStringList>{helpRequest(mapId)});
        QVERIFY(dialogs.messages.isEmpty());
        form.close();
    }

    void aNewHelpRequestReplacesTheViewerAndClosingEndsIt()
    {
        TMain_Form form;
        recordHelp(form);
        form.show();
        form.acm_help->trigger();
        QCOMPARE(m_closed, 0);
        // A second request starts a new viewer and closes the first, and closing the window closes
        // the second, so m_closed goes 0, 1, 2.
        form.show_chm_help(104);
        QCOMPARE(m_starts, (QList<QStringList>{helpRequest(101), helpRequest(104)}));
        QCOMPARE(m_closed, 1);
        form.close();
        QCOMPARE(m_closed, 2);
    }

    void missingHelpFileGivesOneBoxAndTheProgramGoesOn()
    {
        DialogRecorder dialogs;
        TMain_Form form;
        recordHelp(form);
        // Replaces the file recordHelp set with a name that does not exist in the temporary
        // folder.
        form.help_service->setHelpFile(m_files.filePath(QStringLiteral("fehlt.chm")));
        form.show();
        form.acm_help->trigger();
        QCOMPARE(dialogs.texts(),
                 QStringList{QStringLiteral("Die Hilfedatei \"%1\" wurde nicht gefunden.")
                                 .arg(m_files.filePath(QStringLiteral("fehlt.chm")))});
        QVERIFY(m_starts.isEmpty());
        QVERIFY(form.isVisible());
        form.close();
    }

    void hintsGoToStatusPanelZero()
    {
        TMain_Form form;
        form.show();
        RibbonButton *open = nullptr;
        for (RibbonButton *b : form.rib_main->findChildren<RibbonButton *>()) {
            if (b->source() == form.acm_offen)
                open = b;
        }
        QVERIFY(open);
        // Entering the button puts its action's status text into panel 0, and the leave event
        // below clears it.
        hover(open);
        QCOMPARE(form.StatusBar->panelText(0), QStringLiteral("Öffnen einer Karteikarte"));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(open, &leave);
        QCOMPARE(form.StatusBar->panelText(0), QString());

        // Also from a dialog of the program.
        QDialog dialog(&form);
        auto *edit = new QLineEdit(&dialog);
        // The hint has two parts joined by "|"; the panel shows the part after the bar, here "Name
        // des Mitglieds".
        setHint(edit, QStringLiteral("Name|Name des Mitglieds"));
        dialog.show();
        hover(edit);
        QCOMPARE(form.StatusBar->panelText(0), QStringLiteral("Name des Mitglieds"));
        // Hints never replace the panels with a message of the status bar.
        QVERIFY(form.StatusBar->currentMessage().isEmpty());
        form.close();
    }

    void firstStartCreatesTheKeyAndTheFirstClosingWritesIt()
    {
        DialogRecorder dialogs;
        TMain_Form form;
        const QSize designSize = form.size();
        form.show();
        Registry registry;
        QVERIFY(registry.keyExists());
        // The first showing makes the key but writes no values, so "top" is still absent and the
        // window keeps its design size.
        QVERIFY(!registry.valueExists(QStringLiteral("top")));
        QCOMPARE(form.size(), designSize);

        // Moved and resized so that closing has fresh values; the stored left and top must equal
        // the position the window actually has afterwards.
        form.move(40, 30);
        form.resize(900, 650);
        form.close();
        Registry after;
        QCOMPARE(after.readInteger(QStringLiteral("left")), form.x());
        QCOMPARE(after.readInteger(QStringLiteral("top")), form.y());
        QCOMPARE(after.readInteger(QStringLiteral("width")), 900);
        QCOMPARE(after.readInteger(QStringLiteral("height")), 650);
        QVERIFY(dialogs.messages.isEmpty());
    }

    void storedGeometryIsRestored()
    {
        // A complete set of values: the window takes position (120, 60) and size 1000 by 700, with
        // no box.
        writeSettings("[General]\ntop=60\nleft=120\nwidth=1000\nheight=700\n");
        DialogRecorder dialogs;
        TMain_Form form;
        form.show();
        QCOMPARE(form.pos(), QPoint(120, 60));
        QCOMPARE(form.size(), QSize(1000, 700));
        QVERIFY(dialogs.messages.isEmpty());
        form.close();
    }

    // The key is made at the start and its values written on closing only:
    // after the program was killed or the power failed, the next start finds
    // the key without values. Those keep the system's geometry, silently.
    void keyWithoutValuesKeepsTheSystemsGeometry_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QPoint>("pos"); // (-1, -1): the system's
        QTest::addColumn<QSize>("size"); // (-1, -1): the design size
        QTest::newRow("empty file") << QByteArray() << QPoint(-1, -1) << QSize(-1, -1);
        QTest::newRow("group without values")
            << QByteArray("[General]\n") << QPoint(-1, -1) << QSize(-1, -1);
        // kindwidth and kindheight leave the main window's geometry as it is.
        QTest::newRow("only the card's size")
            << QByteArray("[General]\nkindwidth=700\nkindheight=500\n") << QPoint(-1, -1)
            << QSize(-1, -1);
        // The values take effect one by one: top, left and width apply, while the missing height
        // keeps the design height.
        QTest::newRow("height missing") << QByteArray("[General]\ntop=60\nleft=120\nwidth=1000\n")
                                        << QPoint(120, 60) << QSize(1000, -1);
    }

    void keyWithoutValuesKeepsTheSystemsGeometry()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QPoint, pos);
        QFETCH(QSize, size);
        writeSettings(ini);
        DialogRecorder dialogs;
        TMain_Form form;
        const QSize designSize = form.size();
        const QPoint designPos = form.pos();
        form.show();
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.texts().join(" | ")));
        QCOMPARE(form.pos(), pos == QPoint(-1, -1) ? designPos : pos);
        QCOMPARE(form.width(), size.width() < 0 ? designSize.width() : size.width());
        QCOMPARE(form.height(), size.height() < 0 ? designSize.height() : size.height());
        QVERIFY(form.db_zugriff);

        // Closing writes every value for the next start.
        form.close();
        QVERIFY(dialogs.messages.isEmpty());
        Registry after;
        QCOMPARE(after.readInteger(QStringLiteral("top")), form.y());
        QCOMPARE(after.readInteger(QStringLiteral("height")), form.height());
    }

    // A bad value is shown once; the window keeps its size and the showing
    // goes on to the login and the status text.
    void badGeometryIsShownAndNotFatal_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("failure");
        // width is text, while top and left are valid, yet the case expects the design position
        // too: one bad value leaves all the geometry untouched.
        QTest::newRow("text") << QByteArray("[General]\ntop=60\nleft=120\nwidth=breit\nheight=7\n")
                              << "Ungültiger Datentyp für 'width'";
        QTest::newRow("fraction") << QByteArray("[General]\ntop=6.5\nleft=120\n")
                                  << "Ungültiger Datentyp für 'top'";
    }

    void badGeometryIsShownAndNotFatal()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, failure);
        writeSettings(ini);
        DialogRecorder dialogs;
        TMain_Form form;
        const QSize designSize = form.size();
        const QPoint designPos = form.pos();
        form.show();
        // One box: the read failure, the sentence about the settings and appError, in that order.
        QCOMPARE(dialogs.texts(),
                 QStringList{failure + ". Registry kann nicht gelesen werden" + appError});
        QCOMPARE(form.size(), designSize);
        QCOMPARE(form.pos(), designPos);
        QVERIFY(form.db_zugriff);
        // The status text was set, so the showing did not stop at the failure.
        QCOMPARE(form.StatusBar->panelText(2), QStringLiteral("   "));

        // Closing writes good values for the next start.
        dialogs.clear();
        form.close();
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(Registry().readInteger(QStringLiteral("height")), form.height());
    }

    void failedGeometryWriteIsShownAndTheWindowCloses()
    {
        DialogRecorder dialogs;
        TMain_Form form;
        form.show();
        // The key turns into something that cannot be written.
        const QString name = Registry().fileName();
        // The settings file is replaced by a folder of the same name, so the write at closing
        // fails.
        QVERIFY(QFile::remove(name));
        QVERIFY(QDir().mkpath(name));
        // The failed write does not stop the closing: close() returns true and the window is
        // hidden.
        QVERIFY(form.close());
        QVERIFY(!form.isVisible());
        QCOMPARE(dialogs.messages.size(), 1);
        // The error box shows the failure as it stands, with no sentence of
        // its own before the application's.
        QCOMPARE(dialogs.texts()[0],
                 "Kein Zugriff auf " + QDir::toNativeSeparators(name) + " für 'left'" + appError);
    }

    void closingClosesTheCardsThroughTheirOwnClosing_data()
    {
        QTest::addColumn<bool>("refuses");
        QTest::newRow("cards close") << false;
        QTest::newRow("a card refuses") << true;
    }

    void closingClosesTheCardsThroughTheirOwnClosing()
    {
        QFETCH(bool, refuses);
        DialogRecorder dialogs;
        TMain_Form form;
        form.show();
        auto *plain = new Card(false);
        auto *asking = new Card(refuses);
        form.mdi_area->addSubWindow(plain)->show();
        form.mdi_area->addSubWindow(asking)->show();
        // A refusing card stops the main window's close: close() returns false, the window stays
        // visible, and the refusing card received exactly one close event.
        const bool closed = form.close();
        QCOMPARE(closed, !refuses);
        QCOMPARE(form.isVisible(), refuses);
        QCOMPARE(asking->closings, 1);
        if (refuses) {
            // Nothing of the closing ran: no geometry written yet.
            QVERIFY(!Registry().valueExists(QStringLiteral("width")));
        } else {
            QVERIFY(Registry().valueExists(QStringLiteral("width")));
        }
        if (refuses) {
            // Takes the refusing card out of the area and deletes it, so that the final close can
            // succeed and no window stays open.
            form.mdi_area->removeSubWindow(asking);
            delete asking;
            form.close();
        }
    }

    void endCommandAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stillOpen");
        QTest::newRow("no") << int(mrNo) << true;
        QTest::newRow("yes") << int(mrYes) << false;
    }

    void endCommandAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, stillOpen);
        DialogRecorder dialogs;
        // The queued answer is the one the recorded question returns, mrNo or mrYes.
        dialogs.answers.enqueue(answer);
        TMain_Form form;
        form.show();
        // The single option button at the foot of the application menu runs acm_ende.
        form.rib_main->applicationMenu()->optionButtons()[0]->click();
        QCOMPARE(dialogs.texts(), QStringList{"Wollen Sie das Programm wirklich beenden"});
        QCOMPARE(dialogs.messages[0].type, MsgType::Confirmation);
        QCOMPARE(dialogs.messages[0].buttons, int(mbYes | mbNo));
        QCOMPARE(form.isVisible(), stillOpen);
        // Closes the window that "no" left open; after "yes" it is already closed.
        form.close();
    }

    void windowCommandsFollowTheCardsAlsoInAnInactiveWindow()
    {
        // The window is never shown, so the commands must follow the area's cards without an
        // active window; QTRY_ polls because the state may change only once events are processed.
        TMain_Form form;
        QVERIFY(!form.WindowCascade1->isEnabled());
        auto *card = new QLabel(QStringLiteral("Karte"));
        form.mdi_area->addSubWindow(card);
        QTRY_VERIFY(form.WindowCascade1->isEnabled());
        QVERIFY(form.WindowTileHorizontal1->isEnabled());
        // The card's parent is its QMdiSubWindow; deleting that removes the card, and the commands
        // switch off again.
        delete card->parentWidget();
        QTRY_VERIFY(!form.WindowCascade1->isEnabled());
        QVERIFY(!form.WindowClose1->isEnabled());
    }

    void windowCommandsActOnTheCards()
    {
        TMain_Form form;
        form.resize(1000, 800);
        form.show();
        QVERIFY(!form.WindowTileVertical1->isEnabled());
        QList<QMdiSubWindow *> cards;
        for (int i = 0; i < 3; ++i) {
            cards << form.mdi_area->addSubWindow(new QLabel(QStringLiteral("Karte")));
            cards.last()->resize(200, 150);
            cards.last()->show();
        }
        form.mdi_area->setActiveSubWindow(cards.last());
        for (QAction *a :
             {form.WindowCascade1, form.WindowTileHorizontal1, form.WindowTileVertical1,
              form.WindowMinimizeAll1, form.WindowArrange1, form.WindowClose1})
            QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
        const QRect area = form.mdi_area->viewport()->rect();

        // Tiled horizontally, each card spans the full width and starts at i times a third of the
        // height: a viewport 600 high gives y = 0, 200 and 400, and the last card reaches the
        // bottom edge, taking any remainder.
        form.WindowTileHorizontal1->trigger();
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(cards[i]->width(), area.width());
            QCOMPARE(cards[i]->y(), i * (area.height() / 3));
        }
        QCOMPARE(cards[2]->geometry().bottom(), area.bottom());

        // Tiled vertically in the same way by widths: x = 0, w/3 and 2·(w/3), with the last card
        // ending at the right edge.
        form.WindowTileVertical1->trigger();
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(cards[i]->height(), area.height());
            QCOMPARE(cards[i]->x(), i * (area.width() / 3));
        }
        QCOMPARE(cards[2]->geometry().right(), area.right());

        // Cascading shifts each later card right and down.
        form.WindowCascade1->trigger();
        QVERIFY(cards[1]->x() > cards[0]->x());
        QVERIFY(cards[1]->y() > cards[0]->y());

        form.WindowMinimizeAll1->trigger();
        for (QMdiSubWindow *card : cards)
            QVERIFY(card->isMinimized());
        // After minimizing, arranging lines the cards up along the bottom from the left, the first
        // two side by side in one row.
        form.WindowArrange1->trigger();
        QCOMPARE(cards[0]->geometry().bottom(), area.bottom());
        QCOMPARE(cards[0]->x(), 0);
        QCOMPARE(cards[1]->x(), cards[0]->width());
        QCOMPARE(cards[1]->y(), cards[0]->y());

        // WindowClose1 closes only the active card, leaving two of the three.
        form.mdi_area->setActiveSubWindow(cards[1]);
        form.WindowClose1->trigger();
        QCOMPARE(form.mdi_area->subWindowList().size(), 2);
        QVERIFY(!form.mdi_area->subWindowList().contains(cards[1]));
        form.close();
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
