/*
 * Builds the address export's statement from the chosen voice groups and number kinds, then
 * streams its rows into the column lists of an Export_data. Export_data::read hands its own lists
 * to Tdb_zugriff::get_export_data. That function gives the data module's query qry_person_export
 * the text of sql_export_data, which is a select list followed by sql_export_rows. It then appends
 * one entry per row to each list, so position i of every list belongs to row i. A read failure
 * shows the operation's box and yields -1.
 */
#include "lists/Export_data.h"

#include "data/Db_zugriff.h"
#include "data/Main_dm.h"
#include "data/Operation.h"
#include "kit/db/RowStream.h"
#include "lists/Statements.h"

namespace lists {

QStringList sql_export_rows(const KeyList &stimmen, const KeyList &nummern,
                            bool mit_ehrenmitglieder)
{
    // One pass over the assignments: the numbers of the chosen kinds are
    // joined to each member, and a member without one keeps a single row with
    // empty number fields. A number counts only with its kind, as the inner
    // join inside the brackets says.
    QStringList l{
        QStringLiteral(" from ") + ordnung_einmal + QStringLiteral(" g"),
        QStringLiteral("  join stimme b on b.STIMME_PK = g.STIMME_FK"),
        QStringLiteral("  join person p on p.PERSON_PK = g.PERSON_FK"),
        QStringLiteral("  left join (telefon t join nummer n on n.NUMMER_PK = t.NUMMER_FK)"),
        QStringLiteral("   on t.PERSON_FK = p.PERSON_PK and t.NUMMER_FK in ") + nummern.text(),
        QStringLiteral("  left join strasse s on s.STRASSE_PK = p.STRASSE_FK"),
        QStringLiteral("  left join ort o on o.ORT_PK = p.ORT_FK"),
        QStringLiteral("  left join anrede a on a.ANREDE_PK = p.ANREDE_FK"),
        QStringLiteral(" where g.STIMME_FK in ") + stimmen.text(),
    };
    // Added after the "where" line and before "order by", so the honorary filter joins the where
    // clause with its leading "and".
    if (!mit_ehrenmitglieder)
        l << QStringLiteral(" ") + ohne_ehrenmitglieder(QStringLiteral("p.EHRENMITGLIED"));
    // The last key, t.TELEFON_PK, keeps a member's several numbers in the order of their telephone
    // keys within that member's rows.
    l << QStringLiteral(" order by g.STIMME_FK, p.NAME, p.VORNAME, p.PERSON_PK, t.TELEFON_PK");
    return l;
}

QStringList sql_export_data(const KeyList &stimmen, const KeyList &nummern,
                            bool mit_ehrenmitglieder)
{
    // The aliases here are the names get_export_data looks up with fieldIndex. Renaming one here
    // means renaming it there too, or that column cannot be found.
    return QStringList{
               QStringLiteral(
                   "select b.ART_STIMME as stimme_fk, p.NAME as name, p.VORNAME as vorname,"),
               QStringLiteral(
                   " s.STR_NAME as str_name, p.HAUS_NR as haus_nr, p.ADR_ZUSATZ as adr_zusatz,"),
               QStringLiteral(" o.PLZ as plz, o.ORTNAME as ortname, n.ART_NUMMER as nummer_fk,"),
               QStringLiteral(" t.NUMMER as nummer, a.ANREDE_NAME as anrede_name,"),
               QStringLiteral(" p.EHRENMITGLIED as ehrenmitglied, g.STIMME_FK as stimme_pk,"),
               QStringLiteral(" p.PERSON_PK as person_pk"),
           } +
           sql_export_rows(stimmen, nummern, mit_ehrenmitglieder);
}

int Export_data::read(Tdb_zugriff &db, const KeyList &stimmen, const KeyList &nummern,
                      bool mit_ehrenmitglieder)
{
    // The lists are appended to, not cleared first. A second read on the same object adds its rows
    // behind the earlier ones, and count() then covers both.
    return db.get_export_data(stimmen, nummern, mit_ehrenmitglieder, stimme, name, vorname,
                              str_name, haus_nr, adr_zusatz, plz, ortname, nummer_art, nummer,
                              anrede_name, ehrenmitglied);
}

} // namespace lists

// The rows are taken as the server sends them, not held whole by Qt's driver
// as variants first: each row is in the lists while the server sends the next.
int Tdb_zugriff::get_export_data(const lists::KeyList &stimmen, const lists::KeyList &nummern,
                                 bool mit_ehrenmitglieder, QStringList &stimme, QStringList &name,
                                 QStringList &vorname, QStringList &str_name, QStringList &haus_nr,
                                 QStringList &adr_zusatz, QStringList &plz, QStringList &ortname,
                                 QStringList &nummer_art, QStringList &nummer,
                                 QStringList &anrede_name, QStringList &ehrenmitglied)
{
    // The statement is set anew on each call, so the previous choice of keys never carries over to
    // this query.
    kit::db::Query &q = dm_main->qry_person_export;
    try {
        q.setSql(lists::sql_export_data(stimmen, nummern, mit_ehrenmitglieder));
        kit::db::RowStream rows(q);
        // Each column index is looked up once before the loop. The loop then only pairs an index
        // with its target list for every row.
        const struct
        {
            int index;
            QStringList *list;
        } spalten[] = {
            {rows.fieldIndex(QStringLiteral("stimme_fk")), &stimme},
            {rows.fieldIndex(QStringLiteral("name")), &name},
            {rows.fieldIndex(QStringLiteral("vorname")), &vorname},
            {rows.fieldIndex(QStringLiteral("str_name")), &str_name},
            {rows.fieldIndex(QStringLiteral("haus_nr")), &haus_nr},
            {rows.fieldIndex(QStringLiteral("adr_zusatz")), &adr_zusatz},
            {rows.fieldIndex(QStringLiteral("plz")), &plz},
            {rows.fieldIndex(QStringLiteral("ortname")), &ortname},
            {rows.fieldIndex(QStringLiteral("nummer_fk")), &nummer_art},
            {rows.fieldIndex(QStringLiteral("nummer")), &nummer},
            {rows.fieldIndex(QStringLiteral("anrede_name")), &anrede_name},
        };
        // The honorary flag is kept apart from the table because it is turned into a word rather
        // than copied as text.
        const int ehre = rows.fieldIndex(QStringLiteral("ehrenmitglied"));
        const QString ja = QStringLiteral("ja"), nein = QStringLiteral("nein");
        while (rows.next()) {
            for (const auto &s : spalten)
                s.list->append(rows.text(s.index));
            // A flag of 1, or any other non-zero value, is stored as "ja", and 0 as "nein".
            ehrenmitglied.append(rows.integer(ehre) != 0 ? ja : nein);
        }
        return 0;
    } catch (const kit::Exception &e) {
        // Rows appended before a failure stay in the caller's lists. The caller must go by the -1,
        // not by count().
        data::failRead(
            q, e,
            QStringLiteral(
                " Die Daten für den Export können nicht aus der Datenbank gelesen werden"));
        return -1;
    }
}
