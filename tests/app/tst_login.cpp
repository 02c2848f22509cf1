#include "ClearTextServer.h"
#include "DialogRecorder.h"
#include "ProgramSettings.h"
#include "TestDb.h"
#include "app/F_main.h"
#include "app/F_splashscreen.h"
#include "data/Db_stand.h"
#include "data/Main_dm.h"
#include "kit/ui/Registry.h"
#include "kit/ui/StatusBar.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace kit::ui;

static const QString kDb = QStringLiteral("hv_login");
static const QString kLoginFailed = QStringLiteral(". Benutzername oder Passwort ist falsch.");

namespace {

struct Login
{
    QString user;
    QString password;
    QString database = kDb;
    QString server = testdb::serverText();
};

void fill(TSplashScreen &form, const Login &login)
{
    form.edt_user->setText(login.user);
    form.edt_passwort->setText(login.password);
    form.DB_name->setEditText(login.database);
    form.db_server->setEditText(login.server);
}

Login account(const QString &right)
{
    return {testdb::userFor(right), testdb::passwordFor(right)};
}

// The names of the main window's disabled actions.
QSet<QString> disabledActions(const TMain_Form &window)
{
    QSet<QString> out;
    for (const QAction *a : window.acm_main->findChildren<QAction *>()) {
        if (!a->isEnabled())
            out.insert(a->objectName());
    }
    return out;
}

} // namespace

class LoginTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Tdm_main> dm;
    std::unique_ptr<DialogRecorder> boxes;
    QSet<QString> disabledBefore;

    // The login form as the program entry leaves it: made, shown once and
    // closed with the given texts and result.
    void enterLogin(const Login &login, int result)
    {
        SplashScreen = new TSplashScreen;
        boxes->dialogs.enqueue([login, result](QDialog &d) {
            fill(dynamic_cast<TSplashScreen &>(d), login);
            return result;
        });
        SplashScreen->show_modal();
        boxes->clear();
    }

    // The window's first showing runs the login loop.
    std::unique_ptr<TMain_Form> showMainWindow()
    {
        auto window = std::make_unique<TMain_Form>();
        disabledBefore = disabledActions(*window);
        window->show();
        return window;
    }

    static QString statusText(const TMain_Form &window) { return window.StatusBar->panelText(2); }

    QTemporaryDir settings;

