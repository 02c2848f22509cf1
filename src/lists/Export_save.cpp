#include "lists/Export_save.h"

#include "kit/ui/Dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace lists {

namespace {

// The state the dialog carries from one confirmed use to the next.
constexpr const char *kFilterIndex = "filterIndex";
constexpr const char *kFileName = "fileName";

bool replaceAllowed(const QString &path)
{
    return kit::ui::Dialogs::messageDlg(
               QStringLiteral("Die Datei \"%1\" ist bereits vorhanden. Soll sie ersetzt werden?")
                   .arg(QDir::toNativeSeparators(path)),
               kit::ui::MsgType::Confirmation, kit::ui::mbYes | kit::ui::mbNo) == kit::ui::mrYes;
}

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
    if (chosen.indexOf(QLatin1Char('.'), slash + 1) >= 0)
        return chosen;
    return chosen + extension;
}

int filter_index(const QFileDialog &dialog)
{
    const QVariant kept = dialog.property(kFilterIndex);
    return kept.isValid() ? kept.toInt() : 1;
}

void set_filter_index(QFileDialog &dialog, int index)
{
    dialog.setProperty(kFilterIndex, index);
}

std::optional<QString> export_save_step(QFileDialog &dialog, Export_art art)
{
    for (;;) {
        const QStringList filters = dialog.nameFilters();
        dialog.selectNameFilter(filters.value(filter_index(dialog) - 1));
        const QString kept = dialog.property(kFileName).toString();
        dialog.selectFile(kept);
        if (kit::ui::Dialogs::showModal(dialog) != kit::ui::mrOk)
            return std::nullopt;
        const QString chosen = dialog.selectedFiles().value(0);
        if (chosen.isEmpty() || QFileInfo(chosen).isDir())
            return std::nullopt;
        const int index = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
        set_filter_index(dialog, index > 0 ? index : 1);
        dialog.setProperty(kFileName, chosen);

        const QString extension =
            art == Export_art::Xml ? QStringLiteral(".xml") : text_extension(filter_index(dialog));
        const QString path = extended_path(chosen, extension);
        // The dialog asked about the name as typed only.
        if (path == chosen || !QFileInfo::exists(path) || replaceAllowed(path))
            return path;
    }
}

} // namespace lists
