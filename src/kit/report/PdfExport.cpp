/*
 * Asks for the PDF options and a file name, renders the laid-out document to PDF bytes and writes
 * them to that file, then optionally opens it. PdfOptionsDialog only holds the widgets and turns
 * the page field into QPageRanges. PdfExport::exportDocument runs the steps in a fixed order:
 * askOptions, askFileName, renderPdf under a progress window, the file write, then the opener. The
 * title, the last file name and the "open after export" choice are kept in the PdfExport instance
 * and offered again at the next export, so one instance carries them from run to run.
 */
#include "kit/report/PdfExport.h"

#include "kit/core/FileWrite.h"
#include "kit/report/Painter.h"
#include "kit/report/Progress.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/Help.h"
#include "kit/ui/ReplaceQuestion.h"
#include "kit/ui/WaitCursor.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

using kit::ui::Dialogs;

namespace kit::report {

// The dialog builds its widgets in three blocks: the page range, the document title and the open
// check box. The OK and Abbrechen buttons follow, and all of them sit in one vertical layout.
PdfOptionsDialog::PdfOptionsDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_pdf_optionen"));
    setWindowTitle(QStringLiteral("PDF-Export"));

    auto *range = new QGroupBox(QStringLiteral("Seitenbereich"), this);
    m_all = new QRadioButton(QStringLiteral("&Alle"), range);
    m_all->setObjectName(QStringLiteral("rbt_alle"));
    // With "Alle" checked, ranges() returns an empty set, which every caller reads as all pages.
    m_all->setChecked(true);
    m_some = new QRadioButton(QStringLiteral("&Seiten:"), range);
    m_some->setObjectName(QStringLiteral("rbt_seiten"));
    m_pages = new QLineEdit(range);
    m_pages->setObjectName(QStringLiteral("edt_seiten"));
    m_pages->setPlaceholderText(QStringLiteral("1-3, 5"));
    // Typing in the page field selects "Seiten:". Without this, the typed ranges would be ignored
    // while "Alle" stayed checked.
    connect(m_pages, &QLineEdit::textEdited, m_some, [this] { m_some->setChecked(true); });
    auto *rangeLayout = new QVBoxLayout(range);
    rangeLayout->addWidget(m_all);
    auto *someRow = new QHBoxLayout;
    someRow->addWidget(m_some);
    someRow->addWidget(m_pages);
    rangeLayout->addLayout(someRow);

    auto *info = new QGroupBox(QStringLiteral("Dokumentinformation"), this);
    m_title = new QLineEdit(info);
    m_title->setObjectName(QStringLiteral("edt_titel"));
    auto *infoLayout = new QFormLayout(info);
    infoLayout->addRow(QStringLiteral("&Titel:"), m_title);

    m_open = new QCheckBox(QStringLiteral("Nach dem Export ö&ffnen"), this);
    m_open->setObjectName(QStringLiteral("chk_oeffnen"));

    auto *buttons = new QDialogButtonBox(this);
    // The buttons carry their own texts but the standard roles, so accepted and rejected still
    // reach accept and reject.
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(range);
    layout->addWidget(info);
    layout->addWidget(m_open);
    layout->addWidget(buttons);
}

void PdfOptionsDialog::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString PdfOptionsDialog::title() const
{
    return m_title->text();
}

void PdfOptionsDialog::setOpenAfterExport(bool open)
{
    m_open->setChecked(open);
}

bool PdfOptionsDialog::openAfterExport() const
{
    return m_open->isChecked();
}

QPageRanges PdfOptionsDialog::ranges() const
{
    if (!m_some->isChecked())
        return {};
    // Spaces are removed before parsing, so the placeholder form "1-3, 5" is read as "1-3,5". A
    // text QPageRanges cannot parse comes back as an empty set.
    return QPageRanges::fromString(m_pages->text().remove(u' '));
}

bool PdfOptionsDialog::rangesValid() const
{
    // "Alle" is always valid. "Seiten:" is valid only when its text parsed to at least one range;
    // an empty result there is not read as all pages.
    return !m_some->isChecked() || !ranges().isEmpty();
}

// The default opener reports the result of QDesktopServices::openUrl, so a machine without a PDF
// viewer gives false.
PdfExport::PdfExport(QString author, QString creator)
    : m_author(std::move(author)), m_creator(std::move(creator)), m_opener([](const QString &path) {
          return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
      })
{
}

