// A main window command while the server is away and after it is back, on a
// server of this test's own: one box says that the connection cannot be
// restored, and the same command works once the server is there again,
// without a new login.

#include "../kit/report/PdfDialogs.h"
#include "../lists/ListDialogs.h"
#include "DialogRecorder.h"
#include "MainFormFixture.h"
#include "OwnServer.h"
#include "app/F_main.h"
#include "kit/core/Step.h"

#include <QAction>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using listdialogs::waehle;
using pdfdialogs::pdfTo;

class ServerAwayTest : public QObject
{
    Q_OBJECT

    OwnServer server;
    MainFormFixture fx{QStringLiteral("hv_server_away")};
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(server.start());
        QVERIFY(fx.create());
        dm_main->pdf_main.setOpener([](const QString &) {});
        fx.exec("insert into stimme (STIMME_PK, ART_STIMME) values (1, 'Sopran');"
                "insert into nummer (NUMMER_PK, ART_NUMMER) values (1, 'Privat');"
                "insert into person (PERSON_PK, NAME, VORNAME) values (1, 'Abel', 'Anna');"
                "insert into ordnung (PERSON_FK, STIMME_FK) values (1, 1);"
                "insert into telefon (PERSON_FK, NUMMER_FK, NUMMER) values (1, 1, '06062 1')");
    }

    void cleanup()
    {
        kit::endStep();
        QVERIFY(server.start());
    }

    void addressListWhileAwayAndAfter()
    {
        std::unique_ptr<TMain_Form> form = fx.window(QStringLiteral("LESEN"));
        QVERIFY(server.stop());
        {
            DialogRecorder boxes;
            boxes.dialogs.enqueue(waehle({}, {}));
            // As the ribbon runs it: what the command raises goes to the
            // application's error box.
            form->acm_mitglieder_pdf->trigger();
            QCOMPARE(boxes.messages.size(), 1);
            QVERIFY2(boxes.messages.first().text.startsWith(
                         QStringLiteral("Die Verbindung zur Datenbank ist unterbrochen. Sie kann "
                                        "nicht wiederhergestellt werden: ")),
                     qPrintable(boxes.messages.first().text));
        }
        kit::endStep();
        QVERIFY(server.start());
        {
            DialogRecorder boxes;
            const QString file = m_dir.filePath(QStringLiteral("adressen.pdf"));
            boxes.dialogs.enqueue(waehle({1}, {1}));
            pdfTo(boxes, file);
            form->acm_mitglieder_pdf->trigger();
            QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join('|')));
            QVERIFY(QFileInfo::exists(file));
        }
    }

    // A member command whose read fails with the server away: the box says
    // so, and no empty tree or list follows; once the server is back the
    // command shows its dialog as before.
    void memberCommandWhileAway_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("away");  // dialogs shown while away
        QTest::addColumn<QStringList>("after"); // and once the server is back
        QTest::newRow("Öffnen") << "acm_offen" << QStringList{} << QStringList{"dlg_name"};
        QTest::newRow("Suchen") << "acm_suchen" << QStringList{"dlg_suche"}
                                << QStringList{"dlg_suche", "dlg_sucherg"};
        QTest::newRow("Löschen") << "acm_loeschen" << QStringList{} << QStringList{"dlg_delete"};
    }

    void memberCommandWhileAway()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, away);
        QFETCH(QStringList, after);
        std::unique_ptr<TMain_Form> form = fx.window(QStringLiteral("SCHREIBEN"));
        auto *action = form->findChild<QAction *>(command);
        QVERIFY(action);
        // The search dialog is answered with a name; every other dialog cancelled.
        const auto answer = [](QDialog &d) {
            if (auto *edit = d.findChild<QLineEdit *>(QStringLiteral("led_suchname"))) {
                edit->setText(QStringLiteral("Abel"));
                return int(kit::ui::mrOk);
            }
            return int(kit::ui::mrCancel);
        };
        QVERIFY(server.stop());
        {
            DialogRecorder boxes;
            for (int i = 0; i < 3; ++i)
                boxes.dialogs.enqueue(answer);
            action->trigger();
            QCOMPARE(boxes.messages.size(), 1);
            QVERIFY2(boxes.messages.first().text.startsWith(
                         QStringLiteral("Die Verbindung zur Datenbank ist unterbrochen. Sie kann "
                                        "nicht wiederhergestellt werden: ")),
                     qPrintable(boxes.messages.first().text));
            QCOMPARE(boxes.dialogNames, away);
        }
        kit::endStep();
        QVERIFY(server.start());
        {
            DialogRecorder boxes;
            for (int i = 0; i < 3; ++i)
                boxes.dialogs.enqueue(answer);
            action->trigger();
            QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join('|')));
            QCOMPARE(boxes.dialogNames, after);
        }
    }
};

QTEST_MAIN(ServerAwayTest)
#include "tst_server_away.moc"
