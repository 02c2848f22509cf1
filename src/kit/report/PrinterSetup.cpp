/*
 * Keeps one printer choice for the whole program run and puts it on the QPrinter of each later
 * print. choose fills the choice from a print dialog, applyTo copies it onto any printer,
 * printerName reads it, and reset empties it. All four work on the same function-local static,
 * which stays empty until the first OK.
 */
#include "kit/report/PrinterSetup.h"

#include "kit/ui/Dialogs.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include <optional>

namespace kit::report {

namespace {

// A snapshot of the print-dialog settings that outlives the QPrinter they were read from.
struct Choice
{
    QString printerName;
    bool toFile = false;
    QString fileName;
    int copies = 1;
    bool collate = true;
    QPrinter::PageOrder pageOrder = QPrinter::FirstPageFirst;
    QPrinter::ColorMode colorMode = QPrinter::Color;
    QPrinter::DuplexMode duplex = QPrinter::DuplexAuto;
};

// The static is created on first use. It stays empty until choose is confirmed and becomes empty
// again after reset.
std::optional<Choice> &choice()
{
    static std::optional<Choice> chosen;
    return chosen;
}

Choice takeFrom(const QPrinter &printer)
{
    Choice c;
    // "Print to file" shows up as PDF output format. The printer name is then cleared, and the
    // file name is kept instead.
    c.toFile = printer.outputFormat() == QPrinter::PdfFormat;
    c.printerName = c.toFile ? QString() : printer.printerName();
    c.fileName = printer.outputFileName();
    c.copies = printer.copyCount();
    c.collate = printer.collateCopies();
    c.pageOrder = printer.pageOrder();
    c.colorMode = printer.colorMode();
    c.duplex = printer.duplex();
    return c;
}

} // namespace

bool PrinterSetup::choose(QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    // The dialog opens over the previous choice, so confirming it unchanged keeps that choice.
    applyTo(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog"));
    dialog.setWindowTitle(QStringLiteral("Drucker einrichten"));
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize |
                      QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintToFile);
    // The dialog only chooses; printing is left to the print commands.
    for (QDialogButtonBox *box : dialog.findChildren<QDialogButtonBox *>()) {
        if (QPushButton *ok = box->button(QDialogButtonBox::Ok)) {
            ok->setText(QStringLiteral("OK"));
            ok->setObjectName(QStringLiteral("btn_ok"));
        }
    }
    if (kit::ui::Dialogs::showModal(dialog) != kit::ui::mrOk)
        return false;
    // The stored choice is replaced only after OK; Abbrechen leaves it as it was.
    choice() = takeFrom(printer);
    return true;
}

void PrinterSetup::applyTo(QPrinter &printer)
{
    if (!choice())
        return;
    const Choice &c = *choice();
    if (c.toFile) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(c.fileName);
    } else {
        // If the printer is no longer installed, this returns before the copies and other settings
        // are applied, so the printer keeps all of its defaults.
        if (c.printerName.isEmpty() || QPrinterInfo::printerInfo(c.printerName).isNull())
            return;
        printer.setPrinterName(c.printerName);
    }
    printer.setCopyCount(c.copies);
    printer.setCollateCopies(c.collate);
    printer.setPageOrder(c.pageOrder);
    printer.setColorMode(c.colorMode);
    printer.setDuplex(c.duplex);
}

QString PrinterSetup::printerName()
{
    return choice() ? choice()->printerName : QString();
}

void PrinterSetup::reset()
{
    choice().reset();
}

} // namespace kit::report
