// Every window and dialog of the program, shown at the fonts this machine
// has: no label, button, check box, tab or caption may need more room than
// its widget gives it. The user list's captions move with its grid.

#include "MainFormFixture.h"
#include "TextFits.h"
#include "app/F_dbname.h"
#include "app/F_main.h"
#include "app/F_splashscreen.h"
#include "app/Info_dlg.h"
#include "card/Dlg_delete.h"
#include "card/Dlg_name.h"
#include "card/Dlg_seitentabellen.h"
#include "card/Dlg_suche.h"
#include "card/Dlg_sucherg.h"
#include "card/F_karteikarte.h"
#include "card/Kat_zuordnen_dlg.h"
#include "kit/report/PdfExport.h"
#include "kit/report/Progress.h"
#include "kit/ui/DatePicker.h"
#include "kit/ui/DbGrid.h"
#include "kit/ui/Ribbon.h"
#include "kit/ui/StringGrid.h"
#include "kit/ui/Translation.h"
#include "lists/Auswahl_dlg.h"
#include "lists/Jahr_dlg.h"
#include "security/Dlg_passwort.h"
#include "security/Frm_recht.h"
#include "security/User_dlg.h"
#include "security/User_mod_dlg.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

// Loads the German Qt translation, makes one main window with the ERWEITERT right at 1280 by 800,
// and keeps it for every test function. Each window under test is shown, its pending events are
// handled, and the textfits helpers list every text that does not fit its widget. Dialogs are
// built by name through make, with the main window as owner. The card tests open a member card in
// the MDI area and close it when done, so the next test finds its own card as the first subwindow.
// Any message box recorded while a window is built fails the row.
static const QString kDb = QStringLiteral("hv_text_room");

class TextRoomTest : public QObject
{
    Q_OBJECT

    MainFormFixture fx{kDb};
    // Made in initTestCase and used by every later test, so make must not be called before then;
    // dialogs made by make take it as their owner.
    std::unique_ptr<TMain_Form> form;

    // Shows the window as the program does and lists what is cut off.
    static QStringList shownCut(QWidget &window)
    {
        window.show();
        // Handles the pending show and layout events first, so the widths that cutTexts measures
        // are the ones the user would see.
        QCoreApplication::processEvents();
        return textfits::cutTexts(&window);
    }

    // Returns nullptr for a name it does not know, which the callers turn into a failed QVERIFY.
    // The names must match the rows of dialogs_data and the editor column of
    // longNamesInTheStreetAndTownEditors_data. The login form and the database list are made
    // without an owner.
    std::unique_ptr<QWidget> make(const QString &name)
    {
        QWidget *owner = form.get();
        if (name == "login form")
            return std::make_unique<TSplashScreen>();
        if (name == "database list")
            return std::make_unique<Tdb_form>();
        if (name == "about box")
            return std::make_unique<Tdlg_info>(owner);
        if (name == "member tree")
            return std::make_unique<Tdlg_name>(owner);
        if (name == "search")
            return std::make_unique<Tdlg_suche>(owner);
        if (name == "search result")
            return std::make_unique<Tdlg_sucherg>(owner);
        if (name == "delete")
            return std::make_unique<Tdlg_delete>(owner);
        if (name == "categories")
            return std::make_unique<Tdlg_kat_zuordnen>(owner);
        if (name == "voice groups")
            return std::make_unique<Tdlg_stimme>(owner);
        if (name == "number kinds")
            return std::make_unique<Tdlg_nummer>(owner);
        if (name == "salutations")
            return std::make_unique<Tdlg_anrede>(owner);
        if (name == "streets")
            return std::make_unique<Tdlg_strasse>(owner);
        if (name == "towns")
            return std::make_unique<Tdlg_ort>(owner);
        if (name == "rights")
            return std::make_unique<Tfrm_recht>(owner);
        if (name == "selection") {
            auto d = std::make_unique<Tdlg_auswahl>(owner, 110);
            return d;
        }
        // The same dialog made with a different argument and with disable_nummer called before it
        // is shown, so this layout is measured as well.
        if (name == "selection, numbers off") {
            auto d = std::make_unique<Tdlg_auswahl>(owner, 112);
            d->disable_nummer();
            return d;
        }
        if (name == "year")
            return std::make_unique<Tdlg_jahr>(owner);
        if (name == "password")
            return std::make_unique<Tdlg_passwort>(owner);
        if (name == "user list")
            return std::make_unique<Tdlg_user>(owner);
        if (name == "user edit")
            return std::make_unique<Tdlg_user_mod>(owner);
        if (name == "PDF options")
            return std::make_unique<kit::report::PdfOptionsDialog>(owner);
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(fx.create(true));
        // These two names are the ones longNamesInTheStreetAndTownEditors looks for in the street
        // and town grids, so both places must change together.
        fx.exec(QStringLiteral(
            "insert into strasse (STR_NAME) values ('Bürgermeister-Schmidt-Straße');"
            "insert into ort (PLZ, ORTNAME) values (67433, 'Neustadt an der Weinstraße')"));
        // Runs before any window is made, so every window is built and measured with this
        // translation already loaded.
        QVERIFY(kit::ui::loadQtGerman());
        form = fx.window(QStringLiteral("ERWEITERT"));
        // A fixed size, so the ribbon pages and the card tabs are measured at the same width on
        // every machine.
        form->resize(1280, 800);
        form->show();
    }

