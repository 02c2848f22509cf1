/*
 * Drives the user list dialog and the user edit dialog against a live member database through
 * MemberDbFixture, logged in as the ERWEITERT account before each test and logged out after.
 * Accounts are made straight on the server by makeAccounts, then read back through the dialog's
 * grid. Dialog results and confirmation answers are queued on the fixture's box recorder before
 * each command fires, and the recorded texts are compared afterwards. The steps in commands depend
 * on each other: each one works on the account left by the step before it.
 */
#include "DialogRecorder.h"
#include "Grids.h"
#include "MemberDbFixture.h"
#include "TestDb.h"
#include "data/Db_zugriff.h"
#include "data/Main_dm.h"
#include "kit/ui/StringGrid.h"
#include "security/User_dlg.h"
#include "security/User_mod_dlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

using namespace kit::ui;

// The user list dialog and the user edit dialog on the real server, logged
// in as the account that manages users. The list shows this database's own
// accounts, whose names here begin with "hvl"; the demo accounts hold rights
// on every test program's database and are not among them.
static const QString kDb = QStringLiteral("hv_user_dlg");
// LIKE pattern for dropAccounts. It is applied once before the first test and after every test, so
// each test starts with no hvl accounts.
static const QString kAccounts = QStringLiteral("hvl%");

namespace {

// Sends all accounts in one admin script, each made with a LESEN right. The two-digit zero padding
// turns i = 7 into 'hvl07'@'%', so text order matches number order up to 99.
void makeAccounts(int n)
{
    QString sql;
    for (int i = 0; i < n; ++i) {
        const QString k = QStringLiteral("'hvl%1'@'%'").arg(i, 2, 10, QLatin1Char('0'));
        // The first arg fills %1 with the quoted account and the second fills %2. The lone host
        // '%' is followed by a quote, so arg leaves it untouched.
        sql += QStringLiteral("create user %1 identified by 'x'; "
                              "call konto_recht('hvl%2', '%', 'LESEN');\n")
                   .arg(k)
                   .arg(i, 2, 10, QLatin1Char('0'));
    }
    // With n = 0 no script is sent, which leaves the database without accounts for the "none" row.
    if (!sql.isEmpty())
        testdb::adminExec(kDb, sql);
}

} // namespace

// The fixture f is bound to kDb. f.boxes records every message box and serves the queued dialog
// results and Yes/No answers.
class UserDlgTest : public QObject
{
    Q_OBJECT

    MemberDbFixture f{kDb};

private slots:
    void initTestCase()
    {
        f.create();
        // Removes any hvl accounts already on the server, so the first test sees only what it
        // makes.
        testdb::dropAccounts(kDb, kAccounts);
    }

    // Each test runs as the account that manages users.
    void init() { f.start(QStringLiteral("ERWEITERT")); }

    void cleanup()
    {
        f.stop();
        // The accounts are dropped only after the fixture has stopped.
        testdb::dropAccounts(kDb, kAccounts);
    }

    void editDialogCloseChecks_data()
    {
        // ok picks the OK or the Cancel button. required sets password_required. warnings lists
        // the expected box texts in order.
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("role");
        QTest::addColumn<bool>("required");
        QTest::addColumn<QStringList>("warnings");
        const QString both = QStringLiteral("Benutzername und Passwort müssen vorhanden sein");
        const QString rolle = QStringLiteral("Dem Benutzername muss eine Rolle zugeteilt werden");
        QTest::newRow("ok: all present") << true << "a"
                                         << "p" << true << true << QStringList();
        QTest::newRow("ok: empty name") << true << ""
                                        << "p" << true << true << QStringList{both};
        QTest::newRow("ok: empty password") << true << "a"
                                            << "" << true << true << QStringList{both};
        QTest::newRow("ok: no role") << true << "a"
                                     << "p" << false << true << QStringList{rolle};
        // Both checks fire in order: the name/password box first, then the role box.
        QTest::newRow("ok: everything empty") << true << ""
                                              << "" << false << true << QStringList{both, rolle};
        // A name of one space counts as present and raises no warning.
        QTest::newRow("ok: blank name counts") << true << " "
                                               << "p" << true << true << QStringList();
        // When password_required is false, an empty password passes; this is the case for changing
        // an existing user.
        QTest::newRow("ok, changing: empty password keeps it")
            << true << "a"
            << "" << true << false << QStringList();
        // Cancel closes without any check, even when every field is empty.
        QTest::newRow("cancel: no role, always closes") << false << ""
                                                        << "" << false << true << QStringList();
    }

