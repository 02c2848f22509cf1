/*
 * Builds on one connection the queries, stored procedures, scripts and tables the program sends,
 * plus the PDF export, each with its component name and its SQL given as a list of lines. The body
 * names the object, presets the connection, declares the parameters of the two stored procedures
 * and gives the side-table editors their row checks. The deletes of honours, choirs, board
 * functions and phones also require :person, so a key from another member's row deletes nothing.
 * The global dm_main points to the module in use, and the destructor clears it only while it
 * points to this one.
 */
#include "data/Main_dm.h"

#include "data/Kategorie_name.h"

// Stays null until code outside this file sets it; the constructor does not set it.
Tdm_main *dm_main = nullptr;

namespace {
using L = QStringList;
} // namespace

// Lookup texts and keys are read by separate runs of one statement, so every
// order ends in the key: rows that tie on the text still pair up with their keys.
Tdm_main::Tdm_main(QObject *owner, const QString &connection_name)
    : QObject(owner), my_mtg(connection_name),
      qry_anrede(my_mtg, "qry_anrede",
                 L{"select ANREDE_PK, ANREDE_NAME from anrede", "order by ANREDE_PK"}),
      qry_stimme(my_mtg, "qry_stimme",
                 L{"select STIMME_PK, ART_STIMME  from stimme", "order by stimme_pk"}),
      qry_strasse(my_mtg, "qry_strasse",
                  L{"select STRASSE_PK, STR_NAME from strasse", "order by str_name, strasse_pk"}),
      qry_ort(my_mtg, "qry_ort",
              L{"select ORT_PK, PLZ, ortname  ", "from ort", "order by ortname, plz, ort_pk"}),
      qry_nummer(my_mtg, "qry_nummer",
                 L{"select NUMMER_PK, ART_NUMMER from nummer", "order by nummer_pk"}),

      stp_person_in(my_mtg, "stp_person_in", "in_person_data"),
      // The columns of v_person, written out with its joins: MariaDB lets a
      // prepared statement over a view grow the session's memory and time
      // with every run, and the card runs this one for every member it loads.
      qry_person(my_mtg, "qry_person",
                 L{"select",
                   " p.PERSON_PK as person_pk,",
                   " p.ADR_ZUSATZ,",
                   " p.BEMERKUNG,",
                   " p.EHRENMITGLIED,",
                   " case when p.EHRENMITGLIED <> 0 then 'Ja' else '' end as format_ehre,",
                   " p.EINTRITSJAHR,",
                   " p.GEBURTSDATUM,",
                   " case when p.GEBURTSDATUM is null or p.GEBURTSDATUM = '1899-12-30' then ''",
                   "      else date_format(p.GEBURTSDATUM, '%d.%m.%Y') end as format_gebdat,",
                   " p.GEWORBEN,",
                   " p.HAUS_NR,",
                   " p.NAME,",
                   " p.ORT_FK,",
                   " o.ORTNAME,",
                   " o.PLZ,",
                   " s.STR_NAME,",
                   " p.STRASSE_FK,",
                   " p.VORNAME,",
                   " a.ANREDE_NAME,",
                   " p.ANREDE_FK",
                   "from person p",
                   " left join strasse s on s.STRASSE_PK = p.STRASSE_FK",
                   " left join ort o on o.ORT_PK = p.ORT_FK",
                   " left join anrede a on a.ANREDE_PK = p.ANREDE_FK",
                   "where p.PERSON_PK = :pnummer"}),
      qry_person_name(
          my_mtg, "qry_person_name",
          L{"select concat(name, ' ', vorname) as text from person", "where person_pk = :nummer"}),
      qry_person_ubdate(my_mtg, "qry_person_ubdate",
                        L{"update person", " set NAME = :name,", "       VORNAME = :vname,",
                          "      STRASSE_FK = :str,", "      ORT_FK = :ort,",
                          "      ADR_ZUSATZ = :adrz,", "      HAUS_NR = :hnr,",
                          "      GEBURTSDATUM = :geb_dat,", "      EHRENMITGLIED = :ehren,",
                          "      EINTRITSJAHR = :in_jahr,", "      GEWORBEN = :werbung,",
                          "      ANREDE_FK = :anrede", "where PERSON_PK = :prn"}),

      qry_ehre(my_mtg, "qry_ehre",
               L{"select EHRUNG_PK, JAHR, WARUM, WAS from ehrung", "where person_fk = :nummer",
                 "order by Jahr"}),
      qry_ehre_in(my_mtg, "qry_ehre_in",
                  L{"insert into ehrung", "(PERSON_FK, JAHR, WARUM, WAS)", "values",
                    "(:prn, :jahr, :warum, :was)"}),
      qry_ehre_update(my_mtg, "qry_ehre_update",
                      L{"update ehrung", "set JAHR = :jahr,", "  WARUM = :warum,", "  WAS = :was",
                        "where EHRUNG_PK = :id"}),
      qry_ehre_delete(
          my_mtg, "qry_ehre_delete",
          L{"delete from ehrung", "where EHRUNG_PK = :id", "  and PERSON_FK = :person"}),
      qry_chor(my_mtg, "qry_chor",
               L{"select CHOR_PK, CHOR_VON, CHOR_BIS, CHOR_NAME", " from chor",
                 "where PERSON_FK = :nummer", "order by CHOR_PK"}),
      qry_chor_in(my_mtg, "qry_chor_in",
                  L{"insert into chor", "(PERSON_FK, CHOR_VON, CHOR_BIS, CHOR_NAME)", "values",
                    "(:per, :von, :bis, :name)"}),
      qry_chor_update(my_mtg, "qry_chor_update",
                      L{"update chor", "set CHOR_VON = :von,", "     CHOR_BIS = :bis,",
                        "     CHOR_NAME = :name", "where CHOR_PK = :id"}),
      qry_chor_delete(my_mtg, "qry_chor_delete",
                      L{"delete from chor", "where CHOR_PK = :id", "  and PERSON_FK = :person"}),
      qry_vorstand(my_mtg, "qry_vorstand",
                   L{"select  VORSTAND_PK, VORSTAND_VON, VORSTAND_BIS, FUNKTION", "from vorstand",
                     "where PERSON_FK = :person", "order by VORSTAND_PK"}),
      qry_vorstand_in(my_mtg, "qry_vorstand_in",
                      L{"insert into vorstand", "(PERSON_FK, VORSTAND_VON, VORSTAND_BIS, FUNKTION)",
                        "values", "(:person, :von, :bis, :funktion)"}),
      qry_vorstand_update(my_mtg, "qry_vorstand_update",
                          L{"update vorstand", "set VORSTAND_VON = :von,", "  VORSTAND_BIS = :bis,",
                            "  FUNKTION = :funktion", "where VORSTAND_PK = :id"}),
      qry_vorstand_delete(
          my_mtg, "qry_vorstand_delete",
          L{"delete from vorstand", "where VORSTAND_PK = :id", "  and PERSON_FK = :person"}),

      qry_telefon(my_mtg, "qry_telefon",
                  L{"select  telefon_pk, NUMMER_FK,  NUMMER from telefon",
                    "where PERSON_FK = :person", "order by telefon_pk"}),
      qry_telefon_in(my_mtg, "qry_telefon_in",
                     L{"insert into telefon", "(NUMMER_FK, PERSON_FK, NUMMER)", "values",
                       "(:nummer_art, :person, :nummer)"}),
      qry_telefon_update(my_mtg, "qry_telefon_update",
                         L{"update telefon", "set NUMMER_FK = :nummer_art,",
                           "     NUMMER = :nummer", "where TELEFON_PK = :id"}),
      qry_telefon_delete(
          my_mtg, "qry_telefon_delete",
          L{"delete from telefon", "where TELEFON_PK = :id", "  and PERSON_FK = :person"}),
      qry_nummer_art(
          my_mtg, "qry_nummer_art",
          L{"select NUMMER_PK from nummer", "where NUMMER_PK = :art", "lock in share mode"}),

      qry_kategorie(my_mtg, "qry_kategorie",
                    L{"select distinct art_stimme, b.stimme_pk", "from ordnung a",
                      " inner join stimme b on b.stimme_pk = a.stimme_fk",
                      "where person_fk = :person", "order by b.stimme_pk"}),
      stp_ordnung_in(my_mtg, "stp_ordnung_in", "ordnung_in"),
      qry_ordnung_key_in(my_mtg, "qry_ordnung_key_in",
                         L{"insert into ordnung (PERSON_FK, STIMME_FK)",
                           "select :person, STIMME_PK from stimme", "where STIMME_PK = :stimme"}),
      qry_del_kat(my_mtg, "qry_del_kat", L{"delete from ordnung", "where person_fk = :person"}),
      qry_bemerkung(
          my_mtg, "qry_bemerkung",
          L{"select rtrim(bemerkung) as bemerkung from person", "where person_pk = :persid"}),
      qry_up_bemerkung(my_mtg, "qry_up_bemerkung",
                       L{"update person", "set bemerkung = :text", "where person_pk = :prn"}),
      qry_person_version(my_mtg, "qry_person_version",
                         L{"select VERSION from person", "where PERSON_PK = :person"}),
      qry_person_version_up(my_mtg, "qry_person_version_up",
                            L{"update person", "set VERSION = VERSION + 1",
                              "where PERSON_PK = :person", "  and VERSION = :version"}),

      // The member list and the tree read person in the order of its name
      // index, so the server neither builds a temporary table nor sorts, and
      // rows equal in name and first name come by person number. Each member's
      // groups come from qry_ordnung_alle, in key order; its reader takes an
      // assignment stored twice (as older versions did) once, as the rows come
      // sorted, where a distinct would cost the server a pass of its own.
      qry_personen_liste(my_mtg, "qry_personen_liste",
                         L{"select a.person_pk, a.name, a.vorname",
                           "from person a force index (ix_person_name)",
                           "order by a.name, a.vorname"}),
      qry_ordnung_alle(
          my_mtg, "qry_ordnung_alle",
          L{"select person_fk, stimme_fk from ordnung", "order by person_fk, stimme_fk"}),
      qry_delete_person(my_mtg, "qry_delete_person",
                        L{"delete from person", "where person_pk = :id"}),
      qry_namen_list_stimme(
          my_mtg, "qry_namen_list_stimme",
          L{"select b.art_stimme, concat(a.person_fk, ' ',c.name, ' ',c.vorname) as namen",
            "from ordnung a", " inner join stimme b on b.stimme_pk = a.stimme_fk",
            " inner join person c on c.person_pk = a.person_fk", "where b.art_stimme = :stimme",
            "order by c.name, c.vorname"}),
      qry_person_suche(my_mtg, "qry_person_suche",
                       L{"select a.person_pk, a.name, a.vorname", "from person a",
                         "where upper(concat(a.name, a.vorname)) like :suche",
                         "order by a.name, a.vorname"}),
      qry_namen_baum(my_mtg, "qry_namen_baum",
                     L{"select c.person_pk,",
                       " concat(c.person_pk, ' ', c.name, ' ', c.vorname) as namen",
                       "from person c force index (ix_person_name)", "order by c.name, c.vorname"}),
      qry_stimme_name(my_mtg, "qry_stimme_name",
                      L{"select ART_STIMME from stimme", "where STIMME_PK = :num"}),
      qry_stimme_gleichnamig(my_mtg, "qry_stimme_gleichnamig",
                             L{"select count(*) as anzahl from stimme", "where ART_STIMME = :name",
                               "  and STIMME_PK <> :stimme"}),

      qry_version(my_mtg, "qry_version", L{"select recht from rolle", "where name = :ver"}),
      qry_db_stand(my_mtg, "qry_db_stand",
                   L{"select (select recht from rolle where name = 'ver_db' limit 1) as ver_db,",
                     " (select count(*) from information_schema.columns",
                     "  where table_schema = database() and table_name = 'person'",
                     "   and column_name = 'VERSION') as spalten"}),
      // Rebuilds the member tables with their indexes; a table that fails
      // reports an error row, which the script raises.
      scr_new_index(my_mtg, "scr_new_index",
                    L{"optimize table person, ordnung, telefon, ehrung, chor, vorstand,",
                      "  stimme, strasse, ort, nummer, anrede"}),

      qry_person_export(
          my_mtg, "qry_person_export",
          L{"select b.art_stimme as stimme_fk, a.name, a.vorname, a.str_name, a.haus_nr, "
            "a.adr_zusatz,",
            "a.plz, a.ortname, c.art_nummer as nummer_fk, a.nummer, a.anrede_name, a.ehrenmitglied",
            "from v_person_export a", "  join stimme b on b.stimme_pk = a.STIMME_FK ",
            "  join nummer c on c.nummer_pk = a.NUMMER_FK", "where a.stimme_fk in (1, 2, 3, 4)",
            "and (a.nummer_fk in (1, 2)", "or a.nummer_fk is null)",
            "order by a.stimme_fk, a.name, a.vorname"}),
      qry_geb_liste(my_mtg, "qry_geb_liste",
                    L{"select distinct NAME, VORNAME, GEBURTSDATUM, ALT, MONAT, TAG",
                      "from v_geburtstagsliste", "where stimme_fk in (1, 2, 3, 4)",
                      "order by monat, tag"}),
      qry_ehrenmitglieder(
          my_mtg, "qry_ehrenmitglieder",
          L{"select a.name, a.vorname", "from person a", " ",
            "join ordnung b on b.person_fk = a.person_pk", "", "where a.ehrenmitglied = true", "",
            "and b.STIMME_FK in (1, 2, 3, 4, 6)", "", "order by a.name, a.vorname"}),
      qry_jahresstatistik(
          my_mtg, "qry_jahresstatistik",
          L{"select a.person_pk, a.name, a.vorname, a.kirchenchor,",
            "2011 - b.eintritsjahr mitglied,", "a.kirchenchor + (2011 - b.eintritsjahr) summe",
            "from v_jahr a, person b, ordnung c", "where b.person_pk = a.person_pk",
            "  and c.person_fk = a.person_pk", "  and c.stimme_fk in (1, 2, 3, 4)",
            "--  and b.ehrenmitglied = true", "union",
            "select b.person_pk, b.name, b.vorname, b.eintritsjahr - b.eintritsjahr kirchenchor,",
            "2011 - b.eintritsjahr mitglied,", "2011 - b.eintritsjahr summe",
            "from person b, ordnung c", "where c.person_fk = b.person_pk",
            "  and c.stimme_fk in (1, 2, 3, 4)",
            "  and b.person_pk not in (select person_pk from v_jahr)",
            "--  and b.ehrenmitglied = true"}),
      qry_etiketten(
          my_mtg, "qry_etiketten",
          L{"select", "a.person_pk as person,", "a.name as name, a.vorname as vname,",
            "concat(a.str_name, ' ', a.haus_nr) as strasse,", "",
            " if(a.adr_zusatz = '', concat(a.plz, ' ', a.ortname), a.adr_zusatz) as zusatz,",
            " if(a.adr_zusatz = '', null, concat(a.plz, ' ', a.ortname)) as ort", "",
            "from v_person a", " inner join ordnung c on c.person_fk = a.person_pk",
            "where c.stimme_fk in (1,2,3,4)"}),
      qry_telefon_name(my_mtg, "qry_telefon_name",
                       L{"select b.art_nummer, a.nummer from telefon a",
                         " left join nummer b on b.nummer_pk = a.nummer_fk",
                         "where a.person_fk = :person", "order by a.telefon_pk"}),
      qry_ListStimme(
          my_mtg, "qry_ListStimme",
          L{"select stimme_pk, art_stimme from stimme", "where stimme_pk in (1, 2, 3, 4)"}),
      qry_MitgliederListe(
          my_mtg, "qry_MitgliederListe",
          L{"select art_stimme, name, vorname, str_name, haus_nr, adr_zusatz, ehrenmitglied, plz, "
            "ortname, nummer, format_ehre",
            "from v_person_export", " join stimme on stimme_pk = stimme_fk",
            "where stimme_fk in (1, 2, 3, 4)", "  and nummer_fk in (1, 2)",
            "  and ehrenmitglied = 0", "order by name, vorname"}),

      qry_get_rolle(my_mtg, "qry_get_rolle", L{"select recht from rolle", "where name = :name"}),
      // The three rights the server enforces, each on this database only.
      qry_rolle(
          my_mtg, "qry_rolle",
          L{"select 'ERWEITERT' rolle union all select 'LESEN' union all select 'SCHREIBEN'"}),
      qry_del_rolle(my_mtg, "qry_del_rolle", L{"delete from rolle", "where name = :user"}),
      qry_up_rolle(my_mtg, "qry_up_rolle",
                   L{"update rolle", "set recht = :rol", "where name = :user"}),
      qry_set_rolle(my_mtg, "qry_set_rolle", L{"insert into rolle", "values", "(:user, :rol)"}),
      scr_set_rolle(my_mtg, "scr_set_rolle"),
      // This database's accounts, each with its host, its right on the
      // server and its descriptive fields; no password.
      qry_user_liste(my_mtg, "qry_user_liste",
                     L{"select k.konto, k.rechner, ifnull(b.uid, 0) uid, ifnull(b.gid, 0) gid,",
                       "  ifnull(b.system_name, '') system_name, ifnull(b.gruppe, '') gruppe,",
                       "  k.standard_rolle, k.aktiv, ifnull(b.vorname, '') vorname,",
                       "  ifnull(b.mittelname, '') mittelname, ifnull(b.nachname, '') nachname",
                       "from v_konto k",
                       "  left join benutzer b on b.konto = k.konto and b.rechner = k.rechner",
                       "order by k.konto, k.rechner"}),
      qry_new_user(my_mtg, "qry_new_user",
                   L{"call konto_anlegen(:konto, :rechner, :passwort, :rolle, :uid, :gid,",
                     "  :sysname, :gruppe, :beschrieb, :first, :middle, :last)"}),
      qry_alter_user(my_mtg, "qry_alter_user",
                     L{"call konto_aendern(:konto, :rechner, :passwort, :rolle, :uid, :gid,",
                       "  :sysname, :gruppe, :beschrieb, :first, :middle, :last)"}),
      qry_del_user(my_mtg, "qry_del_user", L{"call konto_loeschen(:konto, :rechner)"}),
      qry_user(my_mtg, "qry_user",
               L{"select ifnull(b.uid, 0) uid, ifnull(b.gid, 0) gid, k.aktiv,",
                 "  ifnull(b.system_name, '') system_name, ifnull(b.gruppe, '') gruppe,",
                 "  ifnull(b.vorname, '') vorname, ifnull(b.mittelname, '') mittelname,",
                 "  ifnull(b.nachname, '') nachname, ifnull(b.beschrieb, '') beschrieb",
                 "from v_konto k",
                 "  left join benutzer b on b.konto = k.konto and b.rechner = k.rechner",
                 "where k.konto = :name and k.rechner = :rechner"}),
      qry_active(my_mtg, "qry_active", L{"call konto_sperren(:konto, :rechner, :aktiv)"}),
      qry_konto_abgleich(my_mtg, "qry_konto_abgleich", L{"call konto_abgleich()"}),
      qry_recht_weg(my_mtg, "qry_recht_weg",
                    L{"delete from rolle",
                      "where name = :name and cast(recht as binary) <=> cast(:recht as binary)",
                      "limit 1"}),
      qry_recht_wieder(my_mtg, "qry_recht_wieder",
                       L{"insert into rolle (name, recht)", "select :name, :recht from dual",
                         "where not exists (select 1 from rolle where name = :name)"}),
      qry_passwort_hash(my_mtg, "qry_passwort_hash", L{"select password(:passwort) as hash"}),
      qry_set_passwort(my_mtg, "qry_set_passwort"),

      tab_stimme(my_mtg, "tab_stimme", "stimme"), tab_nummer(my_mtg, "tab_nummer", "nummer"),
      tab_ort(my_mtg, "tab_ort", "ort", "plz"),
      tab_strasse(my_mtg, "tab_strasse", "strasse", "str_name"),
      tab_anrede(my_mtg, "tab_anrede", "anrede"),
      tab_recht(my_mtg, "tab_recht", "rolle", QString(), "name not in( 'ver_db', 'ver_prog')"),
      pdf_main(QStringLiteral("Devudoviri Programm"), QStringLiteral("Tarnweld"))
{
    // By here each statement holds its text. qry_person_version_up changes VERSION only while it
    // still equals :version, so a save that another save got ahead of changes no row. In
    // qry_etiketten, a member without an address addition gets postcode and town in zusatz and a
    // null ort. A member with an addition gets the addition in zusatz and the postcode and town in
    // ort. qry_person_suche upper-cases name and first name, joined without a space, before
    // matching them against :suche.
    setObjectName(QStringLiteral("dm_main"));
    my_mtg.setDatabase(designDatabase());
    my_mtg.setUsername(designUser());
    my_mtg.setServer(designServer());

    using D = kit::db::StoredProc::Direction;
    // The parameters of in_person_data are declared one by one, in this order and with these
    // names.
    stp_person_in.addParam("STR", D::In);
    stp_person_in.addParam("w_ORT", D::In);
    stp_person_in.addParam("N_NAME", D::In);
    stp_person_in.addParam("V_NAME", D::In);
    stp_person_in.addParam("GEB_DAT", D::In);
    stp_person_in.addParam("IN_JAHR", D::In);
    stp_person_in.addParam("EHREN", D::In);
    stp_person_in.addParam("ANREDE", D::In);
    stp_person_in.addParam("HAUS", D::In);
    stp_person_in.addParam("GEWOB", D::In);
    stp_person_in.addParam("ADR_ZUSATZ", D::In);
    // person_Nr is the only InOut parameter here, so the person's number can come back from the
    // call.
    stp_person_in.addParam("person_Nr", D::InOut);

    // ordnung_in takes a person and a category, both as input only.
    stp_ordnung_in.addParam("person_id", D::In);
    stp_ordnung_in.addParam("kat", D::In);

    // The voice-group check captures this in order to run qry_stimme_gleichnamig. That query
    // counts the rows of stimme that have the same ART_STIMME and a different STIMME_PK; any count
    // above zero refuses the row.
    tab_stimme.setRowCheck([this](const kit::db::Table &row) {
        // tab_stimme and the query are both members, so the captured this lives as long as the
        // table that holds the check.
        data::checkKategorieName(row, qry_stimme_gleichnamig);
    });
    // checkOrtName already has the row check's signature and is passed as it is; it adds the
    // code-page test to the control-character test.
    tab_ort.setRowCheck(data::checkOrtName);
    // Names go into one line of every list and export.
    tab_strasse.setRowCheck([](const kit::db::Table &row) {
        // Street, number kind and salutation only refuse control characters; the field name given
        // here is the one quoted in the German message.
        data::checkName(row, QStringLiteral("STR_NAME"), QStringLiteral("Strasse"));
    });
    tab_nummer.setRowCheck([](const kit::db::Table &row) {
        data::checkName(row, QStringLiteral("ART_NUMMER"), QStringLiteral("Nummerart"));
    });
    tab_anrede.setRowCheck([](const kit::db::Table &row) {
        data::checkName(row, QStringLiteral("ANREDE_NAME"), QStringLiteral("Anrede"));
    });
}

// A second module built under another connection name can be destroyed without touching dm_main.
Tdm_main::~Tdm_main()
{
    // Only the module that dm_main points to resets it to null, so the global never keeps pointing
    // at a destroyed module.
    if (dm_main == this)
        dm_main = nullptr;
}
