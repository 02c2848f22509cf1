/*
 * Turns a report template into a laid-out Document and prints it. prepare runs the layout with a
 * progress window and returns an empty document after an error or a stop. print sets up a QPrinter
 * from the printer-setup choice and the document, asks through the print dialog, builds the list
 * of sheets for the chosen pages and copies, and paints them one by one. The progress window can
 * abort the job between sheets.
 */
#include "kit/report/Run.h"

#include "kit/report/Painter.h"
#include "kit/report/PrinterSetup.h"
#include "kit/report/Progress.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/WaitCursor.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace kit::report {

// When layout returns nothing because the progress window was stopped, or throws ReportError, the
// caller gets an empty document instead.
Document prepare(const Report &report, const Datasets &data, const QDate &today, QWidget *parent)
{
    ProgressWindow progress(report.name, parent);
    progress.setText(QStringLiteral("Bericht wird aufbereitet"));
    try {
        std::optional<Document> document = layout(report, data, today, &progress);
        if (document)
            return std::move(*document);
    } catch (const ReportError &e) {
        kit::ui::Dialogs::showError(e.message());
    }
    // The empty document keeps the name and printer name but has no pages, so print and export
    // return Failed at once.
    Document empty;
    empty.name = report.name;
    empty.printerName = report.printerName;
    return empty;
}

Outcome print(const Document &document, QWidget *parent)
{
    if (document.isEmpty())
        return Outcome::Failed;

    QPrinter printer(QPrinter::HighResolution);
    // The printer chosen in the set-up, unless the template names one that is there.
    PrinterSetup::applyTo(printer);
    // The printer the template names wins over the set-up choice, but only if it is installed
    // here.
    if (!document.printerName.isEmpty() &&
        !QPrinterInfo::printerInfo(document.printerName).isNull()) {
        printer.setPrinterName(document.printerName);
    }
    printer.setDocName(document.name);
    // The first page's paper and duplex flag decide for the whole job.
    const PlacedPage &first = document.pages.first();
    printer.setPageSize(pageSize(first.paper));
    // Paper wider than it is tall prints in landscape, for example 297 × 210 mm.
    printer.setPageOrientation(first.paper.width() > first.paper.height() ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
    if (first.duplex)
        printer.setDuplex(QPrinter::DuplexShortSide);

    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("dlg_drucken"));
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintToFile |
                      QAbstractPrintDialog::PrintShowPageSize);
    // The dialog offers page numbers 1 to the document's page count.
    dialog.setMinMax(1, int(document.pages.size()));
    {
        const kit::ui::NormalCursor asking;
        if (kit::ui::Dialogs::showModal(dialog) != kit::ui::mrOk)
            return Outcome::Cancelled;
    }
    kit::ui::repaintWindows();

    // Positions count from the paper's corner, also where a text reaches into a margin.
    printer.setFullPage(true);
    QList<int> pages;
    const QPageRanges ranges =
        printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
    for (int i = 0; i < document.pages.size(); ++i) {
        if (ranges.isEmpty() || ranges.contains(i + 1))
            pages.append(i);
    }
    // A range that matches no page returns Done without starting a job.
    if (pages.isEmpty())
        return Outcome::Done;

    // Where the printing system makes the copies, Qt asks for them itself.
    const int copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());
    QList<int> sheets;
    // With collation, pages 0 and 1 and two copies give 0, 1, 0, 1; without it they give 0, 0, 1,
    // 1.
    if (printer.collateCopies()) {
        for (int c = 0; c < copies; ++c)
            sheets.append(pages);
    } else {
        for (int page : pages) {
            for (int c = 0; c < copies; ++c)
                sheets.append(page);
        }
    }

    ProgressWindow progress(document.name, parent);
    progress.setText(QStringLiteral("Bericht wird gedruckt"));
    QPainter painter;
    // The error names the output file for PDF output, and the printer otherwise.
    if (!painter.begin(&printer)) {
        throw ReportError(QStringLiteral("Der Drucker \"%1\" kann nicht angesprochen werden")
                              .arg(printer.outputFormat() == QPrinter::PdfFormat
                                       ? printer.outputFileName()
                                       : printer.printerName()));
    }
    for (int n = 0; n < sheets.size(); ++n) {
        // A new page is started only between sheets, so no blank sheet comes first.
        if (n > 0)
            printer.newPage();
        paintPage(painter, document.pages[sheets[n]]);
        // Stopping the progress window aborts the job, so the printer gets no partial output.
        if (!progress.advance(n + 1, int(sheets.size()))) {
            printer.abort();
            painter.end();
            return Outcome::Cancelled;
        }
    }
    painter.end();
    return Outcome::Done;
}

} // namespace kit::report
