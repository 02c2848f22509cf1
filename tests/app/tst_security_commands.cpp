/*
 * Tests the main window's rights, password and index commands against a real database server. The
 * fixture creates the database once, each test opens a fresh main window with the ERWEITERT right,
 * and cleanup drops that window and closes the shared connection. Dialogs are answered by
 * callbacks queued on a DialogRecorder, which also collects the message boxes and dialog names the
 * tests compare. The rights editor tests count reconnections through the connection's generation
 * number. The two accounts that tests make are dropped once all tests have run.
 */
#include "DialogRecorder.h"
#include "Grids.h"
#include "MainFormFixture.h"
#include "MemberDbFixture.h"
#include "TestDb.h"
#include "TestSettings.h"
#include "app/F_main.h"
#include "data/Db_zugriff.h"
#include "data/Main_dm.h"
#include "data/Registry_key.h"
#include "security/Dlg_passwort.h"
#include "security/Frm_recht.h"

#include <QAction>
#include <QTemporaryDir>
#include <QtTest>

using namespace kit::ui;

// The rights, password and index commands of the main window on the real
// server. The password command works on an account of this test's own.
static const QString kDb = QStringLiteral("hv_security_commands");
// Account whose password the password command changes; each row of passwordCommand makes it with
// the password Alt-2026, and cleanupTestCase drops it.
static const QString kUser = QStringLiteral("hv_pw_app");

namespace {

// Tells which password the server really holds for the test account after the command, independent
// of what the form stored.
bool logsIn(const QString &password)
{
    return testdb::logsIn(kDb, kUser, password);
}

// Types into the password dialog and confirms it.
std::function<int(QDialog &)> typePasswords(QString alt, QString neu, QString test)
{
    // The returned callback fills old, new and repeat, then clicks OK. If the dialog is still
    // visible after OK, it refused the input and stays open, so mrNone is returned; otherwise the
    // dialog's result is. One callback can therefore make two tries on the same dialog.
    return [=](QDialog &d) {
        // A reference dynamic_cast throws std::bad_cast if some other dialog arrives here, so a
        // wrong dialog fails the test instead of being typed into.
        auto &p = dynamic_cast<Tdlg_passwort &>(d);
        p.edt_alt->setText(alt);
        p.edt_neu->setText(neu);
        p.edt_neu_test->setText(test);
        p.btn_ok->click();
        return p.isVisible() ? int(mrNone) : p.result();
    };
}

} // namespace

class SecurityCommandsTest : public QObject
{
    Q_OBJECT

    MainFormFixture app{kDb};
    std::unique_ptr<TMain_Form> form;

private slots:
    void initTestCase() { QVERIFY(app.create()); }

    // A new window for each test, so a role applied or an access object reset in one test does not
    // reach the next.
    void init() { form = app.window(QStringLiteral("ERWEITERT")); }

    void cleanup()
    {
        form.reset();
        // The shared connection is closed as well, so the next test does not inherit a login such
        // as the test account's from passwordCommand.
        dm_main->my_mtg.close();
    }

    void cleanupTestCase()
    {
        // IF EXISTS because a test may fail before it makes its account.
        testdb::adminExec(kDb, QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(kUser));
        testdb::adminExec(kDb, "DROP USER IF EXISTS 'hvy_technik'@'%'");
    }

    void commandsAndRights()
    {
        // With ERWEITERT only the rights command starts enabled; password and index stay disabled,
        // and applying SCHREIBEN takes the rights command away too.
        QVERIFY(form->acm_rechte->isEnabled());
        QVERIFY(!form->acm_pwd->isEnabled());
        QVERIFY(!form->acm_index->isEnabled());
        form->apply_rolle(QStringLiteral("SCHREIBEN"));
        QVERIFY(!form->acm_rechte->isEnabled());
    }

