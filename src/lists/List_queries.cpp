/*
 * Each method gives a shared query of the data module the statement built from the current choice.
 * appendFoundRows then fills the caller's lists, pairing each column name with a target list. The
 * names must match the statement's own column names as it spells them, in upper case for the
 * birthday list and in lower case for the others. The lists are appended to, not cleared. Any kit
 * exception goes to failRead with the query and a message, and the method returns -1.
 */
#include "data/Db_zugriff.h"

#include "data/Main_dm.h"
#include "data/Operation.h"
#include "data/Rows.h"
#include "lists/Statements.h"

// The list reads behind the birthday, honorary-member and year-statistics
// exports (the address read is in Export_data.cpp). Each writes its statement
// anew from the choice, then reads every row into the caller's lists.

int Tdb_zugriff::list_geburtstage(const lists::KeyList &stimmen, bool mit_ehrenmitglieder,
                                  QStringList &namen, QStringList &vornamen,
                                  QStringList &geburtsdaten, QStringList &alter)
{
    kit::db::Query &q = dm_main->qry_geb_liste;
    try {
        q.setSql(lists::sql_geburtstage(stimmen, mit_ehrenmitglieder));
        // MONAT and TAG are selected only to give the order by month and day; they are not kept.
        data::appendFoundRows(q, {{"NAME", &namen},
                                  {"VORNAME", &vornamen},
                                  {"GEBURTSDATUM", &geburtsdaten},
                                  {"ALT", &alter}});
        // This returns 0 even when no row matches.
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
        // With a chosen year of 100, an entry year of 80 and one choir row from 60 to 70, the row
        // holds kirchenchor 10, mitglied 20 and summe 30. A member with no choir row comes from
        // the union's second half with kirchenchor 0.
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
