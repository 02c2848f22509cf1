#include "lists/Export_data.h"

#include "data/Db_zugriff.h"

namespace lists {

int Export_data::read(Tdb_zugriff &db, const KeyList &stimmen, const KeyList &nummern,
                      bool mit_ehrenmitglieder)
{
    return db.get_export_data(stimmen, nummern, mit_ehrenmitglieder, stimme, name, vorname,
                              str_name, haus_nr, adr_zusatz, plz, ortname, nummer_art, nummer,
                              anrede_name, ehrenmitglied);
}

} // namespace lists
