/*
 * Runs the save step shared by the exports. The dialog's dynamic properties hold the filter entry
 * and the chosen path between uses, so the next showing starts from them. The save step loops over
 * showing the dialog, recording the choice, adding an extension and asking before replacing. A
 * refusal to replace shows the dialog again, and a cancel returns nothing.
 */
#include "lists/Export_save.h"

#include "kit/ui/Dialogs.h"
#include "kit/ui/ReplaceQuestion.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace lists {

namespace {

// The state the dialog carries from one confirmed use to the next.
constexpr const char *kFilterIndex = "filterIndex";
// Both names are dynamic properties set on the QFileDialog object itself, not settings stored
// elsewhere.
constexpr const char *kFileName = "fileName";

} // namespace

QString text_extension(int filterIndex)
{
    switch (filterIndex) {
    case 1:
        return QStringLiteral(".tab");
    case 2:
        return QStringLiteral(".txt");
    default:
        return QStringLiteral(".csv");
    }
}

QString extended_path(const QString &chosen, const QString &extension)
{
    const qsizetype slash = chosen.lastIndexOf(QLatin1Char('/'));
    // Without a slash, lastIndexOf gives -1 and the search starts at 0. For example, "/x/a.b/list"
    // finds no dot after index 6 and becomes "/x/a.b/list.csv".
    if (chosen.indexOf(QLatin1Char('.'), slash + 1) >= 0)
        return chosen;
    return chosen + extension;
}

int filter_index(const QFileDialog &dialog)
{
    const QVariant kept = dialog.property(kFilterIndex);
    // Before any confirmed use there is no property, and entry 1 (tab) is taken.
    return kept.isValid() ? kept.toInt() : 1;
}

void set_filter_index(QFileDialog &dialog, int index)
{
    dialog.setProperty(kFilterIndex, index);
}

std::optional<QString> export_save_step(QFileDialog &dialog, Export_art art)
{
    // Replacing is asked below, in the words of every other export.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    for (;;) {
        const QStringList filters = dialog.nameFilters();
        // An index past the filters gives an empty string from value().
        dialog.selectNameFilter(filters.value(filter_index(dialog) - 1));
        const QString kept = dialog.property(kFileName).toString();
        dialog.selectFile(kept);
        if (kit::ui::Dialogs::showModal(dialog) != kit::ui::mrOk)
            return std::nullopt;
        const QString chosen = dialog.selectedFiles().value(0);
        if (chosen.isEmpty() || QFileInfo(chosen).isDir())
            return std::nullopt;
        // A filter that is not in the list gives indexOf -1, that is 0 here, which is stored as
        // entry 1.
        const int index = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
        set_filter_index(dialog, index > 0 ? index : 1);
        // The path is kept as chosen, without the added extension, so the next showing offers the
        // same name.
        dialog.setProperty(kFileName, chosen);

        const QString extension =
            art == Export_art::Xml ? QStringLiteral(".xml") : text_extension(filter_index(dialog));
        const QString path = extended_path(chosen, extension);
        if (kit::ui::replaceAllowed(path))
            return path;
    }
}

} // namespace lists
