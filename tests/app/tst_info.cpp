/*
 * Tests the about box Tdlg_info against the member database kDb. initTestCase creates the
 * database, points the global dm_main at a local Tdm_main and logs db in as admin. When the box
 * becomes active it shows the ver_prog and ver_db values of table rolle in its labels. Rows of
 * versions alter those rows with setup SQL, check the labels and the error boxes, then run undo,
 * so later rows and tests see the original values again. Other tests cover the fixed texts,
 * reading anew for each showing, OK, the info command and the web link.
 */
#include "DialogRecorder.h"
#include "TestDb.h"
#include "app/F_main.h"
#include "app/Info_dlg.h"
#include "data/Db_zugriff.h"
#include "data/Main_dm.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

static const QString kDb = QStringLiteral("hv_info");

// Receives the links the about box hands to the system.
class LinkCatcher : public QObject
{
    Q_OBJECT

public:
    // Links in the order they arrived.
    QList<QUrl> urls;

public slots:
    // Called by name: the string "open" passed to QDesktopServices::setUrlHandler must match this
    // slot.
    void open(const QUrl &url) { urls.append(url); }
};

class InfoTest : public QObject
{
    Q_OBJECT

    Tdm_main dm;
    Tdb_zugriff db;

    // Shows the box as the command does and lets it become active, which
    // reads the versions.
    static void showActive(Tdlg_info &box)
    {
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
    }

private slots:
    void initTestCase()
    {
        // Set before any box or form uses the global; dm lives as long as the test object.
        dm_main = &dm;
        testdb::createMemberDb(kDb);
        // 0 means the login succeeded; db stays logged in for every test.
        QCOMPARE(db.login(testdb::adminUser(), testdb::adminPassword(), QString(), kDb,
                          testdb::serverText()),
                 0);
    }

    void fixedTexts()
    {
        Tdlg_info box;
        QCOMPARE(box.objectName(), QStringLiteral("dlg_info"));
        QCOMPARE(box.windowTitle(), QStringLiteral("Info über Harvelon"));
        // Before the box is shown the version labels end in their captions only.
        QCOMPARE(box.Version->text(), QStringLiteral("Version   64 Bit"));
        QCOMPARE(box.lbl_client->text(), QStringLiteral("Client : 2.2.1.1"));
        QCOMPARE(box.lbl_prog->text(), QStringLiteral("Programm : "));
        QCOMPARE(box.lbl_db->text(), QStringLiteral("Datenbank : "));
        // Neither close button nor system menu, so the box is closed only through its buttons.
        QVERIFY(!(box.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(box.windowFlags() & Qt::WindowSystemMenuHint));
    }

    void versions_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("undo");
        QTest::addColumn<QString>("prog");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("both rows") << ""
                                   << ""
                                   << "Programm : 2.4.1.0"
                                   << "Datenbank : 1.8.5.0" << QStringList{};
        // The value is shown with its blanks: " 3.0 " after "Datenbank : " gives two blanks before
        // 3.
        QTest::newRow("blanks kept") << "UPDATE rolle SET recht = ' 3.0 ' WHERE name = 'ver_db'"
                                     << "UPDATE rolle SET recht = '1.8.5.0' WHERE name = 'ver_db'"
                                     << "Programm : 2.4.1.0"
                                     << "Datenbank :  3.0 " << QStringList{};
        // Missing rows leave both labels without a value, and no error box.
        QTest::newRow("rows missing")
            << "DELETE FROM rolle WHERE name IN ('ver_prog', 'ver_db')"
            << "INSERT INTO rolle (name, recht) VALUES ('ver_prog', '2.4.1.0'), "
               "('ver_db', '1.8.5.0')"
            << "Programm : "
            << "Datenbank : " << QStringList{};
        // With rolle renamed, both reads fail: each label shows "?.?.?.?", and one error box per
        // version comes up, program first.
        QTest::newRow("read fails") << "RENAME TABLE rolle TO rolle_weg"
                                    << "RENAME TABLE rolle_weg TO rolle"
                                    << "Programm : ?.?.?.?"
                                    << "Datenbank : ?.?.?.?"
                                    << QStringList{" Programmversion kann nicht ermittelt werden",
                                                   " Datenbankversion kann nicht ermittelt werden"};
    }

