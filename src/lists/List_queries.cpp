#include "data/Db_zugriff.h"

#include "data/Main_dm.h"
#include "data/Operation.h"
#include "data/Rows.h"
#include "lists/Statements.h"

// The list reads behind the text and XML exports. Each writes its statement
// anew from the choice, then reads every row into the caller's lists.

int Tdb_zugriff::get_export_data(const lists::KeyList &stimmen, const lists::KeyList &nummern,
                                 bool mit_ehrenmitglieder, QStringList &stimme, QStringList &name,
                                 QStringList &vorname, QStringList &str_name, QStringList &haus_nr,
                                 QStringList &adr_zusatz, QStringList &plz, QStringList &ortname,
                                 QStringList &nummer_art, QStringList &nummer,
                                 QStringList &anrede_name, QStringList &ehrenmitglied)
{
    kit::db::Query &q = dm_main->qry_person_export;
    try {
        q.setSql(lists::sql_export_data(stimmen, nummern, mit_ehrenmitglieder));
        data::appendFoundRows(q, {{"stimme_fk", &stimme},
                                  {"name", &name},
                                  {"vorname", &vorname},
                                  {"str_name", &str_name},
                                  {"haus_nr", &haus_nr},
                                  {"adr_zusatz", &adr_zusatz},
                                  {"plz", &plz},
                                  {"ortname", &ortname},
                                  {"nummer_fk", &nummer_art},
                                  {"nummer", &nummer},
                                  {"anrede_name", &anrede_name},
                                  {"ehrenmitglied", &ehrenmitglied, false, true}});
        return 0;
    } catch (const kit::Exception &e) {
        data::failRead(
            q, e,
            QStringLiteral(
                " Die Daten für den Export können nicht aus der Datenbank gelesen werden"));
        return -1;
    }
}

int Tdb_zugriff::list_geburtstage(const lists::KeyList &stimmen, bool mit_ehrenmitglieder,
                                  QStringList &namen, QStringList &vornamen,
                                  QStringList &geburtsdaten, QStringList &alter)
{
    kit::db::Query &q = dm_main->qry_geb_liste;
    try {
        q.setSql(lists::sql_geburtstage(stimmen, mit_ehrenmitglieder));
        data::appendFoundRows(q, {{"NAME", &namen},
                                  {"VORNAME", &vornamen},
                                  {"GEBURTSDATUM", &geburtsdaten},
                                  {"ALT", &alter}});
        return 0;
    } catch (const kit::Exception &e) {
        data::failRead(q, e,
                       QStringLiteral(" Geburtstagsliste kann nicht zusammen gestellt werden"));
        return -1;
    }
}

int Tdb_zugriff::list_ehrenmitglieder(const lists::KeyList &stimmen, QStringList &namen,
                                      QStringList &vornamen)
{
    kit::db::Query &q = dm_main->qry_ehrenmitglieder;
    try {
        q.setSql(lists::sql_ehrenmitglieder(stimmen));
        data::appendFoundRows(q, {{"name", &namen}, {"vorname", &vornamen}});
        return 0;
    } catch (const kit::Exception &e) {
        data::failRead(q, e,
                       QStringLiteral(". Die Ehrenmitgliederliste kann nicht erstellt werden."));
        return -1;
    }
}

int Tdb_zugriff::list_jahresstatistik(const lists::KeyList &stimmen, bool mit_ehrenmitglieder,
                                      int jahr, QStringList &namen, QStringList &vornamen,
                                      QStringList &vereine, QStringList &mitglied,
                                      QStringList &summe)
{
    kit::db::Query &q = dm_main->qry_jahresstatistik;
    try {
        q.setSql(lists::sql_jahresstatistik(stimmen, mit_ehrenmitglieder, jahr));
        data::appendFoundRows(q, {{"name", &namen},
                                  {"vorname", &vornamen},
                                  {"kirchenchor", &vereine},
                                  {"mitglied", &mitglied},
                                  {"summe", &summe}});
        return 0;
    } catch (const kit::Exception &e) {
        data::failRead(q, e, QStringLiteral(" Die Jahresstatistik kann nicht erstellt werden"));
        return -1;
    }
}
