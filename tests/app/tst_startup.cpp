#include "DialogRecorder.h"
#include "ProgramSettings.h"
#include "TestDb.h"
#include "app/F_main.h"
#include "app/F_splashscreen.h"
#include "app/Startup.h"
#include "data/Main_dm.h"
#include "data/Registry_key.h"
#include "data/Sec_dm.h"
#include "kit/core/Exception.h"
#include "kit/ui/Registry.h"
#include "kit/ui/StatusBar.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <stdexcept>

using namespace kit::ui;

static const QString kDb = QStringLiteral("hv_startup");

namespace {

// What stood when a step of the start-up had run.
struct Seen
{
    bool mainForm = false;
    bool sec = false;
    bool main = false;
    bool splash = false;
};

void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Runs one thing once the window has finished being shown.
class AfterShow : public QObject
{
public:
    std::function<void()> action;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && action) {
            QMetaObject::invokeMethod(this, std::exchange(action, {}), Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    QString home;

    QTemporaryDir settings;

private slots:
    void initTestCase()
    {
        QVERIFY(testdb::useProgramSettings(settings));
        testdb::createMemberDb(kDb);
        home = QDir::currentPath();
    }

    void init()
    {
        // The list files of the working folder name the server and database.
        dir = std::make_unique<QTemporaryDir>();
        QDir::setCurrent(dir->path());
        writeFile("mitglieder.dbs", kDb.toLatin1() + "\r\n");
        writeFile("mitglieder.ser", testdb::serverText().toLatin1() + "\r\n");
        // Each case starts as on a machine where the program never ran.
        QFile::remove(kit::ui::Registry().fileName());
    }

    void cleanup()
    {
        QDir::setCurrent(home);
        dir.reset();
        QVERIFY(!Main_Form && !dm_main && !dm_sec && !SplashScreen);
    }

    // A failure of a start-up step: one error box, no login form, exit
    // status 1.
    void failure_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        const QString failed = "kaputt. Programm kann nicht gestartet werden.";
        const QString severe = "Es ist ein nicht abgefangener Fehler aufgetreten. Es ist ein "
                               "schwerer Ausnahmefehler aufgetreten.";
        QTest::newRow("title") << "Title" << 0 << failed;
        QTest::newRow("main window") << "Main_Form" << 0 << failed;
        QTest::newRow("dm_sec") << "dm_sec" << 0 << failed;
        QTest::newRow("dm_main") << "dm_main" << 0 << failed;
        QTest::newRow("standard exception") << "dm_main" << 1 << severe;
        QTest::newRow("anything thrown") << "dm_sec" << 2 << severe;
    }

    void failure()
    {
        QFETCH(QString, step);
        QFETCH(int, kind);
        QFETCH(QString, text);
        DialogRecorder boxes;
        const int status = harvelon_start([&](const QString &s) {
            if (s != step)
                return;
            if (kind == 0)
                throw kit::Exception("kaputt");
            if (kind == 1)
                throw std::runtime_error("kaputt");
            throw 42;
        });
        QCOMPARE(status, 1);
        QCOMPARE(boxes.texts(), QStringList{text});
        QCOMPARE(boxes.messages[0].type, MsgType::Error);
        QCOMPARE(boxes.messages[0].buttons, int(mbOK));
        QVERIFY(boxes.dialogNames.isEmpty());
    }

    // Start-up hands the program's settings key to the layer before the main
    // window reads it; until then the layer knows no key of this program.
    void startHandsTheSettingsKeyOver()
    {
        const QString programs = kit::ui::Registry().fileName();
        kit::ui::Registry::setKey({}, {});
        QVERIFY(kit::ui::Registry().fileName() != programs);
        QStringList seen;
        DialogRecorder boxes;
        harvelon_start([&](const QString &s) {
            if (s != "Title")
                return;
            seen << kit::ui::Registry().fileName();
            throw kit::Exception("kaputt");
        });
        QCOMPARE(seen, QStringList{programs});
        use_registry_key();
    }

    // The main window exists before both data modules, dm_sec before dm_main,
    // and the login form is shown before the main window is; nothing connects
    // before the login. Cancel at once then ends the program without a login.
    void orderAndCancel()
    {
        DialogRecorder boxes;
        QMap<QString, Seen> seen;
        bool mainHiddenAtLogin = false;
        QString offeredDb, offeredServer;
        boxes.dialogs.enqueue([&](QDialog &d) {
            auto &form = dynamic_cast<TSplashScreen &>(d);
            mainHiddenAtLogin = Main_Form && !Main_Form->isVisible();
            offeredDb = form.DB_name->currentText();
            offeredServer = form.db_server->currentText();
            return int(mrCancel);
        });
        const int status = harvelon_start([&](const QString &s) {
            seen[s] = {Main_Form != nullptr, dm_sec != nullptr, dm_main != nullptr,
                       SplashScreen != nullptr};
            if (s == "dm_main")
                QVERIFY(!dm_main->my_mtg.connected());
        });
        QCOMPARE(status, 0);
        QCOMPARE(seen.keys(),
                 (QStringList{"Main_Form", "SplashScreen", "Title", "dm_main", "dm_sec"}));
        QVERIFY(!seen["Title"].mainForm);
        QVERIFY(seen["Main_Form"].mainForm && !seen["Main_Form"].sec && !seen["Main_Form"].main);
        QVERIFY(seen["dm_sec"].sec && !seen["dm_sec"].main);
        QVERIFY(seen["dm_main"].main && !seen["dm_main"].splash);
        QVERIFY(seen["SplashScreen"].splash);
        QVERIFY(mainHiddenAtLogin);
        QCOMPARE(offeredDb, kDb);
        QCOMPARE(offeredServer, testdb::serverText());
        QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join('|')));
        QCOMPARE(boxes.dialogNames, QStringList{"SplashScreen"});
    }

    // The title is the application's name; no display name of its own is
    // set, which the window system would append to every window's caption.
    void titleLeavesTheCaptionsAsTheyAre()
    {
        DialogRecorder boxes;
        boxes.dialogs.enqueue([](QDialog &) { return int(mrCancel); });
        QString name, displayName;
        const int status = harvelon_start([&](const QString &s) {
            if (s != "Title")
                return;
            name = QCoreApplication::applicationName();
            QCoreApplication::setApplicationName(QStringLiteral("probe"));
            displayName = QGuiApplication::applicationDisplayName();
            QCoreApplication::setApplicationName(name);
        });
        QCOMPARE(status, 0);
        QCOMPARE(name, QStringLiteral("Harvelon"));
        QCOMPARE(displayName, QStringLiteral("probe"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Harvelon"));
    }

    // The whole run: the login form offers the lists of the working folder,
    // the login succeeds in the main window's first showing, and closing the
    // window ends the program with status 0.
    void loginAndEnd()
    {
        DialogRecorder boxes;
        boxes.dialogs.enqueue([&](QDialog &d) {
            auto &form = dynamic_cast<TSplashScreen &>(d);
            form.edt_user->setText(testdb::userFor("SCHREIBEN"));
            form.edt_passwort->setText(testdb::passwordFor("SCHREIBEN"));
            return int(mrOk);
        });
        AfterShow afterShow;
        QString status, right;
        bool acmStimme = true, acmNeu = false, splashGone = false;
        afterShow.action = [&] {
            status = Main_Form->StatusBar->panelText(2);
            right = Main_Form->recht;
            acmStimme = Main_Form->acm_stimme->isEnabled();
            acmNeu = Main_Form->acm_neu->isEnabled();
            splashGone = SplashScreen == nullptr;
            Main_Form->close();
        };
        const int exitStatus = harvelon_start([&](const QString &s) {
            if (s == "Main_Form")
                Main_Form->installEventFilter(&afterShow);
        });
        QCOMPARE(exitStatus, 0);
        QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join('|')));
        QCOMPARE(right, QStringLiteral("SCHREIBEN"));
        QCOMPARE(status, " " + testdb::userFor("SCHREIBEN") + " SCHREIBEN " + kDb);
        QVERIFY(!acmStimme);
        QVERIFY(acmNeu);
        QVERIFY(splashGone);
    }
};

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