    void editDialogCloseChecks()
    {
        QFETCH(bool, ok);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, role);
        QFETCH(bool, required);
        QFETCH(QStringList, warnings);
        Tdlg_user_mod d;
        d.show();
        d.edt_name->setText(name);
        d.edt_password->setText(password);
        d.password_required = required;
        d.cmb_rolle->addItems({"LESEN", "SCHREIBEN"});
        // Index -1 leaves no role selected. Index 1 selects SCHREIBEN.
        d.cmb_rolle->setCurrentIndex(role ? 1 : -1);
        if (ok)
            d.BitBtn1->click();
        else
            d.BitBtn2->click();
        QCOMPARE(f.boxes->texts(), warnings);
        // The dialog stays open exactly when a warning was shown.
        QCOMPARE(d.isVisible(), !warnings.isEmpty());
        // Escape leaves it whatever it holds.
        if (d.isVisible()) {
            QTest::keyClick(&d, Qt::Key_Escape);
            QVERIFY(!d.isVisible());
        }
        // Whichever button was pressed, the password stays masked and its reveal button stays
        // hidden.
        QCOMPARE(d.edt_password->echoMode(), QLineEdit::Password);
        QVERIFY(!d.btn_pwd->isVisible());
    }

    void listShowsEveryAccount_data()
    {
        QTest::addColumn<int>("accounts");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("thirty") << 30;
    }

    // With zero accounts the grid still shows one empty row, which is why the row count is
    // qMax(accounts, 1).
    void listShowsEveryAccount()
    {
        QFETCH(int, accounts);
        makeAccounts(accounts);
        Tdlg_user d;
        d.show();
        QStringList names;
        for (int i = 0; i < accounts; ++i)
            names << QStringLiteral("hvl%1").arg(i, 2, 10, QLatin1Char('0'));
        if (accounts == 0)
            names << QString(); // one empty row
        QCOMPARE(gridColumn(d.stg_user, 1), names);
        QCOMPARE(d.stg_user->rowCount(), qMax(accounts, 1));
        if (accounts > 0) {
            // Column 2 holds the active flag, column 9 the role and column 10 the host.
            QCOMPARE(gridColumn(d.stg_user, 2).first(), QStringLiteral("1"));
            QCOMPARE(gridColumn(d.stg_user, 9).last(), QStringLiteral("LESEN"));
            QCOMPARE(gridColumn(d.stg_user, 10).first(), QStringLiteral("%"));
        }
        QVERIFY(f.boxes->messages.isEmpty());
        QCOMPARE(d.stg_user->columnWidth(0), 28);
        QCOMPARE(d.stg_user->columnWidth(4), 59);
    }

    // The popup commands from creating to deleting, with their boxes.
    void commands()
    {
        Tdlg_user d;
        d.show();
        // Collects the popup texts in menu order. The empty text is the separator.
        const QStringList menu = [&] {
            QStringList t;
            for (QAction *a : d.pom_user->actions())
                t << a->text();
            return t;
        }();
        QCOMPARE(menu, QStringList({"&Neuer User", "User &bearbeiten", "User &löschen", "",
                                    "User &aktivieren", "User &deaktvieren"}));

        // Cancel writes nothing.
        f.boxes->dialogs.enqueue([](QDialog &) { return int(mrCancel); });
        // A canceled create leaves no box and the single empty grid row.
        d.NeuerUser1->trigger();
        QVERIFY(f.boxes->messages.isEmpty());
        QCOMPARE(gridColumn(d.stg_user, 1), QStringList{QString()});

        f.boxes->dialogs.enqueue([](QDialog &dlg) {
            auto &m = static_cast<Tdlg_user_mod &>(dlg);
            // A wrong title or a preselected role cancels the dialog, so the success check below
            // fails.
            if (m.windowTitle() != "Benutzer anlegen" || m.cmb_rolle->currentIndex() != -1)
                return int(mrCancel);
            m.edt_name->setText("hvlneu");
            m.edt_password->setText("Neu-1");
            m.edt_id->setText("12");
            // A group id that is not a number shows up as 0 in the grid row below:
            // "12|hvlneu|1||0|...".
            m.edt_grpid->setText("keine Zahl");
            m.edt_nachname->setText("Neumann");
            m.cmb_rolle->setCurrentIndex(m.cmb_rolle->findText("SCHREIBEN"));
            return int(mrOk);
        });
        d.NeuerUser1->trigger();
        QCOMPARE(f.boxes->texts(), QStringList{"Benutzer wurde erfolgreich angelegt"});
        f.boxes->clear();
        QCOMPARE(gridRows(d.stg_user), QStringList{"12|hvlneu|1||0||||Neumann|SCHREIBEN|%"});
        QVERIFY(testdb::logsIn(kDb, "hvlneu", "Neu-1"));

        // Creating it again: the server's refusal, no success message.
        f.boxes->dialogs.enqueue([](QDialog &dlg) {
            auto &m = static_cast<Tdlg_user_mod &>(dlg);
            m.edt_name->setText("hvlneu");
            m.edt_password->setText("x");
            m.cmb_rolle->setCurrentIndex(0);
            return int(mrOk);
        });
        d.NeuerUser1->trigger();
        QCOMPARE(f.boxes->messages.size(), 1);
        QCOMPARE(f.boxes->messages.first().type, MsgType::Error);
        QVERIFY(f.boxes->messages.first().text.endsWith(
            " Neuer Benutzer konnte nicht angelegt werden"));
        f.boxes->clear();

        // Modify: prefilled without any password, role preselected, name fixed.
        d.stg_user->setCurrentCell(0, 1);
        QString seen;
        f.boxes->dialogs.enqueue([&seen](QDialog &dlg) {
            auto &m = static_cast<Tdlg_user_mod &>(dlg);
            seen = QStringList{m.windowTitle(),
                               m.edt_name->text(),
                               m.edt_password->text(),
                               m.edt_id->text(),
                               m.edt_nachname->text(),
                               m.cmb_rolle->currentText(),
                               m.edt_name->isReadOnly() ? "fest" : "frei"}
                       .join('|');
            m.edt_nachname->setText("Altmann");
            m.cmb_rolle->setCurrentIndex(m.cmb_rolle->findText("LESEN"));
            return int(mrOk);
        });
        d.Userbearbeiten1->trigger();
        // The password field comes back empty. The login with Neu-1 further down shows that
        // leaving it empty keeps the old password.
        QCOMPARE(seen, QStringLiteral("Benutzer änderungen|hvlneu||12|Neumann|SCHREIBEN|fest"));
        QCOMPARE(f.boxes->texts(), QStringList{"Benutzer wurde erfolgreich Geändert"});
        f.boxes->clear();
        QCOMPARE(gridColumn(d.stg_user, 8), QStringList{"Altmann"});
        QCOMPARE(gridColumn(d.stg_user, 9), QStringList{"LESEN"});
        QVERIFY(testdb::logsIn(kDb, "hvlneu", "Neu-1"));

        // Deactivate and activate.
        d.mnu_inaktiv->trigger();
        QCOMPARE(gridColumn(d.stg_user, 2), QStringList{"0"});
        QVERIFY(!testdb::logsIn(kDb, "hvlneu", "Neu-1"));
        d.mnu_aktiv->trigger();
        QCOMPARE(gridColumn(d.stg_user, 2), QStringList{"1"});
        QVERIFY(f.boxes->messages.isEmpty());

        // Delete: No changes nothing, Yes drops the account and its right.
        f.boxes->answers.enqueue(mrNo);
        d.Userlschen1->trigger();
        QCOMPARE(f.boxes->texts(),
                 QStringList{"Soll der Benutzer hvlneu wirklich gelöscht werden"});
        f.boxes->clear();
        QCOMPARE(gridColumn(d.stg_user, 1), QStringList{"hvlneu"});
        f.boxes->answers.enqueue(mrYes);
        d.Userlschen1->trigger();
        QCOMPARE(f.boxes->texts(), QStringList({"Soll der Benutzer hvlneu wirklich gelöscht werden",
                                                "Benutzer wurde erfolgreich gelöscht"}));
        f.boxes->clear();
        QCOMPARE(gridColumn(d.stg_user, 1), QStringList{QString()});
        // Deleting also removes the account's rolle row, which is stored under the upper-cased
        // name.
        QCOMPARE(f.value("select count(*) from rolle where name = 'HVLNEU'"), QStringLiteral("0"));

        // The empty row: modify and delete fail with their box.
        d.Userbearbeiten1->trigger();
        QCOMPARE(f.boxes->messages.size(), 1);
        QVERIFY(
            f.boxes->messages.first().text.endsWith(" Benutzerdaten können nicht gelesen werden"));
        f.boxes->clear();
        f.boxes->answers.enqueue(mrYes);
        // On the empty row, deleting is confirmed but still refused because the name is empty.
        // That refusal is the last box text.
        d.Userlschen1->trigger();
        QCOMPARE(f.boxes->texts().last(),
                 QStringLiteral("Der Benutzername darf nicht leer sein. Benutzer kann nicht "
                                "gelöscht werden"));
    }
};

// Qt Test runs the private slots in declared order, with init and cleanup around each one.
QTEST_MAIN(UserDlgTest)
#include "tst_user_dlg.moc"
