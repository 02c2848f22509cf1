/*
 * Runs the main window's user list command twice against a database prepared once, and checks what
 * each run leaves behind. initTestCase builds the main form fixture and one account whose name
 * begins with hvu_, and cleanupTestCase drops those accounts again. The test queues one dialog
 * handler per run; the handler fills the dialog's grid and reads the first account name before
 * answering OK.
 */
#include "DialogRecorder.h"
#include "MainFormFixture.h"
#include "MemberDbFixture.h"
#include "TestDb.h"
#include "TestSettings.h"
#include "app/F_main.h"
#include "data/Db_zugriff.h"
#include "data/Main_dm.h"
#include "data/Registry_key.h"
#include "kit/ui/StringGrid.h"
#include "security/User_dlg.h"

#include <QTemporaryDir>
#include <QtTest>

// The main window's user list command: every run shows a new user list
// dialog, which stays hidden afterwards.
static const QString kDb = QStringLiteral("hv_user_command");

class UserCommandTest : public QObject
{
    Q_OBJECT

    MainFormFixture app{kDb};

private slots:
    void initTestCase()
    {
        QVERIFY(app.create());
        // One account of this database, which the list shows.
        testdb::dropAccounts(kDb, QStringLiteral("hvu\\_%"));
        testdb::adminExec(kDb, "call konto_anlegen('hvu_kasse', '%', 'Kasse-1', 'SCHREIBEN', "
                               "0, 0, '', '', '', '', '', '')");
    }

    void cleanupTestCase() { testdb::dropAccounts(kDb, QStringLiteral("hvu\\_%")); }

    void eachRunShowsANewList()
    {
        auto form = app.window(QStringLiteral("ERWEITERT"));
        DialogRecorder boxes;
        QStringList shown;
        for (int run = 0; run < 2; ++run) {
            // Queued before each run because each run shows a dialog of its own. The handler
            // answers in place of the user with mrOk.
            boxes.dialogs.enqueue([&shown](QDialog &d) {
                auto &list = static_cast<Tdlg_user &>(d);
                list.fill_user_grid();
                shown << list.stg_user->cell(1, 0);
                return int(kit::ui::mrOk);
            });
            form->act_user_ListeExecute();
        }
        QCOMPARE(boxes.dialogNames, QStringList({"dlg_user", "dlg_user"}));
        QVERIFY(boxes.messages.isEmpty());
        // The database's accounts, read by the dialog's own access object.
        QCOMPARE(shown, QStringList({"hvu_kasse", "hvu_kasse"}));
        // Both dialogs are still children of the form, so finding two shows that the second run
        // made a new dialog rather than reusing the first.
        const QList<Tdlg_user *> dialogs = form->findChildren<Tdlg_user *>();
        QCOMPARE(dialogs.size(), 2);
        for (const Tdlg_user *d : dialogs)
            QVERIFY(!d->isVisible());
    }
};

QTEST_MAIN(UserCommandTest)
#include "tst_user_command.moc"
