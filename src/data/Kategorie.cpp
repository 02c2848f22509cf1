#include "data/Db_zugriff.h"

#include "data/Main_dm.h"
#include "data/Operation.h"
#include "data/Rows.h"
#include "kit/text/Ansi.h"

#include <QSet>

// A person's categories (voice groups, stored by key) and remarks.

int Tdb_zugriff::list_kategorie(int person, QStringList &kategorien)
{
    // The same read; the keys are not wanted here.
    QStringList keys;
    return list_kategorie(person, kategorien, keys);
}

namespace {

void setKategorie(int person, const QString &kategorie)
{
    kit::db::StoredProc &sp = dm_main->stp_ordnung_in;
    sp.paramByName(QStringLiteral("person_id")).setAsInteger(person);
    // A name with "?" in place of a character would match another group or none.
    sp.paramByName(QStringLiteral("kat"))
        .setAsString(data::ansiOnly(kategorie, QStringLiteral("Kategorie")));
}

const QString kZuweisen = QStringLiteral(" Der Person können keine Kategorien zugewisen werden.");

} // namespace

int Tdb_zugriff::insert_kategorie(int person, QString kategorie)
{
    kit::db::StoredProc &sp = dm_main->stp_ordnung_in;
    try {
        setKategorie(person, kategorie);
        dm_main->my_mtg.startTransaction();
        sp.execute();
        dm_main->my_mtg.commit();
        sp.close();
        return 0;
    } catch (const kit::Exception &e) {
        sp.close();
        data::failChange(e, kZuweisen);
        return -1;
    }
}

int Tdb_zugriff::delete_kategorie(int person)
{
    // A person without categories deletes nothing; that is no failure.
    return data::writeRow(
        dm_main->qry_del_kat, 0, 0,
        QStringLiteral(" Die Kategorien zur Person können nicht gelöscht werden."),
        [&](kit::db::Query &q) { q.paramByName(QStringLiteral("person")).setAsInteger(person); });
}

int Tdb_zugriff::list_kategorie(int person, QStringList &kategorien, QStringList &keys)
{
    kit::db::Query &q = dm_main->qry_kategorie;
    try {
        q.paramByName(QStringLiteral("person")).setAsInteger(person);
        data::appendRows(q, {{"art_stimme", &kategorien}, {"stimme_pk", &keys}});
        // Counts what the list holds, items from before the call included.
        return int(kategorien.size());
    } catch (const kit::Exception &e) {
        data::failRead(
            q, e, QStringLiteral(" Die Kategorien können nicht aus der Datenbank gelesen werden."));
        return -1;
    }
}

namespace {

// A voice group the card holds that is no longer stored.
class KategorieFehlt : public kit::Exception
{
public:
    explicit KategorieFehlt(const QString &name)
        : kit::Exception(QStringLiteral("Die Kategorie „%1“ gibt es nicht mehr, ein anderer "
                                        "Benutzer hat sie gelöscht. Bitte ordnen Sie die "
                                        "Kategorien neu zu.")
                             .arg(name))
    {
    }
};

} // namespace

// Delete and inserts as one transaction: a failing insert leaves the old set,
// never a part of the new one or none at all. Groups go by key, so a group
// renamed meanwhile stays, and two groups of one name never swap.
int Tdb_zugriff::replace_kategorie(int person, const QStringList &stimmen, const QStringList &namen)
{
    kit::db::Query &del = dm_main->qry_del_kat;
    kit::db::Query &in = dm_main->qry_ordnung_key_in;
    try {
        del.paramByName(QStringLiteral("person")).setAsInteger(person);
        dm_main->my_mtg.startTransaction();
        del.execute();
        // Each group once: older versions could store an assignment twice.
        QSet<int> gespeichert;
        for (int i = 0; i < stimmen.size(); ++i) {
            bool number = false;
            const int key = stimmen[i].toInt(&number);
            if (!number || gespeichert.contains(key))
                continue;
            gespeichert.insert(key);
            in.paramByName(QStringLiteral("person")).setAsInteger(person);
            in.paramByName(QStringLiteral("stimme")).setAsInteger(key);
            in.execute();
            if (in.rowsAffected() < 1)
                throw KategorieFehlt(namen.value(i, stimmen[i]));
        }
        dm_main->my_mtg.commit();
        del.close();
        in.close();
        return 0;
    } catch (const kit::Exception &e) {
        del.close();
        in.close();
        data::failChange(e, kZuweisen);
        return -1;
    }
}

QStringList Tdb_zugriff::get_bemerkung(int person)
{
    QStringList list;
    kit::db::Query &q = dm_main->qry_bemerkung;
    try {
        q.paramByName(QStringLiteral("persid")).setAsInteger(person);
        q.open();
        // The whole remark as one item, line breaks inside; no row reads as "".
        list.append(q.fieldByName(QStringLiteral("bemerkung")).asString());
        q.close();
    } catch (const kit::Exception &e) {
        data::failRead(q, e, QStringLiteral(" Bemerkungen können nicht ausgelesen werden"));
    }
    return list;
}

// Stored as the bytes of the 8-bit code page, lines joined by CR LF.
int Tdb_zugriff::update_bemerkung(int person, const QStringList &zeilen)
{
    return data::writeRow(
        dm_main->qry_up_bemerkung, person, person,
        QStringLiteral(" Bemerkungen können nicht gespeichert werden"), [&](kit::db::Query &q) {
            const QString text = zeilen.join(QStringLiteral("\r\n"));
            const QByteArray bytes =
                kit::text::toAnsi(data::ansiOnly(text, QStringLiteral("Bemerkungen")));
            q.paramByName(QStringLiteral("prn")).setAsInteger(person);
            q.paramByName(QStringLiteral("text")).setAsBytes(bytes);
        });
}