    // Destroys the main window and everything it owns at the end of the run, while the fixture
    // still exists.
    void cleanupTestCase() { form.reset(); }

    // Every page of the ribbon, the status bar and the window around them.
    void mainWindow()
    {
        kit::ui::Ribbon &ribbon = *form->rib_main;
        // Every page is selected and the whole main window measured again, because only the
        // current page's controls are visible; the failure message names the page by its tab text.
        for (int page = 0; page < ribbon.pages().size(); ++page) {
            ribbon.setCurrentIndex(page);
            const QStringList cut = shownCut(*form);
            QVERIFY2(cut.isEmpty(),
                     qPrintable(ribbon.tabBar()->tabText(page) + ": " + cut.join('\n')));
        }
        // Leaves the ribbon on its first page for the tests that follow.
        ribbon.setCurrentIndex(0);
    }

    void dialogs_data()
    {
        QTest::addColumn<QString>("name");
        // A name here that make does not know makes that row fail at QVERIFY(window), not skip.
        for (const char *name :
             {"login form",   "database list", "about box",   "member tree",
              "search",       "search result", "delete",      "categories",
              "voice groups", "number kinds",  "salutations", "streets",
              "towns",        "rights",        "selection",   "selection, numbers off",
              "year",         "password",      "user list",   "user edit",
              "PDF options"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void dialogs()
    {
        QFETCH(QString, name);
        // Created before the window, so any message box raised while the window is built or shown
        // is recorded.
        DialogRecorder boxes;
        std::unique_ptr<QWidget> window = make(name);
        QVERIFY(window);
        const QStringList cut = shownCut(*window);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
        QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join('|')));
    }

    void progressWindow()
    {
        // With no delay, the first call to advance shows the window, so window() is not null when
        // it is measured. The setting stays in force for the rest of the process.
        kit::report::ProgressWindow::setShowAfterMs(0);
        kit::report::ProgressWindow progress(QStringLiteral("Adressliste"), form.get());
        progress.setText(QStringLiteral("Bericht wird aufbereitet"));
        QVERIFY(progress.advance(1, 10));
        QVERIFY(progress.window());
        const QStringList cut = shownCut(*progress.window());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    }

    void cardTabs()
    {
        DialogRecorder boxes;
        // Needs at least one member in the fixture's database; min gives the lowest key whatever
        // the order of the rows.
        const int pk = fx.value("select min(person_pk) from person").toInt();
        QVERIFY(pk > 0);
        form->open_karteikarte(pk, QStringLiteral("Karte"));
        // value(0) yields a null pointer when no subwindow is open, which the next QVERIFY
        // reports. The card is found as the first subwindow only because every card test closes
        // its card at the end.
        QMdiSubWindow *sub = form->mdi_area->subWindowList().value(0);
        QVERIFY(sub);
        auto *card = qobject_cast<Tf_child_form *>(sub->widget());
        QVERIFY(card);
        // At the size the card opens with.
        for (int tab = 0; tab < card->Page_Child->count(); ++tab) {
            card->Page_Child->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            // The card is already shown inside the main window, so only the events are handled
            // before each tab is measured.
            const QStringList cut = textfits::cutTexts(card);
            QVERIFY2(cut.isEmpty(),
                     qPrintable(card->Page_Child->tabText(tab) + ": " + cut.join('\n')));
        }
        sub->close();
    }

    // The longest names a club is likely to have show whole in the street
    // and town editors, also in a new row being typed.
    void longNamesInTheStreetAndTownEditors_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("name");
        QTest::newRow("street") << "streets"
                                << "Bürgermeister-Schmidt-Straße";
        QTest::newRow("town") << "towns"
                              << "Neustadt an der Weinstraße";
    }

