#pragma once

#include <QString>
#include <optional>

class QFileDialog;

// The save step of every export over the main window's one save dialog. The
// dialog keeps the filter entry and the full path of the last confirmed use
// for the next export; a cancelled use changes neither.
namespace lists {

// What a name without an extension gets: the text exports go by the filter
// entry, the XML export always takes ".xml".
enum class Export_art { Text, Xml };

// Filter entries of the dialog, counted from 1: tab, txt, csv, all, xml.
constexpr int filter_xml = 5;

// The extension a text export appends: ".tab" for entry 1, ".txt" for 2,
// ".csv" for every other.
QString text_extension(int filterIndex);

// The path to write: as chosen when its last component holds a "."; else
// with the extension appended. Dots in folder names play no part.
QString extended_path(const QString &chosen, const QString &extension);

int filter_index(const QFileDialog &dialog);
// Takes effect for the next showing, also when that one is cancelled.
void set_filter_index(QFileDialog &dialog, int index);

// Shows the dialog and returns the path to write, or nothing when the user
// cancels. When the extension was appended and a file of the extended name
// exists, asks before replacing it; "Nein" shows the dialog again.
std::optional<QString> export_save_step(QFileDialog &dialog, Export_art art);

} // namespace lists
