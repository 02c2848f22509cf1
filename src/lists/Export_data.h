#pragma once

#include "lists/KeyList.h"

#include <QStringList>

class Tdb_zugriff;

namespace lists {

// The twelve column lists of get_export_data, row i at position i of each:
// the rows behind the address text export and the XML export.
struct Export_data
{
    QStringList stimme; // name of the voice group
    QStringList name, vorname, str_name, haus_nr, adr_zusatz, plz, ortname;
    QStringList nummer_art; // name of the number kind
    QStringList nummer, anrede_name;
    QStringList ehrenmitglied; // "ja" or "nein"

    // 0, or -1 after the operation's own error box.
    int read(Tdb_zugriff &db, const KeyList &stimmen, const KeyList &nummern,
             bool mit_ehrenmitglieder);
    qsizetype count() const { return stimme.size(); }
};

} // namespace lists
