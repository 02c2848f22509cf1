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

// The statement of get_export_data (qry_person_export), pasted only from the
// key lists: one row per member, voice group and number of a chosen kind,
// ordered by voice-group key, name, first name, then person number and the
// order the numbers were entered. A member without a number of a chosen kind
// comes once per voice group, with an empty number kind and number. Besides
// the twelve columns it gives the keys stimme_pk and person_pk.
QStringList sql_export_data(const KeyList &stimmen, const KeyList &nummern,
                            bool mit_ehrenmitglieder);

// What follows the select list of sql_export_data: the rows of the export's
// rule, with the aliases g (assignment), b (voice group), p (person), t and n
// (number and its kind), s, o, a (street, town, salutation). The printed
// address list selects its own columns from the same rows.
QStringList sql_export_rows(const KeyList &stimmen, const KeyList &nummern,
                            bool mit_ehrenmitglieder);

} // namespace lists
