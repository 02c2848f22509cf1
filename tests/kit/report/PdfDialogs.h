#pragma once

// Answers for a DialogRecorder's queue to the PDF export's two dialogs: its
// options, then the file to save to.

#include "DialogRecorder.h"
#include "kit/ui/Dialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>

namespace pdfdialogs {

struct OptionsSeen
{
    QString title;
    bool open = false;
    bool all = false;
};

// Answers the option dialog: notes what it offered, then sets what is given.
inline std::function<int(QDialog &)> options(OptionsSeen *seen = nullptr, const QString &title = {},
                                             const QString &pages = {}, int open = -1)
{
    return [=](QDialog &d) {
        auto *title_ = d.findChild<QLineEdit *>(QStringLiteral("edt_titel"));
        auto *open_ = d.findChild<QCheckBox *>(QStringLiteral("chk_oeffnen"));
        auto *all = d.findChild<QRadioButton *>(QStringLiteral("rbt_alle"));
        if (!title_ || !open_ || !all)
            return int(kit::ui::mrCancel);
        if (seen)
            *seen = {title_->text(), open_->isChecked(), all->isChecked()};
        if (!title.isNull())
            title_->setText(title);
        if (!pages.isNull()) {
            d.findChild<QRadioButton *>(QStringLiteral("rbt_seiten"))->setChecked(true);
            d.findChild<QLineEdit *>(QStringLiteral("edt_seiten"))->setText(pages);
        }
        if (open >= 0)
            open_->setChecked(open == 1);
        return int(kit::ui::mrOk);
    };
}

// Answers the save dialog with a path; notes the name it offered.
inline std::function<int(QDialog &)> saveAs(const QString &path, QString *offered = nullptr)
{
    return [=](QDialog &d) {
        auto *dialog = qobject_cast<QFileDialog *>(&d);
        if (!dialog)
            return int(kit::ui::mrCancel);
        if (offered) {
            const QString name = d.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
            *offered = QDir(dialog->directory().absolutePath()).filePath(name);
        }
        if (path.isEmpty())
            return int(kit::ui::mrCancel);
        dialog->selectFile(path);
        return int(kit::ui::mrOk);
    };
}

// The options as offered, then the file at path.
inline void pdfTo(DialogRecorder &rec, const QString &path)
{
    rec.dialogs.enqueue(options());
    rec.dialogs.enqueue(saveAs(path));
}

} // namespace pdfdialogs
