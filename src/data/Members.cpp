#include "data/Db_zugriff.h"

#include "data/GroupsByPerson.h"
#include "data/Main_dm.h"
#include "data/Operation.h"
#include "data/Rows.h"
#include "kit/db/RowStream.h"
#include "kit/db/Snapshot.h"
#include "kit/text/Ansi.h"

#include <QHash>

// The member list, the search by name and the deletion of a member.

namespace {

QHash<int, QString> group_texts(const kit::db::Query &query)
{
    QHash<int, QString> texts;
    kit::db::RowStream rows(query);
    const int key = rows.fieldIndex(QStringLiteral("stimme_pk"));
    const int text = rows.fieldIndex(QStringLiteral("art_stimme"));
    while (rows.next())
        texts.insert(rows.integer(key), rows.text(text));
    return texts;
}

} // namespace

// A row per member and group, in name order; an assignment to a group that
// is gone shows nothing. The lists keep what they held when the read fails.
int Tdb_zugriff::list_person(QStringList &keys, QStringList &namen, QStringList &vornamen,
                             QStringList &stimmen)
{
    QList<QStringList *> lists{&keys, &namen, &vornamen, &stimmen};
    const qsizetype before = keys.size();
    try {
        const kit::db::Snapshot snapshot(dm_main->my_mtg);
        const QHash<int, QString> texts = group_texts(dm_main->qry_stimme);
        const data::GroupsByPerson groups(dm_main->qry_ordnung_alle);
        kit::db::RowStream rows(dm_main->qry_personen_liste);
        const int key = rows.fieldIndex(QStringLiteral("person_pk"));
        const int name = rows.fieldIndex(QStringLiteral("name"));
        const int vorname = rows.fieldIndex(QStringLiteral("vorname"));
        int n = 0;
        while (rows.next()) {
            const std::span<const int> mine = groups.of(rows.integer(key));
            if (mine.empty())
                continue;
            // One string per member, shared by its rows.
            const QString k = rows.text(key), a = rows.text(name), b = rows.text(vorname);
            for (int g : mine) {
                const auto text = texts.constFind(g);
                if (text == texts.cend())
                    continue;
                keys.append(k);
                namen.append(a);
                vornamen.append(b);
                stimmen.append(*text);
                ++n;
            }
        }
        if (n == 0) {
            // Like every list read: no rows give one row of empty texts.
            for (QStringList *l : lists)
                l->append(QString());
            n = 1;
        }
        return n;
    } catch (const kit::Exception &e) {
        for (QStringList *l : lists)
            l->resize(before);
        data::failRead(dm_main->qry_personen_liste, e,
                       QStringLiteral(" Die Mitgliederliste konnte nicht erstellt werden"));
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
        const kit::db::Snapshot snapshot(dm_main->my_mtg);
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
            const data::GroupsByPerson groups(dm_main->qry_ordnung_alle);
            kit::db::RowStream rows(dm_main->qry_namen_baum);
            const int key = rows.fieldIndex(QStringLiteral("person_pk"));
            const int namen = rows.fieldIndex(QStringLiteral("namen"));
            while (rows.next()) {
                QString item; // made for members the tree shows
                for (int g : groups.of(rows.integer(key))) {
                    const auto it = knoten.constFind(g);
                    if (it == knoten.cend())
                        continue;
                    if (item.isNull())
                        item = rows.text(namen);
                    for (int i : *it)
                        result[i].append(item);
                }
            }
        }
    } catch (const kit::Exception &) {
        // The groups' own reads repeat the failure with their own boxes.
        dm_main->qry_stimme_gleich.close();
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
