// The print, PDF and printer set-up commands of the main window and the
// card's print commands, as a club's office prints: to the PDF queue of the
// private CUPS server that scripts/test starts, each job checked for having
// completed with the expected title, pages and paper. $HOME is a folder of
// this test's own, with PDFs in $HOME/PDF named as other print setups name
// their jobs, which no print here may take for its own.

#include "../kit/report/PdfDialogs.h"
#include "../kit/report/Poppler.h"
#include "../lists/ListDialogs.h"
#include "Cups.h"
#include "DialogRecorder.h"
#include "MainFormFixture.h"
#include "MemberDbFixture.h"
#include "TestDb.h"
#include "app/F_main.h"
#include "card/F_karteikarte.h"
#include "data/Db_zugriff.h"
#include "data/Main_dm.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

using namespace kit::ui;
using listdialogs::jahr;
using listdialogs::waehle;
using pdfdialogs::pdfTo;

static const QString kDb = QStringLiteral("hv_print_commands");

namespace {

// A print sent to the queue: the title the command gave, and the queue's
// jobs before it, so that its job is the one the queue takes next.
struct Druck
{
    QString title;
    QSet<int> before;
};

// The print dialog answered with the private server's PDF queue.
std::function<int(QDialog &)> druckeAufQueue(Druck *druck)
{
    return [=](QDialog &d) {
        auto *dialog = qobject_cast<QPrintDialog *>(&d);
        if (!dialog)
            return int(mrCancel);
        dialog->printer()->setOutputFormat(QPrinter::NativeFormat);
        dialog->printer()->setPrinterName(cups::queue());
        druck->title = dialog->printer()->docName();
        druck->before = cups::jobs();
        return int(mrOk);
    };
}

// The report titles of the print commands.
const QStringList kTitel{"Etikette", "Adressliste", "Person", "Geburtstag", "JaresStatistik"};

} // namespace

class PrintCommandsTest : public QObject
{
    Q_OBJECT

    MainFormFixture fx{kDb};
    QTemporaryDir m_dir;
    QTemporaryDir m_home;
    // What $HOME/PDF held before the prints: name -> content.
    QMap<QString, QByteArray> m_fremde;
    std::unique_ptr<TMain_Form> form;

    static void exec(const QString &sql) { testdb::adminQuery(kDb, sql); }

    static QString homePdf() { return QDir::home().filePath(QStringLiteral("PDF")); }

    static QMap<QString, QByteArray> filesIn(const QString &folder)
    {
        QMap<QString, QByteArray> files;
        for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files)) {
            QFile file(info.filePath());
            files.insert(info.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : "");
        }
        return files;
    }

    // Waits for the print's job; checks title, pages and paper and removes
    // its PDF, and only that.
    void verifyJob(const Druck &druck, const QString &title, int pages)
    {
        // Empty when the print dialog never came.
        QCOMPARE(druck.title, title);
        QString why;
        const QString pdf = cups::waitForOutput(druck.title, druck.before, &why);
        QVERIFY2(!pdf.isEmpty(),
                 qPrintable(QStringLiteral("no PDF of %1: %2").arg(druck.title, why)));
        auto remove = qScopeGuard([&] { QFile::remove(pdf); });
        const QMap<QString, QString> info = poppler::info(pdf);
        QCOMPARE(info.value(QStringLiteral("Pages")), QString::number(pages));
        QVERIFY2(info.value(QStringLiteral("Page size")).contains(QLatin1String("(A4)")),
                 qPrintable(info.value(QStringLiteral("Page size"))));
    }

