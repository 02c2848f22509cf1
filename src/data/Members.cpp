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

// One pass over the members in name order; each member's groups come from
// the assignments read in the same snapshot, each group once.
int Tdb_zugriff::list_namen_stimmen(const QStringList &stimmen, QList<QStringList> &namen)
{
    namen = QList<QStringList>(stimmen.size());
    QHash<int, QList<qsizetype>> knoten; // group key -> its places in stimmen
    for (qsizetype i = 0; i < stimmen.size(); ++i) {
        bool number = false;
        const int key = stimmen.at(i).toInt(&number);
        if (number && key > 0)
            knoten[key].append(i);
    }
    try {
        if (!knoten.isEmpty()) {
            const kit::db::Snapshot snapshot(dm_main->my_mtg);
            const data::GroupsByPerson groups(dm_main->qry_ordnung_alle);
            kit::db::RowStream rows(dm_main->qry_namen_baum);
            const int key = rows.fieldIndex(QStringLiteral("person_pk"));
            const int text = rows.fieldIndex(QStringLiteral("namen"));
            while (rows.next()) {
                QString item; // made for members the tree shows
                for (int g : groups.of(rows.integer(key))) {
                    const auto it = knoten.constFind(g);
                    if (it == knoten.cend())
                        continue;
                    if (item.isNull())
                        item = rows.text(text);
                    for (qsizetype i : *it)
                        namen[i].append(item);
                }
            }
        }
    } catch (const kit::Exception &e) {
        namen = QList<QStringList>(stimmen.size());
        data::failRead(dm_main->qry_namen_baum, e,
                       QStringLiteral(" Die Namen können nicht aus der Datenbank gelesen werden"));
        return -1;
    }
    for (QStringList &l : namen) {
        if (l.isEmpty())
            l.append(QString()); // a group without members: one empty item
    }
    return 0;
}