    void versions()
    {
        QFETCH(QString, setup);
        QFETCH(QString, undo);
        QFETCH(QString, prog);
        QFETCH(QString, database);
        QFETCH(QStringList, boxes);
        if (!setup.isEmpty())
            testdb::adminExec(kDb, setup);
        // Made before the box so it catches the error boxes raised while reading.
        DialogRecorder recorder;
        {
            Tdlg_info box;
            showActive(box);
            QCOMPARE(box.lbl_prog->text(), prog);
            QCOMPARE(box.lbl_db->text(), database);
            // Gaining the focus again during the same showing reads nothing.
            QWidget other;
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            box.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&box));
        }
        if (!undo.isEmpty())
            testdb::adminExec(kDb, undo);
        // Only the type and the ending of each text are checked.
        QCOMPARE(recorder.messages.size(), boxes.size());
        for (int i = 0; i < boxes.size(); ++i) {
            QCOMPARE(recorder.messages[i].type, kit::ui::MsgType::Error);
            QVERIFY2(recorder.messages[i].text.endsWith(boxes[i]),
                     qPrintable(recorder.messages[i].text));
        }
    }

    // The command makes a new box for each showing, and each reads anew: a
    // version changed meanwhile shows at once.
    void eachShowingReads()
    {
        DialogRecorder recorder;
        {
            Tdlg_info box;
            showActive(box);
            QCOMPARE(box.lbl_prog->text(), QStringLiteral("Programm : 2.4.1.0"));
        }
        // Changed between two showings, so the second box must read 2.5.
        testdb::adminExec(kDb, "UPDATE rolle SET recht = '2.5' WHERE name = 'ver_prog'");
        Tdlg_info box;
        showActive(box);
        // Reset before the label is checked: the label keeps what the box read on activation.
        testdb::adminExec(kDb, "UPDATE rolle SET recht = '2.4.1.0' WHERE name = 'ver_prog'");
        QCOMPARE(box.lbl_prog->text(), QStringLiteral("Programm : 2.5"));
        QVERIFY(recorder.messages.isEmpty());
    }

    void okCloses()
    {
        DialogRecorder recorder;
        Tdlg_info box;
        showActive(box);
        box.btn_ok->click();
        QVERIFY(!box.isVisible());
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }

    // The info command makes the box, shows it modally and frees it.
    void infoCommand()
    {
        DialogRecorder recorder;
        QPointer<QDialog> shown;
        // The recorder answers the modal box with mrOk and records it. A null QPointer afterwards
        // shows the command deleted the box.
        recorder.dialogs.enqueue([&](QDialog &d) {
            shown = &d;
            return int(kit::ui::mrOk);
        });
        TMain_Form window;
        window.acm_info->trigger();
        QCOMPARE(recorder.dialogNames, QStringList{"dlg_info"});
        QVERIFY(shown.isNull());
    }

    void linkGoesToTheSystem()
    {
        LinkCatcher catcher;
        // Routes every https link the program opens to catcher instead of a browser.
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        Tdlg_info box;
        QVERIFY(box.LinkLabel1->text().contains(Tdlg_info::web_address()));
        // Emitting the signal is what a click on the link does.
        emit box.LinkLabel1->linkActivated(Tdlg_info::web_address());
        // Unset before the compare, so a failure does not leave the handler in place.
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(catcher.urls, QList<QUrl>{QUrl(Tdlg_info::web_address())});
    }
};

QTEST_MAIN(InfoTest)
#include "tst_info.moc"
