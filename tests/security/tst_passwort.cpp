/*
 * Checks the password dialog Tdlg_passwort, and the change of the logged-in account's password
 * through Tsec_zugriff against a real server. MemberDbFixture f creates the database once, calls
 * start with LESEN before each test and stop after it. The test's own account kUser is made again
 * by makeAccount in each server test and dropped at the end. The dialog tests drive the widgets
 * directly and read result() and the field texts. The server tests log in as kUser, call
 * change_passwort, then try logins with both passwords and check the messages the fixture
 * collected.
 */
#include "MemberDbFixture.h"
#include "kit/core/Exception.h"
#include "kit/ui/Help.h"
#include "kit/ui/Hints.h"
#include "security/Dlg_passwort.h"
#include "security/Sec_zugriff.h"

#include <QtTest>

using namespace kit::ui;

// The password dialog's closing rule, and the password change of the
// logged-in account on the real server, with an account of this test's own.
static const QString kDb = QStringLiteral("hv_passwort");
// This account is the one whose password the server tests change; each such test sets its starting
// password with makeAccount.
static const QString kUser = QStringLiteral("hv_pw_sec");

namespace {

bool logsIn(const QString &password)
{
    return testdb::logsIn(kDb, kUser, password);
}

void fill(Tdlg_passwort &d, const QString &alt, const QString &neu, const QString &test)
{
    d.edt_alt->setText(alt);
    d.edt_neu->setText(neu);
    d.edt_neu_test->setText(test);
}

// The next widget the Tab key goes to.
QWidget *nextTab(QWidget *w)
{
    // Steps along the focus chain and skips widgets whose focus policy lacks Qt::TabFocus, such as
    // plain labels.
    do
        w = w->nextInFocusChain();
    while (!(w->focusPolicy() & Qt::TabFocus));
    return w;
}

QString fields(const Tdlg_passwort &d)
{
    // Joins the three fields with '|', so a dialog whose fields were all emptied reads "||".
    return d.edt_alt->text() + '|' + d.edt_neu->text() + '|' + d.edt_neu_test->text();
}

} // namespace

class PasswortTest : public QObject
{
    Q_OBJECT

    MemberDbFixture f{kDb};

    // Closes dm_main's connection first so that the login through Tdb_zugriff connects as kUser.
    // The tests expect 0 from it when the login succeeds.
    int logInToChange(const QString &password)
    {
        dm_main->my_mtg.close();
        Tdb_zugriff db;
        return db.login(kUser, password, QString(), kDb, testdb::serverText());
    }

private slots:
    void initTestCase() { f.create(); }

    void init() { f.start(QStringLiteral("LESEN")); }

    void cleanup() { f.stop(); }

