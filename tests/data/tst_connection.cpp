/*
 * Tests the login and connection calls of Tdb_zugriff against a test server: the value each
 * returns, the state of dm_main->my_mtg afterwards and the boxes a DialogRecorder catches.
 * initTestCase makes the member database and two accounts, one locked and one signing in by
 * ed25519, and cleanupTestCase drops the accounts again. Each test builds a fresh Tdm_main and
 * points the global dm_main at it, while the one db object serves all tests. A failed login must
 * leave one error box: the program's sentence, then the server's or library's detail, then
 * kLoginFailed.
 */
#include "DialogRecorder.h"
#include "TestDb.h"
#include "data/Db_zugriff.h"
#include "data/Main_dm.h"
#include "kit/core/Exception.h"

#include <QtTest>

static const QString kDb = QStringLiteral("hv_connection");
// Starts with the full stop, so it follows the detail directly.
static const QString kLoginFailed = QStringLiteral(". Benutzername oder Passwort ist falsch.");
// The locked account's password is right, so its login fails only on the lock.
static const QString kLocked = QStringLiteral("hv_conn_gesperrt");
static const QString kLockedPw = QStringLiteral("Gesperrt-4151");
static const QString kEd25519 = QStringLiteral("hv_conn_ed");
static const QString kEd25519Pw = QStringLiteral("Kurve-25519");

class ConnectionTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Tdm_main> dm;
    Tdb_zugriff db;

    // Returns login's value, 0 or -1. The third argument stays empty, since thirdArgumentIsNotRead
    // shows it is not read.
    int loginAsAdmin(const QString &database = kDb)
    {
        return db.login(testdb::adminUser(), testdb::adminPassword(), QString(), database,
                        testdb::serverText());
    }