private slots:
    void initTestCase()
    {
        const QString missing = cups::missing();
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        QVERIFY(m_dir.isValid());
        // Leftovers of earlier prints under every report title, with the job
        // numbers this server gives first.
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
        QVERIFY(QDir().mkpath(homePdf()));
        for (const QString &titel : kTitel) {
            for (int job = 1; job <= 40; ++job) {
                QFile file(QDir(homePdf()).filePath(cups::outputName(titel, job)));
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("kein PDF dieses Laufs");
            }
        }
        m_fremde = filesIn(homePdf());
        QCOMPARE(m_fremde.size(), 40 * kTitel.size());
        QVERIFY(fx.create());
        dm_main->pdf_main.setOpener([](const QString &) {});
        exec("insert into stimme (STIMME_PK, ART_STIMME) values (1, 'Sopran'), (2, 'Alt')");
        exec("insert into nummer (NUMMER_PK, ART_NUMMER) values (1, 'Privat')");
        // 25 members in Sopran: one label more than a sheet holds.
        QStringList rows;
        for (int i = 1; i <= 25; ++i)
            rows << QStringLiteral("(%1, 'Name%1', 'Vorname', '19%2-05-0%3', 1990)")
                        .arg(i)
                        .arg(40 + i)
                        .arg(1 + i % 9);
        exec("insert into person (PERSON_PK, NAME, VORNAME, GEBURTSDATUM, EINTRITSJAHR) values " +
             rows.join(", "));
        exec("insert into ordnung (PERSON_FK, STIMME_FK) select PERSON_PK, 1 from person");
        exec("insert into ordnung (PERSON_FK, STIMME_FK) values (1, 2)");
        exec("insert into telefon (PERSON_FK, NUMMER_FK, NUMMER) select PERSON_PK, 1, "
             "concat('06062 ', PERSON_PK) from person");
    }

    void init() { form = fx.window(QStringLiteral("LESEN")); }

    void cleanup() { form.reset(); }

    void etikettenGedruckt()
    {
        DialogRecorder boxes;
        int context = 0;
        Druck druck;
        boxes.dialogs.enqueue(waehle({1}, {}, &context));
        boxes.dialogs.enqueue(druckeAufQueue(&druck));
        form->act_etiketExecute();
        QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join('|')));
        QCOMPARE(boxes.dialogNames, (QStringList{"dlg_auswahl", "dlg_drucken"}));
        QCOMPARE(context, 109);
        verifyJob(druck, QStringLiteral("Etikette"), 2);
    }

    // The PDFs in $HOME/PDF, named as this server's jobs would be named
    // there, neither mislead a print's check nor are touched, and no print
    // of this test adds one.
    void fremdeDateienBleiben()
    {
        DialogRecorder boxes;
        Druck druck;
        boxes.dialogs.enqueue(waehle({1}, {}));
        boxes.dialogs.enqueue(druckeAufQueue(&druck));
        form->act_etiketExecute();
        QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join('|')));
        verifyJob(druck, QStringLiteral("Etikette"), 2);
        QCOMPARE(filesIn(homePdf()), m_fremde);
    }

    void adresslisteGedruckt()
    {
        DialogRecorder boxes;
        int context = 0;
        boxes.dialogs.enqueue(waehle({1, 2}, {1}, &context));
        Druck druck;
        boxes.dialogs.enqueue(druckeAufQueue(&druck));
        form->act_mListeExecute();
        QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join('|')));
        QCOMPARE(context, 110);
        // 26 lines, two headings: one page.
        verifyJob(druck, QStringLiteral("Adressliste"), 1);
    }

    void karteikarteGedruckt()
    {
        DialogRecorder boxes;
        form->open_karteikarte(1, QStringLiteral("Name1 Vorname"));
        QMdiSubWindow *window = form->mdi_area->subWindowList().value(0);
        auto *card = window ? qobject_cast<Tf_child_form *>(window->widget()) : nullptr;
        QVERIFY(card);
        Druck druck;
        boxes.dialogs.enqueue(druckeAufQueue(&druck));
        card->act_druckenExecute();
        QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join('|')));
        // Front and back of the card.
        verifyJob(druck, QStringLiteral("Person"), 2);
    }

    void geburtstagslisteGedruckt()
    {
        DialogRecorder boxes;
        int context = 0;
        boxes.dialogs.enqueue(waehle({1}, {}, &context));
        Druck druck;
        boxes.dialogs.enqueue(druckeAufQueue(&druck));
        form->act_geb_list_druckExecute();
        QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join('|')));
        QCOMPARE(context, 112);
        verifyJob(druck, QStringLiteral("Geburtstag"), 1);
    }

    void jahresstatistikGedruckt()
    {
        DialogRecorder boxes;
        int context = 0;
        boxes.dialogs.enqueue(waehle({1}, {}, &context));
        boxes.dialogs.enqueue(jahr(QStringLiteral("2020")));
        Druck druck;
        boxes.dialogs.enqueue(druckeAufQueue(&druck));
        form->act_jahresstatistik_druckExecute();
        QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join('|')));
        QCOMPARE(context, 111);
        QCOMPARE(boxes.dialogNames.size(), 3);
        verifyJob(druck, QStringLiteral("JaresStatistik"), 1);
    }

    void pdfBefehle_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("contains");
        QTest::newRow("address list") << 0 << "Adressliste"
                                      << "06062 25";
        QTest::newRow("birthday list") << 1 << "Geburtstag"
                                       << "Geburtstagsliste";
        QTest::newRow("year statistics") << 2 << "JaresStatistik"
                                         << "Mitgliederjahre";
    }
    void pdfBefehle()
    {
        QFETCH(int, command);
        QFETCH(QString, title);
        QFETCH(QString, contains);
        DialogRecorder boxes;
        int context = 0;
        const QString file = m_dir.filePath(title + QStringLiteral(".pdf"));
        boxes.dialogs.enqueue(waehle({1}, {1}, &context));
        if (command == 2)
            boxes.dialogs.enqueue(jahr(QStringLiteral("2020")));
        pdfTo(boxes, file);
        switch (command) {
        case 0:
            form->acm_mitglieder_pdfExecute();
            break;
        case 1:
            form->acm_geblist_pdfExecute();
            break;
        case 2:
            form->Action1Execute();
            break;
        }
        QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join('|')));
        QCOMPARE(context, 119);
        // The title is the report's until one is confirmed; then pdf_main
        // keeps that one, so only the first export here shows its own.
        if (command == 0)
            QCOMPARE(poppler::info(file).value(QStringLiteral("Title")), title);
        QVERIFY(poppler::layoutText(file).contains(contains));
    }

    void karteikartePdf()
    {
        DialogRecorder boxes;
        form->open_karteikarte(1, QStringLiteral("Name1 Vorname"));
        auto *card =
            qobject_cast<Tf_child_form *>(form->mdi_area->subWindowList().value(0)->widget());
        QVERIFY(card);
        const QString file = m_dir.filePath(QStringLiteral("karte.pdf"));
        pdfTo(boxes, file);
        card->act_pdfExecute();
        QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join('|')));
        QCOMPARE(poppler::info(file).value(QStringLiteral("Pages")), QStringLiteral("2"));
        QVERIFY(poppler::layoutText(file).contains(QLatin1String("Name1")));
    }

    void auswahlAbgebrochen()
    {
        // Nothing printed, nothing said, no further dialog.
        DialogRecorder boxes;
        const QSet<int> before = cups::jobs();
        form->act_etiketExecute();
        form->act_mListeExecute();
        form->act_geb_list_druckExecute();
        form->acm_mitglieder_pdfExecute();
        form->acm_geblist_pdfExecute();
        form->act_jahresstatistik_druckExecute();
        form->Action1Execute();
        QCOMPARE(boxes.dialogNames, QStringList(7, QStringLiteral("dlg_auswahl")));
        QVERIFY(boxes.messages.isEmpty());
        QCOMPARE(cups::jobs(), before);
    }

    void ohneZugriffsobjekt()
    {
        DialogRecorder boxes;
        form->db_zugriff.reset();
        for (int i = 0; i < 5; ++i)
            boxes.dialogs.enqueue(waehle({1}, {1}));
        QVERIFY_THROWS_EXCEPTION(kit::Exception, form->act_etiketExecute());
        QVERIFY_THROWS_EXCEPTION(kit::Exception, form->act_mListeExecute());
        QVERIFY_THROWS_EXCEPTION(kit::Exception, form->acm_mitglieder_pdfExecute());
        form->act_geb_list_druckExecute();
        form->acm_geblist_pdfExecute();
        QVERIFY(boxes.messages.isEmpty());
        try {
            boxes.dialogs.enqueue(waehle({1}));
            form->act_etiketExecute();
        } catch (const kit::Exception &e) {
            QCOMPARE(e.message(), QStringLiteral("Eticketten können nicht gedruckt werden"));
        }
        try {
            boxes.dialogs.enqueue(waehle({1}));
            form->act_mListeExecute();
        } catch (const kit::Exception &e) {
            QCOMPARE(e.message(), QStringLiteral("Liste konnte nicht erstellt werden"));
        }
    }

    void adresslisteDatenbankfehler()
    {
        // The run's own box, then the command's exception for the
        // application-wide box.
        DialogRecorder boxes;
        boxes.dialogs.enqueue([](QDialog &d) {
            // The server goes away after the choice was made.
            const int result = waehle({1}, {1})(d);
            dm_main->my_mtg.close();
            return result;
        });
        QVERIFY_THROWS_EXCEPTION(kit::Exception, form->act_mListeExecute());
        QCOMPARE(boxes.messages.size(), 1);
        QVERIFY(boxes.messages.first().text.endsWith(
            QStringLiteral(" Die Liste der Devudoviri kann nicht gedruckt werden")));
        QCOMPARE(logInAs(*form->db_zugriff, "LESEN", kDb), 0);
    }

    void druckereinrichtung()
    {
        // Lists the private queue; cancel changes nothing and says nothing.
        DialogRecorder boxes;
        QStringList printers;
        boxes.dialogs.enqueue([&](QDialog &d) {
            for (QComboBox *combo : d.findChildren<QComboBox *>()) {
                for (int i = 0; i < combo->count(); ++i)
                    printers << combo->itemText(i);
            }
            return int(mrCancel);
        });
        const QSet<int> before = cups::jobs();
        form->act_druckeinrichtenExecute();
        QCOMPARE(boxes.dialogNames, QStringList{"PrinterSetupDialog"});
        QVERIFY2(printers.contains(cups::queue()), qPrintable(printers.join('|')));
        QVERIFY(boxes.messages.isEmpty());
        QCOMPARE(cups::jobs(), before);
    }
};

QTEST_MAIN(PrintCommandsTest)
#include "tst_print_commands.moc"