    void rightsEditorThenReconnect()
    {
        DialogRecorder boxes;
        kit::db::Table *table = nullptr;
        QStringList shown;
        // Runs while the editor is modal: it keeps the editor's table for the checks after the
        // command, reads the grid's first column, presses the rights button and reports a cancel.
        boxes.dialogs.enqueue([&](QDialog &d) {
            auto &e = dynamic_cast<Tfrm_recht &>(d);
            table = &e.table();
            e.show();
            shown = gridColumn(e.dbg_recht, 0);
            e.btn_recht->click();
            return int(mrCancel);
        });
        // The generation rises by one on each close and reopen, so before + 1 means exactly one
        // reconnect.
        const quint64 before = dm_main->my_mtg.generation();
        form->act_rechteExecute();
        QCOMPARE(boxes.dialogNames, QStringList{"frm_recht"});
        // The grid lists the ERWEITERT test account in upper case, and ver_prog is not listed.
        QVERIFY(shown.contains(testdb::userFor("ERWEITERT").toUpper()));
        QVERIFY(!shown.contains("ver_prog"));
        // Closed and opened again, though nothing was changed.
        QCOMPARE(dm_main->my_mtg.generation(), before + 1);
        QVERIFY(dm_main->my_mtg.connected());
        QVERIFY(!table->active());
        QVERIFY(boxes.messages.isEmpty());
    }

    // While a technician's grant on the whole database locks the server's
    // account work, the row made in the editor goes again, and the box says so.
    void rightsEditorRefusedPutsTheRowsBack()
    {
        // The account is made just before the command and dropped just after it, so its grant is
        // there only while the editor presses the rights button.
        testdb::adminExec(kDb, "drop user if exists 'hvy_technik'@'%'; "
                               "create user 'hvy_technik'@'%' identified by 'Technik-2026'; "
                               "grant all privileges on `hv_security_commands`.* to "
                               "'hvy_technik'@'%'");
        DialogRecorder boxes;
        boxes.dialogs.enqueue([&](QDialog &d) {
            auto &e = dynamic_cast<Tfrm_recht &>(d);
            e.show();
            // Inserts and posts a row with a name and the right SCHREIBEN, then asks for the
            // rights to be set on the server.
            e.dbn_recht->btnClick(DbNavigator::Insert);
            typeIntoCell(e.dbg_recht, e.table().currentRow(), 0, QStringLiteral("HVY_NEU"));
            typeIntoCell(e.dbg_recht, e.table().currentRow(), 1, QStringLiteral("SCHREIBEN"));
            e.dbn_recht->btnClick(DbNavigator::Post);
            e.btn_recht->click();
            return int(mrCancel);
        });
        form->act_rechteExecute();
        testdb::adminExec(kDb, "drop user 'hvy_technik'@'%'");
        // Exactly one box: it names the account whose grant blocks the work and ends with the
        // sentence about the reset.
        QCOMPARE(boxes.messages.size(), 1);
        const QString box = boxes.messages.first().text;
        QVERIFY2(box.contains("hvy_technik@% darf dort"), qPrintable(box));
        QVERIFY2(box.endsWith(" Die Rechte konnten auf dem Server nicht gesetzt werden. Ihre "
                              "Änderungen in „Rechte bearbeiten“ wurden deshalb zurückgesetzt; "
                              "tragen Sie sie erneut ein, wenn der Server die Rechte wieder "
                              "setzen kann."),
                 qPrintable(box));
        // Zero rows show that the posted row was also taken out of the rolle table, not only out
        // of the grid.
        QCOMPARE(testdb::adminValue(kDb, "select count(*) from rolle where name = 'HVY_NEU'"),
                 QStringLiteral("0"));
    }

    void withoutAccessObject()
    {
        // Without the access object, the rights command still shows its editor but reconnects
        // nothing, and the index command leaves the generation unchanged and shows no box.
        form->db_zugriff.reset();
        DialogRecorder boxes;
        const quint64 before = dm_main->my_mtg.generation();
        form->act_rechteExecute();
        QCOMPARE(boxes.dialogNames, QStringList{"frm_recht"});
        form->act_new_indexExecute();
        QCOMPARE(dm_main->my_mtg.generation(), before);
        QVERIFY(boxes.messages.isEmpty());
    }