    void longNamesInTheStreetAndTownEditors()
    {
        QFETCH(QString, editor);
        QFETCH(QString, name);
        DialogRecorder boxes;
        std::unique_ptr<QWidget> window = make(editor);
        QVERIFY(window);
        window->show();
        QCoreApplication::processEvents();
        auto *grid = window->findChild<kit::ui::DbGrid *>();
        QVERIFY(grid && grid->model());
        QStringList shown;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            shown << grid->model()->index(r, grid->model()->columnCount() - 1).data().toString();
        QVERIFY2(shown.contains(name), qPrintable(shown.join('|')));
        // Measures the grid's cells, which cutTexts does not cover, including a new row being
        // typed.
        const QStringList cut = textfits::cutCells(grid);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
        QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join('|')));
    }

    // The card's birth date in both forms, with the longest weekday and month
    // names and the one of the club's oldest member.
    void birthDateOnTheCard_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("longForm");
        QTest::addColumn<QString>("text");
        QTest::newRow("long") << QDate(1957, 12, 7) << true << "Samstag, 7. Dezember 1957";
        QTest::newRow("long, longest names")
            << QDate(1950, 9, 28) << true << "Donnerstag, 28. September 1950";
        QTest::newRow("short") << QDate(1957, 12, 7) << false << "07.12.1957";
    }

    void birthDateOnTheCard()
    {
        QFETCH(QDate, date);
        QFETCH(bool, longForm);
        QFETCH(QString, text);
        DialogRecorder boxes;
        const int pk = fx.value("select min(person_pk) from person").toInt();
        form->open_karteikarte(pk, QStringLiteral("Karte"));
        QMdiSubWindow *sub = form->mdi_area->subWindowList().value(0);
        QVERIFY(sub);
        auto *card = qobject_cast<Tf_child_form *>(sub->widget());
        QVERIFY(card);
        // Selects the second tab, so the date control is visible and laid out before its text is
        // measured.
        card->Page_Child->setCurrentIndex(1);
        card->dtp_geburt->setChecked(true);
        card->dtp_geburt->setDate(date);
        (longForm ? card->btn_datum_lang : card->btn_datum_kurz)->click();
        QCoreApplication::processEvents();
        // The date edit's inner line edit holds the text as displayed, which is what is compared
        // and measured.
        auto *edit = card->dtp_geburt->dateEdit()->findChild<QLineEdit *>();
        QVERIFY(edit);
        QCOMPARE(edit->displayText(), text);
        QStringList cut;
        textfits::checkLineEdit(cut, edit);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
        // And the field stays on its page.
        QVERIFY(card->dtp_geburt->geometry().right() < card->dtp_geburt->parentWidget()->width());
        sub->close();
    }

    void userListHeaderScrollsWithGrid()
    {
        DialogRecorder boxes;
        Tdlg_user d(form.get());
        d.show();
        QCoreApplication::processEvents();
        QScrollBar *bar = d.stg_user->horizontalScrollBar();
        // The test needs a grid wider than the dialog; with nothing to scroll, the header check
        // would prove nothing.
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        QVERIFY(d.hct_user->offset() > 0);
        // The first column in view starts where its caption starts.
        const int first = d.stg_user->columnAt(0);
        QVERIFY(first > 0);
        QCOMPARE(d.hct_user->sectionViewportPosition(first),
                 d.stg_user->columnViewportPosition(first));
        bar->setValue(0);
        QCoreApplication::processEvents();
        // Scrolling back to 0 must bring the header back to offset 0, so the header follows the
        // grid both ways.
        QCOMPARE(d.hct_user->offset(), 0);
    }
};

// QTEST_MAIN and not the GUI-less variant, because every test shows real widgets.
QTEST_MAIN(TextRoomTest)
#include "tst_text_room.moc"