bool PdfExport::askOptions(const Document &document, QPageRanges &ranges, QWidget *parent)
{
    PdfOptionsDialog dialog(parent);
    kit::ui::setHelpContext(&dialog, m_helpContext);
    // Until a title has been confirmed once, the report's name is offered.
    dialog.setTitle(m_title.isEmpty() ? document.name : m_title);
    dialog.setOpenAfterExport(m_openAfterExport);
    // The dialog stays open with the user's input until the range is valid or the user cancels.
    for (;;) {
        if (Dialogs::showModal(dialog) != kit::ui::mrOk)
            return false;
        ranges = dialog.ranges();
        // An empty set means all pages. Otherwise at least one of the pages 1 to pages.size() must
        // be in it. For example, "7-9" on a 4-page report matches no page, so the error says the
        // report has 4 pages and the dialog is shown again.
        bool anyPage = ranges.isEmpty();
        for (int i = 1; !anyPage && i <= document.pages.size(); ++i)
            anyPage = ranges.contains(i);
        if (dialog.rangesValid() && anyPage)
            break;
        Dialogs::showError(
            QStringLiteral("Der Seitenbereich ist ungültig. Der Bericht hat %1 Seiten.")
                .arg(document.pages.size()));
    }
    // Title and open choice are stored only after a valid OK, so a cancelled dialog keeps the
    // earlier values.
    m_title = dialog.title();
    m_openAfterExport = dialog.openAfterExport();
    return true;
}

bool PdfExport::askFileName(QString &path, QWidget *parent)
{
    QFileDialog dialog(parent, QStringLiteral("PDF-Datei speichern"));
    kit::ui::setHelpContext(&dialog, m_helpContext);
    dialog.setObjectName(QStringLiteral("dlg_pdf_speichern"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Replacing is asked below, through the program's own message boxes.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("PDF-Datei (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // The first save dialog offers just ".pdf"; later ones offer the last written path.
    dialog.selectFile(m_fileName.isEmpty() ? QStringLiteral(".pdf") : m_fileName);
    for (;;) {
        // Cancel, or a dialog that returns no file, ends the export without writing.
        if (Dialogs::showModal(dialog) != kit::ui::mrOk || dialog.selectedFiles().isEmpty())
            return false;
        path = dialog.selectedFiles().first();
        // When replaceAllowed returns false, the save dialog comes back with the chosen path still
        // selected.
        if (kit::ui::replaceAllowed(path))
            return true;
        dialog.selectFile(path);
    }
}

Outcome PdfExport::exportDocument(const Document &document, QWidget *parent)
{
    // An empty document, such as the one prepare returns after an error or a stop, gives Failed
    // before any dialog.
    if (document.isEmpty())
        return Outcome::Failed;
    QPageRanges ranges;
    QString path;
    {
        // The NormalCursor guard lives only for this block, so it covers the dialogs but not the
        // rendering that follows.
        const kit::ui::NormalCursor asking;
        if (!askOptions(document, ranges, parent) || !askFileName(path, parent))
            return Outcome::Cancelled;
    }
    // The file name is remembered as soon as it is chosen, even if rendering is later stopped or
    // fails.
    m_fileName = path;
    kit::ui::repaintWindows();

    ProgressWindow progress(document.name, parent);
    progress.setText(QStringLiteral("PDF-Datei wird geschrieben"));
    std::optional<QByteArray> pdf;
    try {
        // renderPdf throws ReportError when no page lies in the ranges. The message is shown here
        // and the export gives Failed.
        pdf = renderPdf(document, {m_title, m_author, m_creator}, ranges, &progress);
    } catch (const ReportError &e) {
        Dialogs::showError(e.message());
        return Outcome::Failed;
    }
    // No bytes means the progress window was stopped: nothing is written, and the result is
    // Cancelled, not Failed.
    if (!pdf)
        return Outcome::Cancelled;

    // Whether the file existed is taken before the write, because a failed write can change that.
    // keptFileNote is told this along with the message.
    const bool existed = QFileInfo::exists(path);
    QString reason;
    if (!kit::tryWriteFileWhole(path, *pdf, reason)) {
        Dialogs::showError(
            kit::keptFileNote(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                                  .arg(QDir::toNativeSeparators(path), reason),
                              existed));
        return Outcome::Failed;
    }
    // Where no viewer is set up nothing would open, and nothing would say so.
    if (m_openAfterExport && m_opener && !m_opener(path)) {
        Dialogs::messageDlg(QStringLiteral("Die PDF-Datei „%1“ wurde geschrieben, lässt sich aber "
                                           "nicht öffnen: auf diesem Rechner ist kein Programm "
                                           "für PDF-Dateien eingerichtet.")
                                .arg(QDir::toNativeSeparators(path)),
                            kit::ui::MsgType::Warning, kit::ui::mbOK);
    }
    return Outcome::Done;
}

} // namespace kit::report