    void indexCommandReportsItsRebuild()
    {
        DialogRecorder boxes;
        form->act_new_indexExecute();
        // A rebuild reports itself in exactly one information box.
        QCOMPARE(boxes.texts(), QStringList{"Index wurden erfolgreich neu erstellt"});
        QCOMPARE(boxes.messages.first().type, MsgType::Information);
    }

    void passwordCommand_data()
    {
        QTest::addColumn<QString>("alt");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("box");
        // An empty box column means no box is expected; otherwise the only box must end with that
        // text, as an information box when changed and as an error otherwise.
        QTest::newRow("cancelled") << "Alt-2026" << true << false << "";
        QTest::newRow("old password wrong")
            << "Falsch" << false << false << " Das Passwort kann nicht geändert werden.";
        QTest::newRow("changed") << "Alt-2026" << false << true
                                 << "Passwort wurde erfolgreich geändert";
    }

    void passwordCommand()
    {
        QFETCH(QString, alt);
        QFETCH(bool, cancel);
        QFETCH(bool, changed);
        QFETCH(QString, box);
        // Each row starts from an account whose password is Alt-2026.
        testdb::makeAccount(kDb, kUser, "Alt-2026");
        // The shared connection is closed and the access object logs in as the test account, and
        // the form's user and password are set to match, so the command changes this account's
        // password.
        dm_main->my_mtg.close();
        QCOMPARE(form->db_zugriff->login(kUser, "Alt-2026", QString(), kDb, testdb::serverText()),
                 0);
        form->user = kUser;
        form->passwort = QStringLiteral("Alt-2026");

        DialogRecorder boxes;
        int firstTry = mrNone;
        if (cancel) {
            boxes.dialogs.enqueue([](QDialog &d) {
                dynamic_cast<Tdlg_passwort &>(d).btn_cancel->click();
                return d.result();
            });
        } else {
            // The repeat first differs: the dialog empties its fields and
            // stays; the second try goes through.
            boxes.dialogs.enqueue([&](QDialog &d) -> int {
                firstTry = typePasswords(alt, "Neu-2026", "Neu-2027")(d);
                return typePasswords(alt, "Neu-2026", "Neu-2026")(d);
            });
        }
        form->act_passwortExecute();
        QCOMPARE(boxes.dialogNames, QStringList{"dlg_passwort"});
        // mrNone in every row: the cancel row never sets it, and in the others the differing
        // repeat keeps the dialog open.
        QCOMPARE(firstTry, int(mrNone));
        if (box.isEmpty()) {
            QVERIFY(boxes.messages.isEmpty());
        } else {
            QCOMPARE(boxes.messages.size(), 1);
            QVERIFY2(boxes.messages.first().text.endsWith(box),
                     qPrintable(boxes.messages.first().text));
            QCOMPARE(boxes.messages.first().type, changed ? MsgType::Information : MsgType::Error);
        }
        // The form's stored password and the server agree: exactly one of the two passwords logs
        // in, Neu-2026 only when it was changed.
        QCOMPARE(form->passwort, changed ? QStringLiteral("Neu-2026") : QStringLiteral("Alt-2026"));
        QCOMPARE(logsIn("Neu-2026"), changed);
        QCOMPARE(logsIn("Alt-2026"), !changed);
        // No hidden dialog keeps what was typed.
        QVERIFY(form->findChildren<Tdlg_passwort *>().isEmpty());
        // No override cursor left set, on success, failure or cancel.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // The rights editor's reconnect still logs in.
        form->act_rechteExecute();
        QVERIFY(dm_main->my_mtg.connected());
    }
};

QTEST_MAIN(SecurityCommandsTest)
#include "tst_security_commands.moc"
