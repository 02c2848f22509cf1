#pragma once

#include "lists/KeyList.h"

#include <QStringList>

// The list statements, written anew before every run from the choice of the
// selection dialog: key lists of voice groups (stimmen) and number kinds
// (nummern), the honorary flag (true: honorary members are included) and,
// for the year statistics, the year. Each returns the statement's lines for
// kit::db::Query::setSql; the server gets them joined by line breaks.
//
// The only pasted parts are KeyList texts and a year written from an int;
// there are no parameters and no free text.
namespace lists {

// The assignments of members to voice groups, each pair once, for a from or
// join clause.
extern const QString ordnung_einmal;

// The condition line that leaves out honorary members, on the given column of
// the honorary flag: a null flag counts as "not honorary".
QString ohne_ehrenmitglieder(const QString &spalte);

// The address export's statement is in lists/Export_data.h.

// list_geburtstage and print_geburtstage (qry_geb_liste): NAME, VORNAME,
// GEBURTSDATUM, ALT, MONAT, TAG, each member once, ordered by month and day.
QStringList sql_geburtstage(const KeyList &stimmen, bool mit_ehrenmitglieder);

// list_ehrenmitglieder (qry_ehrenmitglieder): name, vorname of the honorary
// members, once per chosen voice group they belong to.
QStringList sql_ehrenmitglieder(const KeyList &stimmen);

// print_adressliste: the voice groups (qry_ListStimme) and, linked to them by
// stimme_pk, the member lines (qry_MitgliederListe), under the rule of
// sql_export_data: a member without a number of a chosen kind comes once per
// voice group with an empty number.
QStringList sql_adressliste_stimmen(const KeyList &stimmen);
QStringList sql_adressliste_mitglieder(const KeyList &stimmen, const KeyList &nummern,
                                       bool mit_ehrenmitglieder);

// print_etiketten (qry_etiketten): person, name, vname, strasse, zusatz, ort;
// one label per member and chosen voice group.
QStringList sql_etiketten(const KeyList &stimmen, bool mit_ehrenmitglieder);

// list_jahresstatistik and print_jahresstatistik (qry_jahresstatistik):
// person_pk, name, vorname, kirchenchor, mitglied, summe up to the given year:
// years in other choirs count only as far as they lie up to the year.
// Members without an entry year (null or 0) and members who joined after the
// year are left out.
QStringList sql_jahresstatistik(const KeyList &stimmen, bool mit_ehrenmitglieder, int jahr);

} // namespace lists
