// What the list runs show from the choice on (the hourglass, a window that
// paints), and "Drucker einrichten...", which chooses the printer and the
// settings that the next print's dialog preselects. Runs against the private
// CUPS server of scripts/test, with a second queue of this test's own.

#include "../lists/ListDialogs.h"
#include "Cups.h"
#include "DialogRecorder.h"
#include "MainFormFixture.h"
#include "app/F_main.h"
#include "data/Main_dm.h"
#include "kit/report/PrinterSetup.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using namespace kit::ui;
using listdialogs::jahr;
using listdialogs::waehle;

static const QString kDb = QStringLiteral("hv_print_setup");

namespace {

// A piece of the main window that notes each time it is painted and the
// cursor the program showed then.
class Probe : public QWidget
{
public:
    using QWidget::QWidget;
    int paints = 0;
    Qt::CursorShape cursor = Qt::ArrowCursor;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        ++paints;
        const QCursor *over = QGuiApplication::overrideCursor();
        cursor = over ? over->shape() : Qt::ArrowCursor;
    }
};

QString lpadmin(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("lpadmin"),
            QStringList{QStringLiteral("-h"), qEnvironmentVariable("CUPS_SERVER")} + args);
    if (!p.waitForFinished(60000))
        return QStringLiteral("lpadmin did not finish");
    return p.exitCode() == 0 ? QString() : QString::fromLocal8Bit(p.readAllStandardError());
}

QComboBox *printerBox(QDialog &dialog, const QString &printer)
{
    for (QComboBox *combo : dialog.findChildren<QComboBox *>()) {
        if (combo->findText(printer) >= 0)
            return combo;
    }
    return nullptr;
}

} // namespace

class PrintSetupTest : public QObject
{
    Q_OBJECT

    MainFormFixture fx{kDb};
    std::unique_ptr<TMain_Form> form;
    Probe *probe = nullptr;
    // A second queue, so that a choice differs from the default printer.
    const QString m_second = QStringLiteral("harvelon_einrichten_%1").arg(getpid());

    static void exec(const QString &sql) { testdb::adminQuery(kDb, sql); }

