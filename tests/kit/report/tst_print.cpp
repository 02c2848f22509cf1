// The print flow, driven through the print dialog onto Qt's PDF printer so
// the printed sheets can be read back.

#include "DialogRecorder.h"
#include "Poppler.h"
#include "ReportFixtures.h"

#include "kit/report/Painter.h"
#include "kit/report/Run.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

using namespace kit::report;
using namespace kit::ui;
using namespace fixtures;

class TestPrint : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // 25 rows fill two sheets, so the second sheet starts at Name24 and a sheet holds 24 labels.
    Document m_labels; // two sheets: Name0.. and Name24..

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_labels = *layout(labels(), {labelRows(25)}, kToday);
    }

    // The empty queue cancels the print dialog, which must be the only dialog shown, and no
    // message box may appear.
    void cancelPrintsNothing()
    {
        DialogRecorder rec; // cancels every dialog
        QCOMPARE(print(m_labels), Outcome::Cancelled);
        QCOMPARE(rec.dialogNames, QStringList{"dlg_drucken"});
        QVERIFY(rec.messages.isEmpty());
    }

    // A from value of 0 leaves the print range untouched, so every sheet is printed. sheets lists,
    // in print order, the first label of each printed sheet: collated copies repeat the whole run,
    // while uncollated copies repeat each sheet in place.
    void sheetsPrinted_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<QStringList>("sheets"); // first label of each printed sheet
        QTest::newRow("all") << 0 << 0 << 1 << true << QStringList{"Name0", "Name24"};
        QTest::newRow("second page only") << 2 << 2 << 1 << true << QStringList{"Name24"};
        QTest::newRow("two copies collated")
            << 0 << 0 << 2 << true << QStringList{"Name0", "Name24", "Name0", "Name24"};
        QTest::newRow("two copies not collated")
            << 0 << 0 << 2 << false << QStringList{"Name0", "Name0", "Name24", "Name24"};
    }
    void sheetsPrinted()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(QStringList, sheets);
        const QString file = m_dir.filePath(QStringLiteral("druck.pdf"));
        QFile::remove(file);
        DialogRecorder rec;
        QString docName;
        int minPage = 0, maxPage = 0;
        // Before it redirects output to a PDF file, the handler records the document name and page
        // bounds the dialog was opened with; maxPage 2 is the sheet count of m_labels.
        rec.dialogs.enqueue([&](QDialog &d) {
            auto &dialog = static_cast<QPrintDialog &>(d);
            QPrinter *printer = dialog.printer();
            docName = printer->docName();
            minPage = dialog.minPage();
            maxPage = dialog.maxPage();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(file);
            if (from > 0) {
                printer->setPrintRange(QPrinter::PageRange);
                printer->setFromTo(from, to);
            }
            printer->setCopyCount(copies);
            printer->setCollateCopies(collate);
            return int(mrOk);
        });
        QCOMPARE(print(m_labels), Outcome::Done);
        QCOMPARE(docName, QStringLiteral("Etikette"));
        QCOMPARE(minPage, 1);
        QCOMPARE(maxPage, 2);

        QCOMPARE(poppler::info(file).value(QStringLiteral("Title")), QStringLiteral("Etikette"));
        QStringList printed;
        // words come in page order. A "Name" word is appended only while printed has no entry for
        // that zero-based page yet: on page 0 the size is 0 and the word is added, then the size
        // is 1 and later words are skipped. So printed ends with the first label of each sheet.
        for (const poppler::Word &w : poppler::words(file)) {
            if (w.text.startsWith(QLatin1String("Name")) && printed.size() <= w.page)
                printed.append(w.text);
        }
        QCOMPARE(printed, sheets);
    }

    // The expected place of Name9 is given in millimetres and checked to within 0.2 mm on both
    // axes. The loop stops at the first Name9, and reaching the end without one fails the test.
    void printedAtPaperPlaces()
    {
        // Positions count from the paper's corner, not from the printer's margins.
        const QString file = m_dir.filePath(QStringLiteral("platz.pdf"));
        DialogRecorder rec;
        rec.dialogs.enqueue([&](QDialog &d) {
            QPrinter *printer = static_cast<QPrintDialog &>(d).printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(file);
            return int(mrOk);
        });
        QCOMPARE(print(m_labels), Outcome::Done);
        for (const poppler::Word &w : poppler::words(file)) {
            if (w.text == QLatin1String("Name9")) {
                QVERIFY(qAbs(w.xMm - (12 + 63.3 + 5 + kTextGapX)) < 0.2);
                QVERIFY(qAbs(w.yMm - (3 + 36 + 6 + kTextGapY)) < 0.2);
                return;
            }
        }
        QFAIL("Name9 not printed");
    }

    // The output file lies in a folder that does not exist, so the printer cannot start; print
    // must throw ReportError rather than return an Outcome.
    void printerThatCannotStart()
    {
        DialogRecorder rec;
        rec.dialogs.enqueue([&](QDialog &d) {
            QPrinter *printer = static_cast<QPrintDialog &>(d).printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(m_dir.filePath(QStringLiteral("fehlt/druck.pdf")));
            return int(mrOk);
        });
        QVERIFY_THROWS_EXCEPTION(ReportError, print(m_labels));
    }
};

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
