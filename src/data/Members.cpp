#include "data/Db_zugriff.h"

#include "data/Main_dm.h"
#include "data/Operation.h"
#include "data/Rows.h"
#include "kit/text/Ansi.h"

#include <QHash>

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

namespace {

// A voice group of the tree and the keys of every group whose text the server
// takes as equal to its own (itself included).
struct Gruppe
{
    int key = 0;
    QString text;
    QList<int> gleich;
};

QList<Gruppe> read_gruppen(kit::db::Query &q)
{
    QList<Gruppe> gruppen;
    q.open();
    const int key = q.fieldIndex(QStringLiteral("stimme_pk"));
    const int text = q.fieldIndex(QStringLiteral("art_stimme"));
    const int gleich = q.fieldIndex(QStringLiteral("gleich"));
    for (; !q.eof(); q.next()) {
        const int k = q.field(key).asInteger();
        if (gruppen.isEmpty() || gruppen.last().key != k)
            gruppen.append(Gruppe{k, q.field(text).asString(), {}});
        const kit::db::Field g = q.field(gleich);
        if (!g.isNull())
            gruppen.last().gleich.append(g.asInteger());
    }
    q.close();
    return gruppen;
}

} // namespace

QList<QStringList> Tdb_zugriff::list_namen_stimmen(const QStringList &stimmen)
{
    QList<QStringList> result(stimmen.size());
    // Node i belongs to group i when both reads saw the same text there; a
    // text that the 8-bit parameter would change or that stands for NULL is
    // asked on its own, as the name statement would compare it.
    QList<bool> einzeln(stimmen.size(), true);
    try {
        const QList<Gruppe> gruppen = read_gruppen(dm_main->qry_stimme_gleich);
        QHash<int, QList<int>> knoten; // group key -> tree nodes it fills
        for (qsizetype i = 0; i < stimmen.size() && i < gruppen.size(); ++i) {
            const QString &t = stimmen.at(i);
            if (t.isEmpty() || gruppen.at(i).text != t || data::ansi(t) != t)
                continue;
            einzeln[i] = false;
            for (int k : gruppen.at(i).gleich)
                knoten[k].append(int(i));
        }
        if (!knoten.isEmpty()) {
            kit::db::Query &q = dm_main->qry_namen_baum;
            q.open();
            const int key = q.fieldIndex(QStringLiteral("stimme_fk"));
            const int namen = q.fieldIndex(QStringLiteral("namen"));
            for (; !q.eof(); q.next()) {
                const auto it = knoten.constFind(q.field(key).asInteger());
                if (it == knoten.cend())
                    continue;
                const QString item = q.text(namen);
                for (int i : *it)
                    result[i].append(item);
            }
            q.close();
        }
    } catch (const kit::Exception &) {
        // The groups' own reads repeat the failure with their own boxes.
        dm_main->qry_stimme_gleich.close();
        dm_main->qry_namen_baum.close();
        for (qsizetype i = 0; i < stimmen.size(); ++i) {
            result[i].clear();
            einzeln[i] = true;
        }
    }
    for (qsizetype i = 0; i < stimmen.size(); ++i) {
        if (einzeln.at(i))
            result[i] = list_namen_stimme(stimmen.at(i));
        else if (result.at(i).isEmpty())
            result[i].append(QString()); // a group without members: one empty item
    }
    return result;
}
