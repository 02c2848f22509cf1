// The PDF export's dialog steps, what it keeps between exports, and the
// written file's document information.

#include "DialogRecorder.h"
#include "PdfDialogs.h"
#include "Poppler.h"
#include "ReportFixtures.h"

#include "kit/report/PdfExport.h"
#include "kit/ui/Help.h"

#include <QFileDialog>
#include <QTemporaryDir>
#include <QtTest>

using namespace kit::report;
using namespace kit::ui;
using namespace fixtures;
using namespace pdfdialogs;

class TestPdfExport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Laid out once in initTestCase and only read by the tests, so each export here starts from
    // the same pages.
    Document m_address;
    Document m_birthday;
    // Collects the paths given to the opener that exporter() installs; exporter() clears it, so a
    // test sees only the openings of the exporter it built last.
    QStringList m_opened;

    // Every test that uses this helper gets the same author and creator strings, and firstExport
    // finds them again as Author and Creator in the written file. The installed opener only
    // records the path, so no viewer is started; it captures this, so the returned PdfExport must
    // not outlive the test object.
    PdfExport exporter()
    {
        PdfExport pdf(QStringLiteral("Devudoviri Programm"), QStringLiteral("Tarnweld"));
        m_opened.clear();
        pdf.setOpener([this](const QString &path) { m_opened.append(path); });
        return pdf;
    }
    // All files go into the one temporary directory, so data rows that reuse a name must remove or
    // overwrite the earlier file themselves, as pageRange and replacingAsksFirst do.
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // kToday fixes the date used for the layout, so the page content is the same on every run.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_address = *layout(addressList(), addressRows({2, 0, 3}), kToday);
        m_birthday = *layout(birthdayList(), {birthdayRows(100)}, kToday);
    }

    // The row picks which dialog is cancelled: with nothing queued the recorder cancels the option
    // dialog; with one confirmation queued the save dialog finds the queue empty and is cancelled.
    // shown lists the dialog object names in the order they appeared.
    void cancelWritesNothing_data()
    {
        QTest::addColumn<bool>("confirmOptions");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("option dialog") << false << QStringList{"dlg_pdf_optionen"};
        QTest::newRow("save dialog")
            << true << QStringList{"dlg_pdf_optionen", "dlg_pdf_speichern"};
    }
    // The check for an empty directory holds only because QtTest runs slots in declaration order
    // and this runs before any test that writes into m_dir.
    void cancelWritesNothing()
    {
        QFETCH(bool, confirmOptions);
        QFETCH(QStringList, shown);
        DialogRecorder rec;
        if (confirmOptions)
            rec.dialogs.enqueue(options(nullptr, QStringLiteral("Bestätigt")));
        PdfExport pdf = exporter();
        QCOMPARE(pdf.exportDocument(m_address), Outcome::Cancelled);
        QCOMPARE(rec.dialogNames, shown);
        QVERIFY(rec.messages.isEmpty());
        QVERIFY(m_opened.isEmpty());
        QVERIFY(pdf.fileName().isEmpty());
        QVERIFY(QDir(m_dir.path()).entryList(QDir::Files).isEmpty());
        // A title confirmed before the save dialog was cancelled stays.
        QCOMPARE(pdf.title(), confirmOptions ? QStringLiteral("Bestätigt") : QString());
    }

    // A fresh exporter offers the document's own title with "open after export" and "all pages"
    // both set, and it presets no base name in the save dialog. The written file then carries the
    // title and the two constructor strings as document information. The M2_2 text shows that the
    // rows were really rendered.
    void firstExport()
    {
        DialogRecorder rec;
        OptionsSeen seen;
        QString offered;
        const QString file = path(QStringLiteral("adressen.pdf"));
        rec.dialogs.enqueue(options(&seen));
        rec.dialogs.enqueue(saveAs(file, &offered));
        PdfExport pdf = exporter();
        QCOMPARE(pdf.exportDocument(m_address), Outcome::Done);

        QCOMPARE(seen.title, QStringLiteral("Adressliste"));
        QVERIFY(seen.open);
        QVERIFY(seen.all);
        // Only the extension is preset, so the offered path's file name is ".pdf".
        QCOMPARE(QFileInfo(offered).fileName(), QStringLiteral(".pdf"));
        QVERIFY(rec.messages.isEmpty());
        QCOMPARE(m_opened, QStringList{file});
        QCOMPARE(pdf.fileName(), file);

        // poppler::info returns the file's document information as key and value strings; the
        // print and page tests read "Pages" the same way.
        const QMap<QString, QString> info = poppler::info(file);
        QCOMPARE(info.value(QStringLiteral("Title")), QStringLiteral("Adressliste"));
        QCOMPARE(info.value(QStringLiteral("Author")), QStringLiteral("Devudoviri Programm"));
        QCOMPARE(info.value(QStringLiteral("Creator")), QStringLiteral("Tarnweld"));
        QVERIFY(poppler::layoutText(file).contains(QLatin1String("M2_2")));
    }

    // The save dialog returns a name with no extension, and the export appends ".pdf" before
    // writing.
    void nameWithoutExtensionGetsOne()
    {
        DialogRecorder rec;
        rec.dialogs.enqueue(options());
        rec.dialogs.enqueue(saveAs(path(QStringLiteral("ohne"))));
        PdfExport pdf = exporter();
        QCOMPARE(pdf.exportDocument(m_address), Outcome::Done);
        QVERIFY(QFile::exists(path(QStringLiteral("ohne.pdf"))));
    }

    // One PdfExport exports twice. The first run confirms a title and, through the last argument
    // 0, turns "open after export" off, which m_opened staying empty bears out. The second run,
    // even for another document, shows that title, the open flag still off and the first file as
    // the save dialog's preset.
    void secondExportOffersTheFirstChoices()
    {
        DialogRecorder rec;
        const QString file = path(QStringLiteral("zweimal.pdf"));
        rec.dialogs.enqueue(options(nullptr, QStringLiteral("Mitglieder 2024"), {}, 0));
        rec.dialogs.enqueue(saveAs(file));
        PdfExport pdf = exporter();
        QCOMPARE(pdf.exportDocument(m_address), Outcome::Done);
        QVERIFY(m_opened.isEmpty());

        OptionsSeen seen;
        QString offered;
        rec.dialogs.enqueue(options(&seen));
        // An empty selection cancels the save dialog, and &offered still receives the path the
        // dialog was preset with.
        rec.dialogs.enqueue(saveAs({}, &offered));
        QCOMPARE(pdf.exportDocument(m_birthday), Outcome::Cancelled);
        QCOMPARE(seen.title, QStringLiteral("Mitglieder 2024"));
        QVERIFY(!seen.open);
        QCOMPARE(offered, file);
    }

    // answer is the reply to the replace question. With yes the first save dialog is enough; with
    // no the save dialog comes back, and the third queued entry cancels it, so two save dialogs
    // appear and nothing is written.
    void replacingAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<int>("saveDialogs");
        QTest::newRow("yes replaces") << int(mrYes) << true << 1;
        QTest::newRow("no goes back to the save dialog") << int(mrNo) << false << 2;
    }
    // Both rows use the same file, and QIODevice::WriteOnly truncates, so the "no" row again
    // starts from the three bytes "alt" after the "yes" row replaced them. The inner block closes
    // the QFile before the export looks at it. Exactly one confirmation box with Yes and No is
    // expected, and the path appears with native separators. A replaced file has the three pages
    // of m_birthday.
    void replacingAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        QFETCH(int, saveDialogs);
        const QString file = path(QStringLiteral("vorhanden.pdf"));
        {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("alt");
        }
        DialogRecorder rec;
        rec.dialogs.enqueue(options());
        rec.dialogs.enqueue(saveAs(file));
        // Queued in both rows; in the "yes" row it is left over because the first save dialog
        // already leads to writing.
        rec.dialogs.enqueue(saveAs({})); // shown again after "no": cancelled
        rec.answers.enqueue(answer);
        PdfExport pdf = exporter();
        QCOMPARE(pdf.exportDocument(m_birthday), replaced ? Outcome::Done : Outcome::Cancelled);

        QCOMPARE(rec.messages.size(), 1);
        const Message &question = rec.messages.first();
        QCOMPARE(question.type, MsgType::Confirmation);
        QCOMPARE(question.buttons, int(mbYes | mbNo));
        // In the words of the text and XML exports.
        QCOMPARE(question.text,
                 QStringLiteral("Die Datei \"%1\" ist bereits vorhanden. Soll sie ersetzt werden?")
                     .arg(QDir::toNativeSeparators(file)));
        QCOMPARE(rec.dialogNames.count(QStringLiteral("dlg_pdf_speichern")), saveDialogs);
        if (replaced) {
            QCOMPARE(poppler::info(file).value(QStringLiteral("Pages")), QStringLiteral("3"));
            QCOMPARE(m_opened, QStringList{file});
        } else {
            QCOMPARE(poppler::readAll(file), QByteArray("alt"));
            QVERIFY(m_opened.isEmpty());
        }
    }

    // pages is what is typed into the option dialog. m_birthday has three pages, so "5" lies past
    // the end, while "1, 3" shows that blanks after a comma are accepted and picks two pages. An
    // empty text, a word or a page past the end is refused.
    void pageRange_data()
    {
        QTest::addColumn<QString>("pages");
        QTest::addColumn<int>("written"); // 0: refused
        QTest::newRow("one page") << "2" << 1;
        QTest::newRow("from to") << "1-2" << 2;
        QTest::newRow("list with blanks") << "1, 3" << 2;
        QTest::newRow("beyond the last page") << "5" << 0;
        QTest::newRow("not a range") << "zwei" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    // For a refused range only the option dialog is queued. The error box then brings the option
    // dialog back, the empty queue cancels it, and that gives two option dialog names and no file.
    void pageRange()
    {
        QFETCH(QString, pages);
        QFETCH(int, written);
        const QString file = path(QStringLiteral("bereich.pdf"));
        // The rows share one file name, so the previous row's output is removed first; otherwise
        // the "not written" check could see it.
        QFile::remove(file);
        DialogRecorder rec;
        rec.dialogs.enqueue(options(nullptr, {}, pages));
        if (written)
            rec.dialogs.enqueue(saveAs(file));
        // A refused range shows the option dialog again; cancelled here.
        PdfExport pdf = exporter();
        const Outcome outcome = pdf.exportDocument(m_birthday);
        if (written) {
            QCOMPARE(outcome, Outcome::Done);
            QVERIFY(rec.messages.isEmpty());
            QCOMPARE(poppler::info(file).value(QStringLiteral("Pages")), QString::number(written));
        } else {
            QCOMPARE(outcome, Outcome::Cancelled);
            QCOMPARE(rec.messages.size(), 1);
            QCOMPARE(rec.messages.first().type, MsgType::Error);
            QCOMPARE(rec.dialogNames, QStringList({"dlg_pdf_optionen", "dlg_pdf_optionen"}));
            QVERIFY(!QFile::exists(file));
        }
    }

    // The queued handler selects a file in the folder "fehlt" and deletes that folder before it
    // returns OK. So the save dialog accepts a path whose folder is already gone when the export
    // tries to write. The export must then report Failed with one error naming the native path,
    // and must not call the opener.
    void unwritableFileIsReported()
    {
        DialogRecorder rec;
        const QString file = path(QStringLiteral("fehlt/liste.pdf"));
        rec.dialogs.enqueue(options());
        rec.dialogs.enqueue([file](QDialog &d) {
            // The dialog itself would refuse a missing folder; a folder can
            // also vanish after it was chosen.
            static_cast<QFileDialog &>(d).selectFile(file);
            QDir(QFileInfo(file).path()).removeRecursively();
            return int(mrOk);
        });
        // Creates the folder before the export starts, so it exists while the save dialog is
        // shown; the queued handler removes it afterwards.
        QDir().mkpath(QFileInfo(file).path());
        PdfExport pdf = exporter();
        QCOMPARE(pdf.exportDocument(m_address), Outcome::Failed);
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.messages.first().type, MsgType::Error);
        QVERIFY(rec.messages.first().text.contains(QDir::toNativeSeparators(file)));
        QVERIFY(m_opened.isEmpty());
    }

    // "Open after export" where nothing opens the file: the desktop's own
    // opener (the offscreen platform of the tests has no viewer) or a stand-in
    // that fails. The file is written all the same, and the box says so.
    void unopenableFileIsSaid_data()
    {
        QTest::addColumn<bool>("desktop");
        QTest::newRow("no PDF viewer on this machine") << true;
        QTest::newRow("the viewer refuses the file") << false;
    }
    // The exporter is built here rather than through exporter(), so in the desktop row no opener
    // is set and the default desktop opener is used. In the other row the opener records the path
    // and returns false. In both rows the outcome is still Done with one warning that has only an
    // OK button, and the file and fileName remain.
    void unopenableFileIsSaid()
    {
        QFETCH(bool, desktop);
        const QString file =
            path(desktop ? QStringLiteral("ohne viewer.pdf") : QStringLiteral("abgelehnt.pdf"));
        DialogRecorder rec;
        rec.dialogs.enqueue(options());
        rec.dialogs.enqueue(saveAs(file));
        PdfExport pdf(QStringLiteral("Devudoviri Programm"), QStringLiteral("Tarnweld"));
        // Captured by reference; the export finishes inside this test, so the list outlives every
        // call to the opener.
        QStringList tried;
        if (!desktop) {
            pdf.setOpener([&tried](const QString &p) {
                tried << p;
                return false;
            });
        }
        QCOMPARE(pdf.exportDocument(m_address), Outcome::Done);

        QCOMPARE(rec.messages.size(), 1);
        const Message &said = rec.messages.first();
        QCOMPARE(said.type, MsgType::Warning);
        QCOMPARE(said.buttons, int(mbOK));
        QCOMPARE(said.text,
                 QStringLiteral("Die PDF-Datei „%1“ wurde geschrieben, lässt sich aber nicht "
                                "öffnen: auf diesem Rechner ist kein Programm für PDF-Dateien "
                                "eingerichtet.")
                     .arg(QDir::toNativeSeparators(file)));
        if (!desktop)
            QCOMPARE(tried, QStringList{file});
        QVERIFY(poppler::layoutText(file).contains(QLatin1String("M2_2")));
        QCOMPARE(pdf.fileName(), file);
    }

    // F1 in the option and in the save dialog opens the help context given.
    void bothDialogsCarryTheHelpContext()
    {
        DialogRecorder rec;
        QList<int> contexts;
        rec.dialogs.enqueue([&contexts](QDialog &d) {
            contexts << helpContextOf(&d);
            return options()(d);
        });
        rec.dialogs.enqueue([&contexts](QDialog &d) {
            contexts << helpContextOf(&d);
            return int(mrCancel);
        });
        PdfExport pdf = exporter();
        pdf.setHelpContext(119);
        QCOMPARE(pdf.exportDocument(m_address), Outcome::Cancelled);
        QCOMPARE(contexts, (QList<int>{119, 119}));
    }

    // An empty Document is turned away before any dialog or message, with Failed rather than
    // Cancelled.
    void nothingPreparedShowsNothing()
    {
        DialogRecorder rec;
        PdfExport pdf = exporter();
        QCOMPARE(pdf.exportDocument(Document{}), Outcome::Failed);
        QVERIFY(rec.dialogNames.isEmpty());
        QVERIFY(rec.messages.isEmpty());
    }

    // The added dataset's one row has only the art_stimme column. prepare then shows one error
    // whose text quotes "NAME" and returns an empty Document. Exporting and printing that document
    // both give Failed without opening any dialog.
    void prepareShowsATemplateError()
    {
        DialogRecorder rec;
        Datasets data = addressRows({1});
        data.add(Dataset{QStringLiteral("frxDBDatasetMitglied"),
                         {Row{{QStringLiteral("art_stimme"), QStringLiteral("Stimme0")}}}});
        const Document doc = prepare(addressList(), data, kToday);
        QVERIFY(doc.isEmpty());
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.messages.first().type, MsgType::Error);
        QVERIFY(rec.messages.first().text.contains(QLatin1String("\"NAME\"")));
        PdfExport pdf = exporter();
        QCOMPARE(pdf.exportDocument(doc), Outcome::Failed);
        QCOMPARE(print(doc), Outcome::Failed);
        QVERIFY(rec.dialogNames.isEmpty());
    }
};

// QTEST_MAIN creates the application object that the dialogs and message boxes need; the moc
// include is required because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPdfExport)
#include "tst_pdfexport.moc"