    // The print dialog of the next print: what it preselects, then cancelled.
    std::function<int(QDialog &)> preselected(QString *printer, int *copies)
    {
        return [=](QDialog &d) {
            auto *dialog = qobject_cast<QPrintDialog *>(&d);
            if (!dialog)
                return int(mrCancel);
            *printer = dialog->printer()->printerName();
            *copies = dialog->printer()->copyCount();
            return int(mrCancel);
        };
    }

private slots:
    void initTestCase()
    {
        const QString missing = cups::missing();
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        const QString failed =
            lpadmin({QStringLiteral("-p"), m_second, QStringLiteral("-E"), QStringLiteral("-v"),
                     cups::deviceUri(), QStringLiteral("-P"),
                     QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd")});
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QVERIFY(fx.create());
        dm_main->pdf_main.setOpener([](const QString &) {});
        exec("insert into stimme (STIMME_PK, ART_STIMME) values (1, 'Sopran')");
        exec("insert into nummer (NUMMER_PK, ART_NUMMER) values (1, 'Privat')");
        exec("insert into person (PERSON_PK, NAME, VORNAME, GEBURTSDATUM, EINTRITSJAHR) values "
             "(1, 'Meier', 'Anna', '1950-03-01', 1990)");
        exec("insert into ordnung (PERSON_FK, STIMME_FK) values (1, 1)");
        exec("insert into telefon (PERSON_FK, NUMMER_FK, NUMMER) values (1, 1, '06062 1')");
        form = fx.window(QStringLiteral("LESEN"));
        probe = new Probe(form.get());
        form->setCentralWidget(probe);
        form->resize(800, 600);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanupTestCase()
    {
        form.reset();
        kit::report::PrinterSetup::reset();
        lpadmin({QStringLiteral("-x"), m_second});
    }

    // After OK in the selection (and year) dialog: the hourglass and a
    // window that paints, while the run reads and lays out the list; its
    // own dialogs show the normal cursor; afterwards the cursor is back.
    void sanduhrAbDerAuswahl_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("labels") << 0;
        QTest::newRow("address list") << 1;
        QTest::newRow("address list as PDF") << 2;
        QTest::newRow("birthday list") << 3;
        QTest::newRow("birthday list as PDF") << 4;
        QTest::newRow("year statistics") << 5;
        QTest::newRow("year statistics as PDF") << 6;
    }
    void sanduhrAbDerAuswahl()
    {
        QFETCH(int, command);
        DialogRecorder boxes;
        int paintsAtChoice = -1;
        int paintsAtOutput = -1;
        Qt::CursorShape paintedWith = Qt::ArrowCursor;
        Qt::CursorShape askedWith = Qt::WaitCursor;
        const auto chosen = [&](QDialog &d) {
            const int result =
                d.inherits("Tdlg_jahr") ? jahr(QStringLiteral("2020"))(d) : waehle({1}, {1})(d);
            // Where the dialog stood, the window has to paint again.
            probe->update();
            paintsAtChoice = probe->paints;
            return result;
        };
        boxes.dialogs.enqueue(chosen);
        if (command >= 5)
            boxes.dialogs.enqueue(chosen);
        // The print dialog or the PDF options: cancelled.
        boxes.dialogs.enqueue([&](QDialog &) {
            paintsAtOutput = probe->paints;
            paintedWith = probe->cursor;
            const QCursor *over = QGuiApplication::overrideCursor();
            askedWith = over ? over->shape() : Qt::ArrowCursor;
            return int(mrCancel);
        });
        switch (command) {
        case 0:
            form->act_etiketExecute();
            break;
        case 1:
            form->act_mListeExecute();
            break;
        case 2:
            form->acm_mitglieder_pdfExecute();
            break;
        case 3:
            form->act_geb_list_druckExecute();
            break;
        case 4:
            form->acm_geblist_pdfExecute();
            break;
        case 5:
            form->act_jahresstatistik_druckExecute();
            break;
        case 6:
            form->Action1Execute();
            break;
        }
        QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join('|')));
        QVERIFY(paintsAtChoice >= 0);
        QVERIFY2(paintsAtOutput > paintsAtChoice, "the window did not paint after the choice");
        QCOMPARE(paintedWith, Qt::WaitCursor);
        QCOMPARE(askedWith, Qt::ArrowCursor);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void einrichtenWaehltDenDrucker()
    {
        DialogRecorder boxes;
        QString button;
        QString title;
        bool listed = false;
        boxes.dialogs.enqueue([&](QDialog &d) {
            title = d.windowTitle();
            for (QDialogButtonBox *box : d.findChildren<QDialogButtonBox *>()) {
                if (QPushButton *ok = box->button(QDialogButtonBox::Ok))
                    button = ok->text();
            }
            QComboBox *printers = printerBox(d, m_second);
            listed = printers != nullptr;
            if (printers)
                printers->setCurrentIndex(printers->findText(m_second));
            if (auto *copies = d.findChild<QSpinBox *>(QStringLiteral("copies")))
                copies->setValue(2);
            d.accept();
            return int(mrOk);
        });
        // The set-up would print on the printer chosen, a queue of this test's
        // own; other test programs print on the shared one meanwhile.
        const QSet<int> before = cups::jobs(m_second);
        form->act_druckeinrichtenExecute();
        QCOMPARE(boxes.dialogNames, QStringList{"PrinterSetupDialog"});
        QCOMPARE(title, QStringLiteral("Drucker einrichten"));
        // A set-up button, not a print button.
        QCOMPARE(button, QStringLiteral("OK"));
        QVERIFY(listed);
        QCOMPARE(kit::report::PrinterSetup::printerName(), m_second);
        QVERIFY(boxes.messages.isEmpty());
        // Choosing prints nothing.
        QCOMPARE(cups::jobs(m_second), before);

        // The next print starts from that printer and its settings.
        QString printer;
        int copies = 0;
        boxes.dialogs.enqueue(waehle({1}, {1}));
        boxes.dialogs.enqueue(preselected(&printer, &copies));
        form->act_mListeExecute();
        QCOMPARE(printer, m_second);
        QCOMPARE(copies, 2);

        // So does the set-up dialog when it is shown again; Abbrechen keeps the choice.
        QString offered;
        boxes.dialogs.enqueue([&](QDialog &d) {
            offered = qobject_cast<QPrintDialog *>(&d)->printer()->printerName();
            if (QComboBox *printers = printerBox(d, cups::queue()))
                printers->setCurrentIndex(printers->findText(cups::queue()));
            d.reject();
            return int(mrCancel);
        });
        form->act_druckeinrichtenExecute();
        QCOMPARE(offered, m_second);
        boxes.dialogs.enqueue(waehle({1}));
        boxes.dialogs.enqueue(preselected(&printer, &copies));
        form->act_geb_list_druckExecute();
        QCOMPARE(printer, m_second);
        QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join('|')));
    }
};

QTEST_MAIN(PrintSetupTest)
#include "tst_print_setup.moc"
