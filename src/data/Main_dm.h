#pragma once

#include "kit/db/Connection.h"
#include "kit/db/Query.h"
#include "kit/db/Script.h"
#include "kit/db/StoredProc.h"
#include "kit/db/Table.h"
#include "kit/report/PdfExport.h"

#include <QObject>

// The data module: the one connection to the member database and one component
// for every statement the program sends. Nothing else builds a connection or a
// statement of its own. Creating it connects nothing.
class Tdm_main : public QObject
{
    Q_OBJECT

public:
    // A second module (tests: a second user) needs a connection name of its own.
    explicit Tdm_main(QObject *owner = nullptr,
                      const QString &connection_name = QStringLiteral("my_mtg"));
    ~Tdm_main() override;

    kit::db::Connection my_mtg;

    // Lookup lists
    kit::db::Query qry_anrede;
    kit::db::Query qry_stimme;
    kit::db::Query qry_strasse;
    kit::db::Query qry_ort;
    kit::db::Query qry_nummer;

    // Person record
    kit::db::StoredProc stp_person_in;
    kit::db::Query qry_person;
    kit::db::Query qry_person_name;
    kit::db::Query qry_person_ubdate;

    // Honours, choirs, board functions
    kit::db::Query qry_ehre;
    kit::db::Query qry_ehre_in;
    kit::db::Query qry_ehre_update;
    kit::db::Query qry_ehre_delete;
    kit::db::Query qry_chor;
    kit::db::Query qry_chor_in;
    kit::db::Query qry_chor_update;
    kit::db::Query qry_chor_delete;
    kit::db::Query qry_vorstand;
    kit::db::Query qry_vorstand_in;
    kit::db::Query qry_vorstand_update;
    kit::db::Query qry_vorstand_delete;

    // Phone numbers
    kit::db::Query qry_telefon;
    kit::db::Query qry_telefon_in;
    kit::db::Query qry_telefon_update;
    kit::db::Query qry_telefon_delete;
    // A number's kind, read with a shared lock inside the card's save: a kind
    // deleted meanwhile stops the save, and none goes until the save ends.
    kit::db::Query qry_nummer_art;

    // Categories and remarks
    kit::db::Query qry_kategorie;
    kit::db::StoredProc stp_ordnung_in;
    // The card ties a member to a voice group by its key; a group deleted
    // meanwhile inserts nothing.
    kit::db::Query qry_ordnung_key_in;
    kit::db::Query qry_del_kat;
    kit::db::Query qry_bemerkung;
    kit::db::Query qry_up_bemerkung;
    // The row version of a person, raised once by every save of the card.
    kit::db::Query qry_person_version;
    kit::db::Query qry_person_version_up;

    // Member list, search, deletion
    kit::db::Query qry_personen_liste;
    kit::db::Query qry_ordnung_alle;
    kit::db::Query qry_delete_person;
    kit::db::Query qry_namen_list_stimme;
    kit::db::Query qry_person_suche;
    // The member tree read at once: every member in name order with the text
    // of a tree item.
    kit::db::Query qry_namen_baum;
    // The name of a voice group by its key.
    kit::db::Query qry_stimme_name;
    // Other voice groups of the same name, as the server compares names.
    kit::db::Query qry_stimme_gleichnamig;

    // Versions and index
    kit::db::Query qry_version;
    // The database version and the columns an older schema lacks, read once
    // after the login.
    kit::db::Query qry_db_stand;
    kit::db::Script scr_new_index;

    // Lists, reports and exports
    kit::db::Query qry_person_export;
    kit::db::Query qry_geb_liste;
    kit::db::Query qry_ehrenmitglieder;
    kit::db::Query qry_jahresstatistik;
    kit::db::Query qry_etiketten;
    kit::db::Query qry_telefon_name;
    kit::db::Query qry_ListStimme;
    kit::db::Query qry_MitgliederListe;

    // Users, roles and rights
    kit::db::Query qry_get_rolle;
    kit::db::Query qry_rolle;
    kit::db::Query qry_del_rolle;
    kit::db::Query qry_up_rolle;
    kit::db::Query qry_set_rolle;
    kit::db::Script scr_set_rolle;
    kit::db::Query qry_user_liste;
    // The account procedures of the member database: create, change, drop,
    // lock or unlock one of its accounts, and bring its accounts' rights on
    // the server in step with table rolle.
    kit::db::Query qry_new_user;
    kit::db::Query qry_alter_user;
    kit::db::Query qry_del_user;
    kit::db::Query qry_user;
    kit::db::Query qry_active;
    kit::db::Query qry_konto_abgleich;
    // Putting back a row of rolle that the rights editor wrote: taken out
    // only while it holds, byte for byte, what the editor wrote; the row as it
    // was read goes in again only while no row has its name.
    kit::db::Query qry_recht_weg;
    kit::db::Query qry_recht_wieder;
    // The password change of the logged-in account: the server hashes the new
    // password, given as a parameter; the second takes the checked hash as
    // its text, set before each run.
    kit::db::Query qry_passwort_hash;
    kit::db::Query qry_set_passwort;

    // Side tables and rights, edited in grids
    kit::db::Table tab_stimme;
    kit::db::Table tab_nummer;
    kit::db::Table tab_ort;
    kit::db::Table tab_strasse;
    kit::db::Table tab_anrede;
    kit::db::Table tab_recht;

    // The one PDF export of every report; keeps what the user confirmed in
    // its dialogs (title, file name) while the program runs.
    kit::report::PdfExport pdf_main;

    // Design-time values of the connection; never used to connect.
    static QString designDatabase() { return QStringLiteral("trevka_test"); }
    static QString designUser() { return QStringLiteral("root"); }
    static QString designServer() { return QStringLiteral("localhost"); }
};

extern Tdm_main *dm_main;
