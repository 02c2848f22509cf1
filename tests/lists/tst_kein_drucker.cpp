// A machine without any printer: the print runs say so in one box and print
// nothing; the PDF runs still work. The program sees no printer because its
// CUPS server address leads nowhere.

#include "../kit/report/PdfDialogs.h"
#include "../kit/report/Poppler.h"
#include "DruckFixture.h"

#include "data/Db_zugriff.h"
#include "data/Main_dm.h"
#include "lists/KeyList.h"

#include <QApplication>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QtTest>

// fx owns the test database and the recorder of boxes; db runs the print and PDF operations
// against it.
class TestKeinDrucker : public QObject
{
    Q_OBJECT

    DruckFixture fx{QStringLiteral("hv_test_kein_drucker")};
    Tdb_zugriff db;

private slots:
    void initTestCase()
    {
        // Checks the environment from main: if any printer were found, the runs below would take
        // the printing path instead.
        QVERIFY(QPrinterInfo::availablePrinterNames().isEmpty());
        // The database is created and filled once; each test starts its own session in init and
        // stops it in cleanup.
        fx.create();
        fx.fill();
    }
    void init() { fx.start(QStringLiteral("LESEN")); }
    void cleanup() { fx.stop(); }

    void druckSagtEsKlar_data()
    {
        QTest::addColumn<int>("run");
        QTest::addColumn<QString>("name");
        QTest::newRow("address list") << 0 << "Adressliste";
        QTest::newRow("labels") << 1 << "Etikette";
        QTest::newRow("card") << 2 << "Person";
        QTest::newRow("birthdays") << 3 << "Geburtstag";
        QTest::newRow("statistics") << 4 << "JaresStatistik";
    }
    void druckSagtEsKlar()
    {
        QFETCH(int, run);
        QFETCH(QString, name);
        // Runs 3 and 4 return nothing, so result stays 0 for them and only the boxes are checked.
        int result = 0;
        switch (run) {
        case 0:
            result = db.print_adressliste({1}, {1}, true, false);
            break;
        case 1:
            result = db.print_etiketten({1}, true);
            break;
        case 2:
            result = db.print_karteikarte(fx.abel, false);
            break;
        case 3:
            db.print_geburtstage(true, {1}, false);
            break;
        case 4:
            db.print_jahresstatistik(true, {1}, 2020, false);
            break;
        }
        // Nothing to print on is no failure of the run: no second box follows.
        QCOMPARE(result, 0);
        // No dialog was opened; the run stops at the message box.
        QVERIFY(fx.boxes->dialogNames.isEmpty());
        // Exactly one box, with the run's report name put in place of %1.
        QCOMPARE(fx.boxes->texts(),
                 QStringList{QStringLiteral("Es ist kein Drucker eingerichtet. Bitte richten Sie "
                                            "zuerst einen Drucker ein; \"%1\" wurde nicht "
                                            "gedruckt.")
                                 .arg(name)});
        QCOMPARE(fx.boxes->messages.first().type, kit::ui::MsgType::Error);
    }

    void pdfGehtTrotzdem()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("karte.pdf"));
        // The written PDF goes to a lambda that ignores it.
        dm_main->pdf_main.setOpener([](const QString &) {});
        pdfdialogs::pdfTo(*fx.boxes, file);
        QCOMPARE(db.print_karteikarte(fx.abel, true), 0);
        QVERIFY(fx.boxes->messages.isEmpty());
        // The card still comes out as two pages without any printer.
        QCOMPARE(poppler::info(file).value(QStringLiteral("Pages")), QStringLiteral("2"));
    }
};

int main(int argc, char **argv)
{
    // Nothing listens there.
    qputenv("CUPS_SERVER", "127.0.0.1:1");
    QApplication app(argc, argv);
    TestKeinDrucker test;
    // main is written out in place of QTEST_MAIN so the variable is set before the application
    // starts.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_kein_drucker.moc"