private slots:
    void initTestCase()
    {
        testdb::createMemberDb(kDb);
        testdb::makeAccount(kDb, kLocked, kLockedPw);
        testdb::adminExec(kDb, QStringLiteral("ALTER USER '%1'@'%' ACCOUNT LOCK").arg(kLocked));
        // The second method the login sends a password by.
        if (testdb::adminValue(kDb, "select count(*) from information_schema.plugins where "
                                    "plugin_name = 'ed25519'") == "0")
            testdb::adminExec(kDb, QStringLiteral("INSTALL SONAME 'auth_ed25519'"));
        // The account is made with a first password, then switched to ed25519 under its own. The
        // plugin was installed above only if the server's plugin table did not list it.
        testdb::makeAccount(kDb, kEd25519, QStringLiteral("vorerst"));
        testdb::adminExec(kDb, QStringLiteral("ALTER USER '%1'@'%' IDENTIFIED VIA ed25519 USING "
                                              "PASSWORD('%2')")
                                   .arg(kEd25519, kEd25519Pw));
    }

    void cleanupTestCase()
    {
        testdb::dropAccounts(kDb, kLocked);
        testdb::dropAccounts(kDb, kEd25519);
    }

    // A new Tdm_main for each test, so no connection and no kept login values carry over; dm_main
    // points at it until cleanup destroys it.
    void init()
    {
        dm = std::make_unique<Tdm_main>();
        dm_main = dm.get();
    }

    void cleanup() { dm.reset(); }

    void startsClosedWithDesignValues()
    {
        QVERIFY(!dm_main->my_mtg.connected());
        QCOMPARE(dm_main->my_mtg.database(), QStringLiteral("trevka_test"));
        QCOMPARE(dm_main->my_mtg.username(), QStringLiteral("root"));
        QCOMPARE(dm_main->my_mtg.server(), QStringLiteral("localhost"));
    }

    // A failed login leads with the program's own German sentence of what
    // happened, keeps the server's or the client library's detail after it,
    // and ends in the login's sentence.
    void loginResults_data()
    {
        // Ten rows. result is 0 for a login that works and -1 otherwise. lead is the sentence the
        // box must begin with, and detail is a text that must follow it, such as the user, the
        // database, the host or the server's own reason for the lock.
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("lead");
        QTest::addColumn<QString>("detail");
        const QString admin = testdb::adminUser();
        const QString pw = testdb::adminPassword();
        const QString server = testdb::serverText();
        const QString reader = testdb::userFor("LESEN");
        const QString readerPw = testdb::passwordFor("LESEN");
        const QString wrongLogin =
            QStringLiteral("Der Server kennt diesen Benutzer mit diesem Passwort nicht. ");
        const QString noDatabase = QString::fromUtf8(
            "Die Datenbank gibt es auf dem Server nicht, oder dieser Benutzer hat kein Recht "
            "an ihr. ");
        const QString unreachable = QStringLiteral("Der Datenbankserver ist nicht erreichbar. ");
        const QString locked = QStringLiteral("Dieser Benutzer ist auf dem Server gesperrt. ");
        QTest::newRow("right password")
            << admin << pw << kDb << server << 0 << QString() << QString();
        QTest::newRow("reader account")
            << reader << readerPw << kDb << server << 0 << QString() << QString();
        QTest::newRow("wrong password")
            << admin << "Xq9-wrong" << kDb << server << -1 << wrongLogin << admin;
        QTest::newRow("unknown user")
            << "niemand" << pw << kDb << server << -1 << wrongLogin << "niemand";
        QTest::newRow("unknown database")
            << admin << pw << "gibt_es_nicht" << server << -1 << noDatabase << "gibt_es_nicht";
        // The same sentence covers a database that does not exist and one the user has no right
        // to.
        QTest::newRow("mistyped database, reader")
            << reader << readerPw << kDb + "x" << server << -1 << noDatabase << kDb + "x";
        // Port 1 on the local host, where no server is expected to listen.
        QTest::newRow("unreachable server")
            << admin << pw << kDb << "127.0.0.1:1" << -1 << unreachable << "127.0.0.1";
        QTest::newRow("empty password")
            << admin << "" << kDb << server << -1 << wrongLogin << admin;
        QTest::newRow("locked account")
            << kLocked << kLockedPw << kDb << server << -1 << locked << "this account is locked";
        QTest::newRow("ed25519 account")
            << kEd25519 << kEd25519Pw << kDb << server << 0 << QString() << QString();
    }

    void loginResults()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, database);
        QFETCH(QString, server);
        QFETCH(int, result);
        QFETCH(QString, lead);
        QFETCH(QString, detail);
        DialogRecorder boxes;
        QCOMPARE(db.login(user, password, QString(), database, server), result);
        QCOMPARE(dm_main->my_mtg.connected(), result == 0);
        if (result == 0) {
            QVERIFY(boxes.messages.isEmpty());
            return;
        }
        QCOMPARE(boxes.messages.size(), 1);
        QCOMPARE(boxes.messages.first().type, kit::ui::MsgType::Error);
        QCOMPARE(boxes.messages.first().buttons, int(kit::ui::mbOK));
        const QString text = boxes.messages.first().text;
        QVERIFY2(text.startsWith(lead), qPrintable(text));
        QVERIFY2(text.endsWith(kLoginFailed), qPrintable(text));
        // The server's or the library's own reason stands between them.
        QVERIFY2(text.indexOf(detail, lead.size()) >= 0, qPrintable(text));
        // With an empty password, contains would match any text, so a one-character string the box
        // is not expected to hold is searched for instead.
        QVERIFY(!text.contains(password.isEmpty() ? QStringLiteral("\x01") : password));
        // The values just set are kept for a later open.
        QCOMPARE(dm_main->my_mtg.database(), database);
        QCOMPARE(dm_main->my_mtg.username(), user);
        QCOMPARE(dm_main->my_mtg.server(), server);
    }

    // Three values for the third argument: none, a right's name, and a text with a quote and SQL.
    // Each login must succeed without a box.
    void thirdArgumentIsNotRead_data()
    {
        QTest::addColumn<QString>("recht");
        QTest::newRow("empty") << QString();
        QTest::newRow("right") << "ERWEITERT";
        QTest::newRow("junk") << "'; drop table person; --";
    }

    void thirdArgumentIsNotRead()
    {
        QFETCH(QString, recht);
        DialogRecorder boxes;
        QCOMPARE(db.login(testdb::adminUser(), testdb::adminPassword(), recht, kDb,
                          testdb::serverText()),
                 0);
        QVERIFY(boxes.messages.isEmpty());
    }

    // The failed login's box is the only one; the right password afterwards connects and adds
    // none.
    void wrongThenRightPassword()
    {
        DialogRecorder boxes;
        QCOMPARE(db.login(testdb::adminUser(), "Xq9-wrong", QString(), kDb, testdb::serverText()),
                 -1);
        QVERIFY(!dm_main->my_mtg.connected());
        QCOMPARE(loginAsAdmin(), 0);
        QCOMPARE(boxes.messages.size(), 1);
    }

    // The database is dropped so the login fails, then created. open_connection, given no
    // arguments, connects with the values the failed login kept, and the one box is the login's.
    void openConnectionRetriesFailedLoginValues()
    {
        const QString late = QStringLiteral("hv_connection_late");
        testdb::adminExec(QString(), QStringLiteral("DROP DATABASE IF EXISTS %1").arg(late));
        DialogRecorder boxes;
        QCOMPARE(loginAsAdmin(late), -1);
        testdb::adminExec(QString(), QStringLiteral("CREATE DATABASE %1").arg(late));
        QCOMPARE(db.open_connection(), 0);
        QVERIFY(dm_main->my_mtg.connected());
        QCOMPARE(dm_main->my_mtg.database(), late);
        QCOMPARE(boxes.messages.size(), 1);
    }

    // Closing a closed connection returns 0 both times. The generation stays the same through
    // open_connection on an open connection, which shows it did not connect again.
    void openAndCloseAreIdempotent()
    {
        DialogRecorder boxes;
        QCOMPARE(db.close_connection(), 0);
        QCOMPARE(db.close_connection(), 0);
        QCOMPARE(loginAsAdmin(), 0);
        const quint64 generation = dm_main->my_mtg.generation();
        QCOMPARE(db.open_connection(), 0);
        QCOMPARE(dm_main->my_mtg.generation(), generation);
        QCOMPARE(db.close_connection(), 0);
        QCOMPARE(db.close_connection(), 0);
        QVERIFY(!dm_main->my_mtg.connected());
        QVERIFY(boxes.messages.isEmpty());
        // Close and reopen, as after every side-table editor.
        QCOMPARE(db.open_connection(), 0);
        QVERIFY(dm_main->my_mtg.connected());
    }

    // Only the program's own exception family is caught by an operation; the
    // index rebuild shows its success box inside the operation, so a box that
    // throws stands in for a failure inside it.
    void onlyTheOwnFamilyIsCaught_data()
    {
        QTest::addColumn<bool>("ownFamily");
        QTest::newRow("kit exception") << true;
        QTest::newRow("other exception") << false;
    }

    void onlyTheOwnFamilyIsCaught()
    {
        QFETCH(bool, ownFamily);
        QCOMPARE(loginAsAdmin(), 0);
        DialogRecorder boxes;
        // The handler records each box itself. The first box throws, standing for a failure inside
        // rebuild_index, and every later one returns mrOk.
        kit::ui::Dialogs::setMessageHandler([&](const kit::ui::Message &m) -> int {
            boxes.messages.append(m);
            if (boxes.messages.size() > 1)
                return kit::ui::mrOk;
            if (ownFamily)
                throw kit::Exception(QStringLiteral("Anzeige gestört"));
            throw std::runtime_error("display broken");
        });
        if (ownFamily) {
            // rebuild_index catches its own family, returns -1 and shows a second box: the
            // exception's message, then the operation's sentence.
            QCOMPARE(db.rebuild_index(), -1);
            QCOMPARE(boxes.messages.size(), 2);
            QCOMPARE(
                boxes.messages.last().text,
                QStringLiteral("Anzeige gestört. Die Indizes können nicht neu erstellt werden"));
        } else {
            // Any other exception passes out of rebuild_index, and no box follows the one that
            // threw.
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, db.rebuild_index());
            QCOMPARE(boxes.messages.size(), 1);
        }
    }

    // After a failed login, open_connection tries the kept wrong password again. It returns -1
    // with one box of its own, and the password stays kept.
    void openConnectionFailure()
    {
        DialogRecorder boxes;
        QCOMPARE(db.login(testdb::adminUser(), "Xq9-wrong", QString(), kDb, testdb::serverText()),
                 -1);
        boxes.clear();
        QCOMPARE(db.open_connection(), -1);
        QCOMPARE(boxes.messages.size(), 1);
        QVERIFY(boxes.messages.first().text.endsWith(
            ". Verbindung zur Datenbank kann nicht erstellt werden."));
        QVERIFY(!dm_main->my_mtg.connected());
        QCOMPARE(dm_main->my_mtg.password(), QStringLiteral("Xq9-wrong"));
    }
};

QTEST_MAIN(ConnectionTest)
#include "tst_connection.moc"