    // IF EXISTS covers a run in which no server test made kUser.
    void cleanupTestCase() { f.exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(kUser)); }

    // The dialog

    void dialogForm()
    {
        Tdlg_passwort d;
        QCOMPARE(d.objectName(), QStringLiteral("dlg_passwort"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Passwort ändern"));
        // Wide enough for "Passwort bestätigen" at this machine's fonts.
        QCOMPARE(d.size(), QSize(260, 126));
        QCOMPARE(helpContextOf(&d), 101);
        // The title bar has no close button, leaving OK, Cancel, Return and Escape as the ways out
        // that the tests below check.
        QVERIFY(!d.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        for (QLineEdit *e : {d.edt_alt, d.edt_neu, d.edt_neu_test}) {
            QCOMPARE(e->echoMode(), QLineEdit::Password);
            // Eight is the longest entry each field takes; atMostEightCharactersNoneShown types
            // nine to show the ninth is dropped.
            QCOMPARE(e->maxLength(), 8);
            QVERIFY(e->text().isEmpty());
        }
        QCOMPARE(d.lbl_alt->text(), QStringLiteral("altes Passwort"));
        QCOMPARE(d.lbl_neu->text(), QStringLiteral("neues Passwort"));
        QCOMPARE(d.lbl_neu_test->text(), QStringLiteral("Passwort bestätigen"));
        QCOMPARE(d.btn_ok->text(), QStringLiteral("OK"));
        QCOMPARE(d.btn_cancel->text(), QStringLiteral("Abbrechen"));
        QCOMPARE(hintOf(d.btn_ok), QStringLiteral("OK|Daten speichern"));
        QCOMPARE(hintOf(d.btn_cancel), QStringLiteral("Abbrechen|Daten verwerfen"));
        QVERIFY(d.btn_ok->isDefault());
        // The Tab order runs old, new, repeat, OK, Cancel.
        QCOMPARE(nextTab(d.edt_alt), static_cast<QWidget *>(d.edt_neu));
        QCOMPARE(nextTab(d.edt_neu), static_cast<QWidget *>(d.edt_neu_test));
        QCOMPARE(nextTab(d.edt_neu_test), static_cast<QWidget *>(d.btn_ok));
        QCOMPARE(nextTab(d.btn_ok), static_cast<QWidget *>(d.btn_cancel));
    }

    void okNeedsThreeEntriesAndTwoEqual_data()
    {
        QTest::addColumn<QString>("alt");
        QTest::addColumn<QString>("neu");
        QTest::addColumn<QString>("test");
        QTest::addColumn<bool>("closes");
        QTest::newRow("all empty") << ""
                                   << ""
                                   << "" << false;
        QTest::newRow("old empty") << ""
                                   << "neu1"
                                   << "neu1" << false;
        QTest::newRow("new empty") << "alt1"
                                   << ""
                                   << "neu1" << false;
        QTest::newRow("repeat empty") << "alt1"
                                      << "neu1"
                                      << "" << false;
        QTest::newRow("new and repeat differ") << "alt1"
                                               << "neu1"
                                               << "neu2" << false;
        // New and repeat are compared with case: Neu1 and neu1 keep the dialog open.
        QTest::newRow("differ only in case") << "alt1"
                                             << "Neu1"
                                             << "neu1" << false;
        QTest::newRow("filled and equal") << "alt1"
                                          << "neu1"
                                          << "neu1" << true;
        // An old password equal to the new one still closes the dialog; the dialog asks only for
        // three filled fields and for new and repeat to be equal.
        QTest::newRow("old equal to new") << "neu1"
                                          << "neu1"
                                          << "neu1" << true;
    }

    void okNeedsThreeEntriesAndTwoEqual()
    {
        QFETCH(QString, alt);
        QFETCH(QString, neu);
        QFETCH(QString, test);
        QFETCH(bool, closes);
        Tdlg_passwort d;
        d.show();
        // The window must be active before the click so that the hasFocus check on a refusal sees
        // real focus.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        fill(d, alt, neu, test);
        // Focus is put on the last field so that a refusal's move of focus back to edt_alt can be
        // seen.
        d.edt_neu_test->setFocus();
        d.btn_ok->click();
        if (closes) {
            QVERIFY(!d.isVisible());
            QCOMPARE(d.result(), int(mrOk));
            // On closing, the fields keep what was typed, so the caller can still read them.
            QCOMPARE(fields(d), alt + '|' + neu + '|' + test);
        } else {
            // Emptied without a word, to start again in the first field.
            QVERIFY(d.isVisible());
            QCOMPARE(fields(d), QStringLiteral("||"));
            QVERIFY(d.edt_alt->hasFocus());
        }
    }

    void enterInAFieldActsAsOk()
    {
        Tdlg_passwort d;
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        fill(d, "alt1", "neu1", "neu1");
        d.edt_alt->setFocus();
        // Return in a line edit triggers the default button OK, so a filled dialog closes with
        // mrOk.
        QTest::keyClick(d.edt_alt, Qt::Key_Return);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(mrOk));
    }

    void cancelAndEscapeAlwaysClose_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QString>("typed");
        // Cancel closes with mrCancel by button or by Escape, whether or not anything was typed.
        QTest::newRow("button, empty") << false << "";
        QTest::newRow("button, filled") << false << "abc";
        QTest::newRow("escape, empty") << true << "";
        QTest::newRow("escape, filled") << true << "abc";
    }

    void cancelAndEscapeAlwaysClose()
    {
        QFETCH(bool, escape);
        QFETCH(QString, typed);
        Tdlg_passwort d;
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.edt_neu->setText(typed);
        d.edt_neu->setFocus();
        if (escape)
            QTest::keyClick(d.edt_neu, Qt::Key_Escape);
        else
            d.btn_cancel->click();
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(mrCancel));
    }

    void atMostEightCharactersNoneShown()
    {
        Tdlg_passwort d;
        d.show();
        // Nine keys are typed and maxLength drops the ninth.
        QTest::keyClicks(d.edt_alt, "123456789");
        QCOMPARE(d.edt_alt->text(), QStringLiteral("12345678"));
        // All eight shown characters are the same mask character, whatever it is on this platform,
        // and none of them is a typed digit.
        QCOMPARE(d.edt_alt->displayText(), QString(8, d.edt_alt->displayText().at(0)));
        QVERIFY(!d.edt_alt->displayText().contains('1'));
    }

    // The statement that sets the hash

    void statementTakesOnlyAHash_data()
    {
        QTest::addColumn<QString>("hash");
        QTest::addColumn<bool>("taken");
        // A star and forty upper-case hex digits; the rows below break this form one way each.
        const QString good = QStringLiteral("*4390118C8CCD3B8F3F9B3ECAE9A05FBA7F8F605A");
        QTest::newRow("hash") << good << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("no star") << good.mid(1) << false;
        QTest::newRow("small letters") << good.toLower() << false;
        QTest::newRow("one short") << good.chopped(1) << false;
        QTest::newRow("one long") << good + "A" << false;
        // This row has the right length but ends in a quote, so a length check alone would not
        // stop it.
        QTest::newRow("quote") << good.chopped(1) + "'" << false;
        QTest::newRow("injection") << good + "'; drop table rolle; --" << false;
        QTest::newRow("line end") << good + "\n" << false;
        QTest::newRow("plain password") << "Geheim-1" << false;
    }

    void statementTakesOnlyAHash()
    {
        QFETCH(QString, hash);
        QFETCH(bool, taken);
        if (taken) {
            // An accepted value goes into exactly one set password statement, returned as a
            // one-element list.
            QCOMPARE(security::set_passwort_sql(hash),
                     QStringList{QStringLiteral("set password = '%1'").arg(hash)});
        } else {
            QVERIFY_THROWS_EXCEPTION(kit::Exception, security::set_passwort_sql(hash));
        }
    }

    // The change on the server

    void changeLogsInWithTheNewPasswordOnly_data()
    {
        QTest::addColumn<QString>("alt");
        QTest::addColumn<QString>("neu");
        // Umlauts and quotes must reach the server unchanged: the logins afterwards use exactly
        // these texts.
        QTest::newRow("plain") << "Alt-2026"
                               << "Neu-2026";
        QTest::newRow("umlauts") << "Alt-2026"
                                 << "Grüße1";
        QTest::newRow("quotes") << "Alt'2026"
                                << "N\"eu';--";
    }

    void changeLogsInWithTheNewPasswordOnly()
    {
        QFETCH(QString, alt);
        QFETCH(QString, neu);
        // makeAccount gives kUser the old password for this row; the session then logs in as
        // kUser, because change_passwort is only for the logged-in account.
        testdb::makeAccount(kDb, kUser, alt);
        QCOMPARE(logInToChange(alt), 0);
        QCOMPARE(Tsec_zugriff().change_passwort(kUser, alt, neu), 0);
        // A successful change shows no message box.
        QVERIFY(f.boxes->messages.isEmpty());
        QVERIFY(logsIn(neu));
        QVERIFY(!logsIn(alt));
        // The connection reconnects with the new password.
        dm_main->my_mtg.close();
        dm_main->my_mtg.open();
        QVERIFY(dm_main->my_mtg.connected());
        // After the change qry_set_passwort holds no SQL, so the statement carrying the hash does
        // not stay in the query.
        QVERIFY(dm_main->qry_set_passwort.sql().isEmpty());
    }

    void refusedChangeLeavesThePassword_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("alt");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("reason");
        QTest::newRow("old password wrong")
            << kUser << "Falsch1" << true << "Das alte Passwort ist falsch.";
        // The old password is checked with case: alt-2026 differs from Alt-2026 only in its first
        // letter and is refused.
        QTest::newRow("old password in other case")
            << kUser << "alt-2026" << true << "Das alte Passwort ist falsch.";
        // Naming an account other than the logged-in kUser is refused, even with kUser's correct
        // old password.
        QTest::newRow("another user")
            << testdb::userFor("ERWEITERT") << "Alt-2026" << true << "angemeldeten Benutzer";
        // With the connection closed no account is logged in, so the same refusal about the
        // logged-in user applies.
        QTest::newRow("not connected") << kUser << "Alt-2026" << false << "angemeldeten Benutzer";
    }

    void refusedChangeLeavesThePassword()
    {
        QFETCH(QString, user);
        QFETCH(QString, alt);
        QFETCH(bool, connected);
        QFETCH(QString, reason);
        testdb::makeAccount(kDb, kUser, "Alt-2026");
        QCOMPARE(logInToChange("Alt-2026"), 0);
        if (!connected)
            dm_main->my_mtg.close();
        // A refusal returns -1 and shows exactly one box of type Error, ending in the fixed
        // closing sentence.
        QCOMPARE(Tsec_zugriff().change_passwort(user, alt, "Neu-2026"), -1);
        QCOMPARE(f.boxes->messages.size(), 1);
        const Message &m = f.boxes->messages.first();
        QCOMPARE(m.type, MsgType::Error);
        QVERIFY2(m.text.contains(reason), qPrintable(m.text));
        QVERIFY(m.text.endsWith(" Das Passwort kann nicht geändert werden."));
        // Neither the old nor the new password may appear in the message text.
        QVERIFY(!m.text.contains(alt));
        QVERIFY(!m.text.contains("Neu-2026"));
        QVERIFY(logsIn("Alt-2026"));
        QVERIFY(!logsIn("Neu-2026"));
        // Whichever step refused, the hash query is left inactive and the set query empty, and the
        // old password still logs in.
        QVERIFY(!dm_main->qry_passwort_hash.active());
        QVERIFY(dm_main->qry_set_passwort.sql().isEmpty());
    }
};

QTEST_MAIN(PasswortTest)
#include "tst_passwort.moc"
