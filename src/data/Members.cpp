#include "data/Db_zugriff.h"

#include "data/Main_dm.h"
#include "data/Operation.h"
#include "data/Rows.h"
#include "kit/text/Ansi.h"

// The member list, the search by name and the deletion of a member.

int Tdb_zugriff::list_person(QStringList &keys, QStringList &namen, QStringList &vornamen,
                             QStringList &stimmen)
{
    kit::db::Query &q = dm_main->qry_personen_liste;
    try {
        return data::appendRows(q, {{"person_pk", &keys},
                                    {"name", &namen},
                                    {"vorname", &vornamen},
                                    {"art_stimme", &stimmen}});
    } catch (const kit::Exception &e) {
        data::failRead(q, e, QStringLiteral(" Die Mitgliederliste konnte nicht erstellt werden"));
        return -1;
    }
}

// The detail rows go with the person (the tables cascade the delete).
int Tdb_zugriff::delete_person(int person)
{
    return data::writeRow(
        dm_main->qry_delete_person, person, person,
        QStringLiteral(" Mitglied konnte nicht aus der Datenbank entfernt werden"),
        [&](kit::db::Query &q) { q.paramByName(QStringLiteral("id")).setAsInteger(person); });
}

// The text is found anywhere in name and first name written together; "%" and
// "_" in it keep their meaning as wildcards.
int Tdb_zugriff::search_person(QString suche, QStringList &keys, QStringList &namen,
                               QStringList &vornamen)
{
    kit::db::Query &q = dm_main->qry_person_suche;
    try {
        const QString pattern = QLatin1Char('%') + data::ansi(suche) + QLatin1Char('%');
        q.paramByName(QStringLiteral("suche")).setAsString(kit::text::ansiUpper(pattern));
        data::appendRows(q, {{"person_pk", &keys}, {"name", &namen}, {"vorname", &vornamen}});
        return int(keys.size());
    } catch (const kit::Exception &e) {
        data::failRead(
            q, e,
            QStringLiteral(" Die gesuchten Daten konnten nicht aus der Datenbank gelesen werden."));
        return -1;
    }
}

QStringList Tdb_zugriff::list_namen_stimme(QString stimme)
{
    QStringList list;
    kit::db::Query &q = dm_main->qry_namen_list_stimme;
    try {
        q.paramByName(QStringLiteral("stimme")).setAsString(data::ansi(stimme));
        data::appendRows(q, {{"namen", &list}});
    } catch (const kit::Exception &e) {
        data::failRead(q, e,
                       QStringLiteral(" Die Namen können nicht aus der Datenbank gelesen werden"));
    }
    return list;
}