private slots:
    void initTestCase()
    {
        QVERIFY(testdb::useProgramSettings(settings));
        testdb::createMemberDb(kDb);
    }

    void init()
    {
        dm = std::make_unique<Tdm_main>();
        dm_main = dm.get();
        boxes = std::make_unique<DialogRecorder>();
        // Each case starts as on a machine where the program never ran.
        QFile::remove(kit::ui::Registry().fileName());
    }

    void cleanup()
    {
        delete std::exchange(SplashScreen, nullptr);
        boxes.reset();
        dm.reset();
        dm_main = nullptr;
    }

    // After a login each right switches off its commands; the texts of
    // rolle are compared exactly, so any other text acts as "LESEN".
    void rights_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QStringList>("disabled");
        const QStringList schreiben{"acm_stimme", "acm_nummer", "acm_anrede",
                                    "acm_index",  "acm_user",   "acm_rechte"};
        const QStringList lesen =
            schreiben + QStringList{"acm_neu", "acm_ort", "acm_strasse", "acm_loeschen"};
        QTest::newRow("LESEN") << "LESEN"
                               << ""
                               << "LESEN" << lesen;
        QTest::newRow("SCHREIBEN") << "SCHREIBEN"
                                   << ""
                                   << "SCHREIBEN" << schreiben;
        QTest::newRow("ERWEITERT") << "ERWEITERT"
                                   << ""
                                   << "ERWEITERT" << QStringList{};
        QTest::newRow("no rolle row") << "ADMIN"
                                      << ""
                                      << "LESEN" << lesen;
        QTest::newRow("other case acts as LESEN") << "SCHREIBEN"
                                                  << "Schreiben"
                                                  << "Schreiben" << lesen;
    }

    void rights()
    {
        QFETCH(QString, account);
        QFETCH(QString, stored);
        QFETCH(QString, right);
        QFETCH(QStringList, disabled);
        const Login login = account == "ADMIN" ? Login{testdb::adminUser(), testdb::adminPassword()}
                                               : ::account(account);
        const QString name = login.user.toUpper();
        if (!stored.isEmpty())
            testdb::adminExec(kDb, QStringLiteral("UPDATE rolle SET recht = '%1' WHERE name = '%2'")
                                       .arg(stored, name));
        enterLogin(login, mrOk);
        auto window = showMainWindow();
        if (!stored.isEmpty())
            testdb::adminExec(kDb, QStringLiteral("UPDATE rolle SET recht = '%1' WHERE name = "
                                                  "'%2'")
                                       .arg(account, name));
        QVERIFY2(boxes->messages.isEmpty(), qPrintable(boxes->texts().join('|')));
        QCOMPARE(window->recht, right);
        QCOMPARE(window->user, login.user);
        QCOMPARE(window->passwort, login.password);
        QVERIFY(dm_main->my_mtg.connected());
        QCOMPARE(SplashScreen, nullptr);
        QSet<QString> expected = disabledBefore;
        for (const QString &a : disabled)
            expected.insert(a);
        QCOMPARE(disabledActions(*window), expected);
        QCOMPARE(statusText(*window), " " + login.user + " " + right + " " + kDb);
        QVERIFY(window->isVisible());
        QCoreApplication::processEvents();
        QVERIFY(window->isVisible());
    }

    // The row's name is compared byte for byte with the login name in
    // capitals, as the server's accounts are: a name typed in small letters
    // in the rights editor is not found, and the user reads only.
    void rowNameInSmallLettersIsNotFound()
    {
        const Login login = account("SCHREIBEN");
        const QString name = login.user.toUpper();
        testdb::adminExec(kDb, QStringLiteral("UPDATE rolle SET name = '%1' WHERE name = '%2'")
                                   .arg(login.user.toLower(), name));
        enterLogin(login, mrOk);
        auto window = showMainWindow();
        testdb::adminExec(kDb, QStringLiteral("UPDATE rolle SET name = '%1' WHERE name = '%2'")
                                   .arg(name, login.user.toLower()));
        QVERIFY2(boxes->messages.isEmpty(), qPrintable(boxes->texts().join('|')));
        QCOMPARE(window->recht, QStringLiteral("LESEN"));
    }

    // A wrong password: one error box, the form again with what was typed,
    // the second attempt with its new texts.
    void wrongThenRightPassword()
    {
        const Login right = account("SCHREIBEN");
        Login wrong = right;
        wrong.password = "Xq9-wrong";
        enterLogin(wrong, mrOk);
        bool keptTexts = false;
        bool rechtEmpty = false;
        boxes->dialogs.enqueue([&](QDialog &d) {
            auto &form = dynamic_cast<TSplashScreen &>(d);
            keptTexts = form.edt_user->text() == wrong.user &&
                        form.edt_passwort->text() == wrong.password &&
                        form.DB_name->currentText() == kDb &&
                        form.db_server->currentText() == right.server;
            rechtEmpty = Main_Form && Main_Form->recht.isEmpty();
            form.edt_passwort->setText(right.password);
            return int(mrOk);
        });
        auto window = showMainWindow();
        QCOMPARE(boxes->messages.size(), 1);
        QCOMPARE(boxes->messages[0].type, MsgType::Error);
        QVERIFY(boxes->messages[0].text.endsWith(kLoginFailed));
        QVERIFY(!boxes->messages[0].text.contains(wrong.password));
        QCOMPARE(boxes->dialogNames, QStringList{"SplashScreen"});
        QVERIFY(keptTexts);
        QVERIFY(rechtEmpty);
        QCOMPARE(window->recht, QStringLiteral("SCHREIBEN"));
        QCOMPARE(window->passwort, right.password);
        QVERIFY(dm_main->my_mtg.connected());
        QCOMPARE(SplashScreen, nullptr);
        QCOMPARE(statusText(*window), " " + right.user + " SCHREIBEN " + kDb);
    }

    // Cancel at once: no login attempt, no right, the window closes.
    void cancelAtOnce()
    {
        enterLogin(account("ERWEITERT"), mrCancel);
        auto window = showMainWindow();
        QVERIFY2(boxes->messages.isEmpty(), qPrintable(boxes->texts().join('|')));
        QVERIFY(boxes->dialogNames.isEmpty());
        // login sets the connection's values before it opens: they are untouched.
        QCOMPARE(dm_main->my_mtg.username(), Tdm_main::designUser());
        QVERIFY(!dm_main->my_mtg.connected());
        QCOMPARE(SplashScreen, nullptr);
        QVERIFY(window->recht.isEmpty());
        QVERIFY(window->user.isEmpty());
        QVERIFY(window->passwort.isEmpty());
        QCOMPARE(disabledActions(*window), disabledBefore);
        QCOMPARE(statusText(*window), QStringLiteral("   "));
        QTRY_VERIFY(!window->isVisible());
    }

    // Cancel after a failed login: no further attempt, no right read.
    void cancelAfterFailure()
    {
        Login wrong = account("ERWEITERT");
        wrong.password = "Xq9-wrong";
        enterLogin(wrong, mrOk);
        boxes->dialogs.enqueue([&](QDialog &d) {
            // A right password typed, then Cancel: it is not tried.
            dynamic_cast<TSplashScreen &>(d).edt_passwort->setText(
                testdb::passwordFor("ERWEITERT"));
            return int(mrCancel);
        });
        auto window = showMainWindow();
        QCOMPARE(boxes->messages.size(), 1);
        QVERIFY(boxes->messages[0].text.endsWith(kLoginFailed));
        QCOMPARE(boxes->dialogNames.size(), 1);
        QVERIFY(!dm_main->my_mtg.connected());
        QCOMPARE(dm_main->my_mtg.password(), QStringLiteral("Xq9-wrong"));
        QVERIFY(window->recht.isEmpty());
        QVERIFY(window->passwort.isEmpty());
        QCOMPARE(disabledActions(*window), disabledBefore);
        QCOMPARE(SplashScreen, nullptr);
        QCOMPARE(statusText(*window), " " + wrong.user + "  " + kDb);
        QTRY_VERIFY(!window->isVisible());
    }

    // A database the server does not hold fails like a wrong password.
    void unknownDatabaseThenRight()
    {
        Login login = account("LESEN");
        login.database = "gibt_es_nicht";
        enterLogin(login, mrOk);
        boxes->dialogs.enqueue([&](QDialog &d) {
            dynamic_cast<TSplashScreen &>(d).DB_name->setEditText(kDb);
            return int(mrOk);
        });
        auto window = showMainWindow();
        QCOMPARE(boxes->messages.size(), 1);
        QVERIFY(boxes->messages[0].text.endsWith(kLoginFailed));
        QCOMPARE(window->recht, QStringLiteral("LESEN"));
        QCOMPARE(statusText(*window), " " + login.user + " LESEN " + kDb);
    }

    // A server on the first line of mitglieder.ser, which the form chooses,
    // asks for a method other than the two that never carry the password
    // readable: the login is refused with the program's own German text, and
    // the server gets neither the password nor any answer computed from it
    // (mysql_old_password's scramble lets it check guesses offline), whether
    // it asks in its greeting or by a switch after the client's first answer.
    // A method the library does not know, named in the greeting, is not even
    // tried: the client answers without a scramble, and the box carries the
    // server's refusal.
    void readablePasswordMethodRefused_data()
    {
        using Ask = testdb::ClearTextServer::Ask;
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("ask");
        QTest::addColumn<QString>("said");
        const QString refused = QString::fromUtf8("Der Server verlangt das Anmeldeverfahren „%1“");
        for (const char *method : {"mysql_clear_password", "dialog", "sha256_password",
                                   "caching_sha2_password", "mysql_old_password", "hv_erfunden"}) {
            QTest::addRow("%s by a switch", method)
                << method << int(Ask::BySwitch) << refused.arg(method);
            QTest::addRow("%s in the greeting", method)
                << method << int(Ask::InGreeting)
                << (qstrcmp(method, "hv_erfunden") == 0
                        ? QStringLiteral("Der Server kennt diesen Benutzer mit diesem Passwort "
                                         "nicht. Access denied")
                        : refused.arg(method));
        }
    }

    void readablePasswordMethodRefused()
    {
        using Server = testdb::ClearTextServer;
        QFETCH(QString, method);
        QFETCH(int, ask);
        QFETCH(QString, said);
        Server fake(method, Server::Ask(ask));
        QTemporaryDir folder;
        QFile list(folder.filePath("mitglieder.ser"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write((fake.address() + "\r\n" + testdb::serverText() + "\r\n").toLatin1());
        list.close();
        const Login login{QStringLiteral("anna"), QStringLiteral("Klartext-7q4w"), kDb,
                          fake.address()};
        // The form reads its lists from the working folder when it is made.
        const QString home = QDir::currentPath();
        QDir::setCurrent(folder.path());
        SplashScreen = new TSplashScreen;
        QDir::setCurrent(home);
        QCOMPARE(SplashScreen->db_server->currentText(), fake.address());
        boxes->dialogs.enqueue([login](QDialog &d) {
            auto &form = dynamic_cast<TSplashScreen &>(d);
            form.edt_user->setText(login.user);
            form.edt_passwort->setText(login.password);
            form.DB_name->setEditText(login.database);
            return int(mrOk);
        });
        SplashScreen->show_modal();
        boxes->dialogs.enqueue([](QDialog &) { return int(mrCancel); });
        auto window = showMainWindow();
        QVERIFY(fake.accepted());
        const QByteArray received = fake.received();
        QVERIFY2(!received.contains(login.password.toLatin1()), received.toHex().constData());
        const QList<QByteArray> packets = fake.packets();
        if (ask == int(Server::Ask::BySwitch)) {
            // The client had said who it is, and answered the greeting's
            // mysql_native_password: the refusal came at the switch, and
            // after it nothing but empty packets went out.
            QVERIFY(!packets.isEmpty());
            QVERIFY(packets[0].contains(login.user.toLatin1()));
            for (qsizetype i = 1; i < packets.size(); ++i)
                QVERIFY2(packets[i].isEmpty(), packets[i].toHex().constData());
        } else {
            // No answer to the greeting's method at all, or an empty one.
            QVERIFY(packets.size() <= 1);
            if (!packets.isEmpty())
                QCOMPARE(Server::methodData(packets[0]), QByteArray());
        }
        QCOMPARE(boxes->messages.size(), 1);
        const kit::ui::Message &box = boxes->messages[0];
        QCOMPARE(box.type, MsgType::Error);
        QVERIFY2(box.text.startsWith(said), qPrintable(box.text));
        QVERIFY2(box.text.endsWith(kLoginFailed), qPrintable(box.text));
        QVERIFY(!box.text.contains("could not be loaded"));
        QVERIFY(!dm_main->my_mtg.connected());
        QVERIFY(window->recht.isEmpty());
    }

    // A database older than the program: one box that names the upgrade,
    // before any right is read or card opened; the form comes back, and the
    // user may choose a database of the current version or cancel.
    void databaseTooOld_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("thenCurrent");
        QTest::addColumn<QString>("command");
        const int warning = int(MsgType::Warning);
        const QString upgrade = QStringLiteral("scripts/db-server upgrade hv_login_alt");
        QTest::newRow("previous version, then the current database")
            << "update rolle set recht = '1.7.0.0' where name = 'ver_db'" << warning
            << "hat den Stand 1.7.0.0" << true << upgrade;
        QTest::newRow("previous version, then cancel")
            << "update rolle set recht = '1.7.0.0' where name = 'ver_db'" << warning
            << "hat den Stand 1.7.0.0" << false << upgrade;
        QTest::newRow("no version row") << "delete from rolle where name = 'ver_db'" << warning
                                        << "trägt keinen Versionsstand" << true << upgrade;
        QTest::newRow("row version missing")
            << "alter table person drop column VERSION" << warning
            << "hat den Stand " + data::db_version_noetig + ", aber ihr fehlen Spalten" << true
            << upgrade;
        // Not a member database at all: the read's own error box, no login.
        QTest::newRow("rights table missing")
            << "rename table rolle to rolle_weg" << int(MsgType::Error)
            << ". Der Stand der Datenbank kann nicht ermittelt werden." << true << QString();
        // While a restore has the database's code away, until it is made.
        QTest::newRow("a restore under way")
            << "update rolle set recht = concat('restore ', recht) where name = 'ver_db'"
            << warning << "wird gerade mit restore zurückgeholt" << true
            << "scripts/db-server restore-aufraeumen hv_login_alt";
    }

    void databaseTooOld()
    {
        QFETCH(QString, change);
        QFETCH(int, type);
        QFETCH(QString, said);
        QFETCH(bool, thenCurrent);
        QFETCH(QString, command);
        const QString old = QStringLiteral("hv_login_alt");
        testdb::createMemberDb(old);
        testdb::adminExec(old, change);
        Login login = account("SCHREIBEN");
        login.database = old;
        enterLogin(login, mrOk);
        bool rechtEmpty = false;
        boxes->dialogs.enqueue([&](QDialog &d) {
            rechtEmpty = Main_Form && Main_Form->recht.isEmpty();
            dynamic_cast<TSplashScreen &>(d).DB_name->setEditText(kDb);
            return int(thenCurrent ? mrOk : mrCancel);
        });
        auto window = showMainWindow();
        QCOMPARE(boxes->messages.size(), 1);
        const kit::ui::Message &box = boxes->messages[0];
        QCOMPARE(int(box.type), type);
        if (box.type == MsgType::Warning) {
            QVERIFY2(box.text.startsWith(QString::fromUtf8("Die Datenbank „hv_login_alt“ ") + said),
                     qPrintable(box.text));
            QVERIFY2(box.text.contains(command), qPrintable(box.text));
            QVERIFY(!box.text.contains("Unknown column"));
        } else {
            QVERIFY2(box.text.endsWith(said), qPrintable(box.text));
        }
        QCOMPARE(boxes->dialogNames, QStringList{"SplashScreen"});
        QVERIFY(rechtEmpty);
        QCOMPARE(SplashScreen, nullptr);
        if (thenCurrent) {
            QCOMPARE(window->recht, QStringLiteral("SCHREIBEN"));
            QVERIFY(dm_main->my_mtg.connected());
            QCOMPARE(statusText(*window), " " + login.user + " SCHREIBEN " + kDb);
        } else {
            QVERIFY(!dm_main->my_mtg.connected());
            QVERIFY(window->recht.isEmpty());
            QCOMPARE(disabledActions(*window), disabledBefore);
            QTRY_VERIFY(!window->isVisible());
        }
    }

    // A database newer than the program is taken without a word.
    void newerDatabaseTaken()
    {
        const QString newer = QStringLiteral("hv_login_neuer");
        testdb::createMemberDb(newer);
        testdb::adminExec(newer, "update rolle set recht = '1.10.0.0' where name = 'ver_db'");
        Login login = account("LESEN");
        login.database = newer;
        enterLogin(login, mrOk);
        auto window = showMainWindow();
        QVERIFY2(boxes->messages.isEmpty(), qPrintable(boxes->texts().join('|')));
        QVERIFY(boxes->dialogNames.isEmpty());
        QCOMPARE(window->recht, QStringLiteral("LESEN"));
        QVERIFY(dm_main->my_mtg.connected());
    }

    // OK is refused while user name or password is the empty text.
    void emptyRefused_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("warned");
        QTest::addColumn<int>("result");
        QTest::newRow("both given") << "anna"
                                    << "pw" << true << false << int(QDialog::Accepted);
        QTest::newRow("blank user passes") << " "
                                           << "pw" << true << false << int(QDialog::Accepted);
        QTest::newRow("empty password") << "anna"
                                        << "" << true << true << -1;
        QTest::newRow("empty user") << ""
                                    << "pw" << true << true << -1;
        QTest::newRow("both empty") << ""
                                    << "" << true << true << -1;
        QTest::newRow("cancel with both empty") << ""
                                                << "" << false << false << int(QDialog::Rejected);
    }

    void emptyRefused()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, ok);
        QFETCH(bool, warned);
        QFETCH(int, result);
        TSplashScreen form;
        form.show();
        fill(form, {user, password, "verein", "server"});
        (ok ? form.btn_ok : form.btn_cancle)->click();
        if (warned) {
            QCOMPARE(boxes->messages.size(), 1);
            QCOMPARE(boxes->messages[0].type, MsgType::Warning);
            QCOMPARE(boxes->messages[0].text,
                     QString::fromUtf8("Username und Passwort dürfen nicht leer sein"));
            QVERIFY(form.isVisible());
            QCOMPARE(form.edt_user->text(), user);
            QCOMPARE(form.DB_name->currentText(), QStringLiteral("verein"));
        } else {
            QVERIFY(boxes->messages.isEmpty());
            QVERIFY(!form.isVisible());
            QCOMPARE(form.result(), result);
        }
    }

    void emptyDatabaseRefused_data()
    {
        QTest::addColumn<QString>("database");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
    }

    // As an empty user name: the form says why and stays open with the texts.
    void emptyDatabaseRefused()
    {
        QFETCH(QString, database);
        TSplashScreen form;
        form.show();
        fill(form, {"user", "pw", database, "server"});
        form.btn_ok->click();
        QCOMPARE(boxes->texts(),
                 QStringList{QString::fromUtf8("Der Name der Datenbank darf nicht leer sein.")});
        QCOMPARE(boxes->messages[0].type, MsgType::Warning);
        QVERIFY(form.isVisible());
        QCOMPARE(form.edt_user->text(), QStringLiteral("user"));
        boxes->clear();
        form.DB_name->setEditText(QStringLiteral("verein"));
        form.btn_ok->click();
        QVERIFY(boxes->messages.isEmpty());
        QCOMPARE(form.result(), int(QDialog::Accepted));
    }

    void escapeCancels()
    {
        TSplashScreen form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::keyClick(form.edt_user, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(boxes->messages.isEmpty());
    }

    void formLayout()
    {
        TSplashScreen form;
        QCOMPARE(form.objectName(), QStringLiteral("SplashScreen"));
        QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(form.size(), QSize(627, 441));
        QCOMPARE(form.edt_passwort->echoMode(), QLineEdit::Password);
        QVERIFY(form.DB_name->isEditable());
        QVERIFY(form.db_server->isEditable());
        QCOMPARE(form.btn_cancle->text(), QStringLiteral("Abbrechen"));
        QVERIFY(form.btn_ok->isDefault());
        // Typing into the lists adds no items of its own.
        form.show();
        form.DB_name->setFocus();
        QTest::keyClicks(form.DB_name, "neu");
        QTest::keyClick(form.DB_name, Qt::Key_Return);
        QCOMPARE(form.DB_name->count(), 0);
    }
};

QTEST_MAIN(LoginTest)
#include "tst_login.moc"
