#pragma once

#include "kit/report/Run.h"

#include <QDialog>
#include <QPageRanges>

#include <functional>
#include <type_traits>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace kit::report {

// The options asked before every PDF export: page range, document title and
// whether to open the file afterwards. Object names: rbt_alle, rbt_seiten,
// edt_seiten ("1-3, 5"), edt_titel, chk_oeffnen.
class PdfOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PdfOptionsDialog(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    void setOpenAfterExport(bool open);
    bool openAfterExport() const;
    // Empty for all pages; check rangesValid() first.
    QPageRanges ranges() const;
    bool rangesValid() const;

private:
    QRadioButton *m_all;
    QRadioButton *m_some;
    QLineEdit *m_pages;
    QLineEdit *m_title;
    QCheckBox *m_open;
};

// Writes prepared reports as PDF files; one instance serves every export of
// the program and keeps, while the program runs, what the user confirmed: the
// document title (offered instead of the report name once confirmed), the
// file name (the first save dialog offers ".pdf") and "open after export".
// Every PDF carries the title and the author and creator the program names,
// with its fonts embedded. An existing file is replaced only after
// the user agreed.
class PdfExport
{
public:
    // Opens a written file and says whether that worked; the default hands it
    // to the desktop's PDF viewer.
    using Opener = std::function<bool(const QString &path)>;

    PdfExport(QString author, QString creator);

    // Option dialog, save dialog, replace question, then the file is written
    // (with the progress window) and opened. Cancel in any of them writes
    // nothing and is no failure. A file that cannot be written is reported in
    // an error box and gives Failed. A written file that cannot be opened
    // (no PDF viewer) is said in a warning box; the export is still Done.
    Outcome exportDocument(const Document &document, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QString fileName() const { return m_fileName; }
    QString author() const { return m_author; }
    QString creator() const { return m_creator; }
    bool openAfterExport() const { return m_openAfterExport; }
    void setOpenAfterExport(bool open) { m_openAfterExport = open; }
    // Tests record or suppress the viewer here. A stand-in that returns
    // nothing counts as having opened the file.
    template <typename F> void setOpener(F opener)
    {
        if constexpr (std::is_void_v<std::invoke_result_t<F &, const QString &>>) {
            m_opener = [opener = std::move(opener)](const QString &path) mutable {
                opener(path);
                return true;
            };
        } else {
            m_opener = std::move(opener);
        }
    }
    // The help context of the option and save dialogs (F1 there).
    void setHelpContext(int context) { m_helpContext = context; }

private:
    bool askOptions(const Document &document, QPageRanges &ranges, QWidget *parent);
    bool askFileName(QString &path, QWidget *parent);

    QString m_title;
    QString m_fileName;
    QString m_author;
    QString m_creator;
    int m_helpContext = 0;
    bool m_openAfterExport = true;
    Opener m_opener;
};

} // namespace kit::report
