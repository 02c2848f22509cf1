/*
 * Checks every window's help request end to end. Each data row builds a Request that opens one
 * window on the main form and asks for help there, by a help button, by F1 or by a command. The
 * test then compares the line logged by a shell script named xchm with "-c <mapId> <help file>".
 * initTestCase writes that script into bin, copies the help file into work, and enters an
 * environment with bin at the front of PATH and work as the working folder. init gives each row a
 * fresh form and an empty log, and a DialogRecorder confirms that no message box came up.
 */
#include "DialogRecorder.h"
#include "MemberDbFixture.h"
#include "ProgramSettings.h"
#include "StandIns.h"
#include "TestPaths.h"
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
#include "kit/ui/Ribbon.h"
#include "lists/Auswahl_dlg.h"
#include "lists/Jahr_dlg.h"
#include "security/User_dlg.h"
#include "security/User_mod_dlg.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

using namespace kit::ui;

// Every window's help request, end to end: the main window's help handler
// starts the viewer found on PATH (a stand-in that notes its arguments) on the
// help file in the working folder, at the window's map id.
namespace {

const QString kDb = QStringLiteral("hv_help_windows");

// Returns the first child button whose text starts with "&Hilfe", so "&Hilfe " with a trailing
// blank also matches; null when there is none.
QAbstractButton *helpButton(QWidget &window)
{
    for (QAbstractButton *b : window.findChildren<QAbstractButton *>()) {
        if (b->text().startsWith(QStringLiteral("&Hilfe")))
            return b;
    }
    return nullptr;
}

QWidget *child(QWidget &window, const char *name)
{
    return window.findChild<QWidget *>(QString::fromLatin1(name));
}

// A help request the way a user makes it in one window.
using Request = std::function<void(TMain_Form &)>;

// The dialog is made inside the lambda, so each row gets its own dialog, parented to the current
// form and destroyed when the lambda returns. A failing QVERIFY here returns only from the lambda.
template <typename Dialog> Request clickHelp()
{
    return [](TMain_Form &form) {
        Dialog dialog(&form);
        QAbstractButton *help = helpButton(dialog);
        QVERIFY(help);
        help->click();
    };
}

// Without a control name the key goes to the dialog itself, otherwise to the named child. The
// dialog is never shown; the key event is sent directly.
template <typename Dialog> Request pressF1(const char *control = nullptr)
{
    return [control](TMain_Form &form) {
        Dialog dialog(&form);
        QWidget *target = control ? child(dialog, control) : &dialog;
        QVERIFY2(target, control);
        QTest::keyClick(target, Qt::Key_F1);
    };
}

} // namespace

// Needed so the std::function can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Request)

class HelpWindowsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_settings;
    // Holds bin/xchm, the log it writes and work/ with the copied help file.
    QTemporaryDir m_dir;
    QString m_log;
    QString m_helpFile;
    // PATH and working folder stay changed while this lives; reset in cleanupTestCase.
    std::unique_ptr<testdb::Environment> m_env;
    MemberDbFixture m_db{kDb};
    std::unique_ptr<TMain_Form> form;

    // One entry per non-empty log line. A missing log, meaning the viewer never ran, gives an
    // empty list rather than a failure, so QTRY_COMPARE can keep polling.
    QStringList viewerCalls() const
    {
        QFile f(m_log);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The script prints "$*", its arguments joined by blanks; map id 104 gives "-c 104
    // <dir>/work/Devudoviri.chm".
    QString call(int mapId) const { return QStringLiteral("-c %1 %2").arg(mapId).arg(m_helpFile); }

private slots:
    void initTestCase()
    {
        // Settings are redirected before any code reads them.
        QVERIFY(testdb::useProgramSettings(m_settings));
        QVERIFY(m_dir.isValid());
        m_db.create(true);

        // The stand-in viewer: notes its arguments and ends.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("bin")));
        m_log = m_dir.filePath(QStringLiteral("viewer.log"));
        // The script appends one line per start and exits, so the log shows both the arguments and
        // how often the viewer ran.
        testdb::writeExecutable(
            m_dir.filePath(QStringLiteral("bin/xchm")),
            QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '%1'\n").arg(m_log).toLocal8Bit());

        // The help file where users keep it: in the working folder. The
        // viewer comes first on PATH.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("work")));
        m_helpFile = m_dir.filePath(QStringLiteral("work/Devudoviri.chm"));
        QVERIFY(QFile::copy(testpaths::helpFile(), m_helpFile));
        // bin is put before the inherited PATH, so this xchm is found ahead of any other.
        m_env = std::make_unique<testdb::Environment>(
            m_dir.filePath(QStringLiteral("bin")).toLocal8Bit() + ':' + qgetenv("PATH"),
            m_dir.filePath(QStringLiteral("work")));
        QVERIFY(m_env->entered());
    }

    void cleanupTestCase() { m_env.reset(); }

    // The database is started with the same right the form gets. Deleting the log keeps calls from
    // earlier rows out of this row's comparison.
    void init()
    {
        m_db.start(QStringLiteral("ERWEITERT"));
        form = std::make_unique<TMain_Form>();
        form->recht = QStringLiteral("ERWEITERT");
        form->db_zugriff = std::make_unique<Tdb_zugriff>();
        QFile::remove(m_log);
    }

    void cleanup()
    {
        // The form, with every window parented to it, goes before the database stops.
        form.reset();
        m_db.stop();
    }

    void eachWindowOpensTheHelpAtItsMapId_data()
    {
        QTest::addColumn<Request>("request");
        QTest::addColumn<int>("mapId");
        QTest::newRow("main window: help command")
            << Request([](TMain_Form &f) { f.acm_help->trigger(); }) << 101;
        QTest::newRow("main window: ribbon's help button")
            << Request([](TMain_Form &f) { f.rib_main->helpButton()->click(); }) << 101;
        QTest::newRow("login form") << pressF1<TSplashScreen>("edt_user") << 101;
        QTest::newRow("database list editor") << clickHelp<Tdb_form>() << 101;
        QTest::newRow("about box") << pressF1<Tdlg_info>() << 116;
        QTest::newRow("member tree") << clickHelp<Tdlg_name>() << 103;
        // F1 on a control can give a topic other than its dialog's: the member tree's buttons give
        // 1 and its window 103.
        QTest::newRow("member tree: OK button") << pressF1<Tdlg_name>("btn_ok") << 1;
        QTest::newRow("member tree: cancel button") << pressF1<Tdlg_name>("btn_cancel") << 1;
        QTest::newRow("search") << clickHelp<Tdlg_suche>() << 103;
        QTest::newRow("search result") << clickHelp<Tdlg_sucherg>() << 104;
        QTest::newRow("search result: grid") << pressF1<Tdlg_sucherg>("stg_delete") << 18;
        QTest::newRow("delete list") << clickHelp<Tdlg_delete>() << 122;
        QTest::newRow("delete list: grid") << pressF1<Tdlg_delete>("stg_delete") << 18;
        QTest::newRow("categories") << clickHelp<Tdlg_kat_zuordnen>() << 102;
        QTest::newRow("voice groups") << clickHelp<Tdlg_stimme>() << 117;
        QTest::newRow("number kinds") << clickHelp<Tdlg_nummer>() << 117;
        QTest::newRow("salutations") << clickHelp<Tdlg_anrede>() << 117;
        QTest::newRow("towns") << clickHelp<Tdlg_ort>() << 117;
        QTest::newRow("streets") << clickHelp<Tdlg_strasse>() << 102;
        QTest::newRow("streets: grid") << pressF1<Tdlg_strasse>("dbg_strasse") << 10;
        QTest::newRow("selection dialog") << pressF1<Tdlg_auswahl>() << 105;
        // The second constructor argument is the expected map id itself, 112, where the default
        // selection dialog gives 105.
        QTest::newRow("selection dialog of the birthday list") << Request([](TMain_Form &f) {
            Tdlg_auswahl dialog(&f, 112);
            QTest::keyClick(&dialog, Qt::Key_F1);
        }) << 112;
        QTest::newRow("year dialog") << clickHelp<Tdlg_jahr>() << 111;
        QTest::newRow("index card") << Request([](TMain_Form &f) {
            f.open_karteikarte(1, QStringLiteral("Karte"));
            auto *card = f.findChild<Tf_child_form *>();
            QVERIFY(card);
            card->findChild<QAction *>(QStringLiteral("act_hilfe"))->trigger();
        }) << 104;
        // F1 runs the help command in the main window and its cards, and in
        // the dialogs that have no topic of their own.
        QTest::newRow("F1 on the main window") << Request([](TMain_Form &f) {
            // Unlike the dialogs, the main window is shown and made active before the key is sent.
            f.show();
            f.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&f));
            QTest::keyClick(&f, Qt::Key_F1);
        }) << 101;
        // F1 in the card's name field gives the main window's 101, not the card command's 104.
        QTest::newRow("F1 on an index card") << Request([](TMain_Form &f) {
            f.show();
            f.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&f));
            f.open_karteikarte(1, QStringLiteral("Karte"));
            auto *card = f.findChild<Tf_child_form *>();
            QVERIFY(card);
            QTest::keyClick(card->findChild<QLineEdit *>(QStringLiteral("edt_name")), Qt::Key_F1);
        }) << 101;
        QTest::newRow("F1 in the PDF options") << pressF1<kit::report::PdfOptionsDialog>() << 101;
        QTest::newRow("F1 in a file dialog") << pressF1<QFileDialog>() << 101;
        QTest::newRow("user list") << pressF1<Tdlg_user>() << 123;
        QTest::newRow("user edit dialog") << pressF1<Tdlg_user_mod>() << 124;
        QTest::newRow("new index card") << Request([](TMain_Form &f) {
            f.act_neuExecute();
            auto *card = f.findChild<Tf_child_form *>();
            QVERIFY(card);
            card->findChild<QAction *>(QStringLiteral("act_hilfe"))->trigger();
        }) << 104;
    }

    void eachWindowOpensTheHelpAtItsMapId()
    {
        QFETCH(Request, request);
        QFETCH(int, mapId);
        DialogRecorder boxes;
        request(*form);
        // Polled because the viewer runs as a separate process. The single-entry list also fails
        // when the viewer is started twice.
        QTRY_COMPARE(viewerCalls(), QStringList{call(mapId)});
        QCOMPARE(boxes.texts(), QStringList());
    }

    // The delete command's question is a real message box: F1 in it opens the
    // topic of its help context, and the question stays until answered.
    void f1InTheDeleteQuestionOpensItsTopic()
    {
        // The delete list answers Yes for its first row; the question is the
        // real box.
        const auto oldModal = Dialogs::setModalHandler([](QDialog &) { return int(mrYes); });
        const auto oldMessage = Dialogs::setMessageHandler({});
        // Inside the box's own loop: F1, then No. The box is closed whatever
        // happens, so a fault fails the test instead of hanging it.
        bool boxShown = false;
        QStringList callsAfterF1;
        // A zero timer fires only once the event loop turns, which here is inside the question
        // box's own exec. If no modal QMessageBox is active, the lambda returns and boxShown stays
        // false.
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            boxShown = true;
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_F1);
            (void)QTest::qWaitFor([&] { return !viewerCalls().isEmpty(); }, 5000);
            callsAfterF1 = viewerCalls();
            // Clicking the NoRole button answers the question with No and ends the box's loop.
            for (QAbstractButton *b : box->buttons()) {
                if (box->buttonRole(b) == QMessageBox::NoRole)
                    b->click();
            }
        });
        const int before =
            m_db.column(QStringLiteral("select count(*) from person")).value(0).toInt();
        // Blocks until the box is answered inside the timer lambda.
        form->act_loeschenExecute();
        // Restored before any check, so a failing check cannot leave the handlers set for later
        // tests.
        Dialogs::setModalHandler(oldModal);
        Dialogs::setMessageHandler(oldMessage);
        QVERIFY(boxShown);
        // Map id 18 is the same one the delete list's grid gave in the data rows.
        QCOMPARE(callsAfterF1, QStringList{call(18)});
        // Answered No: nobody was deleted.
        QCOMPARE(m_db.column(QStringLiteral("select count(*) from person")).value(0).toInt(),
                 before);
    }
};

QTEST_MAIN(HelpWindowsTest)
#include "tst_help_windows.moc"
