#include "data/Db_zugriff.h"

#include "data/Main_dm.h"
#include "data/Operation.h"
#include "data/Rows.h"
#include "kit/core/Exception.h"

// Phone numbers of a person. The number is an 8-bit text: it holds only what
// the code page can.

int Tdb_zugriff::list_telefon(int person, QStringList &keys, QStringList &arten,
                              QStringList &nummern)
{
    kit::db::Query &q = dm_main->qry_telefon;
    try {
        q.paramByName(QStringLiteral("person")).setAsInteger(person);
        return data::appendRows(
            q, {{"telefon_pk", &keys}, {"nummer_fk", &arten}, {"nummer", &nummern}});
    } catch (const kit::Exception &e) {
        data::failRead(q, e, QStringLiteral(". Die Telefontabelle kann nicht gelesen werden."));
        return -1;
    }
}

namespace {

// The number and its kind, as insert and update store them.
void setNummer(kit::db::Query &q, int nummer_art, const QString &nummer)
{
    q.paramByName(QStringLiteral("nummer_art")).setAsInteger(nummer_art);
    q.paramByName(QStringLiteral("nummer"))
        .setAsString(data::ansiOnly(nummer, QStringLiteral("Nummer")));
}

} // namespace

// A kind that another user deleted while the card was open would leave the
// number in no list or export. Read with a shared lock inside the card's save,
// it cannot go until the save ends.
int Tdb_zugriff::lock_nummer_art(int nummer_art)
{
    kit::db::Query &k = dm_main->qry_nummer_art;
    try {
        k.paramByName(QStringLiteral("art")).setAsInteger(nummer_art);
        k.open();
        const bool da = !k.eof();
        k.close();
        if (!da)
            throw kit::Exception(QStringLiteral("Die Nummerart Nr. %1 gibt es nicht mehr, ein "
                                                "anderer Benutzer hat sie gelöscht. Bitte "
                                                "wählen Sie die Nummerart neu.")
                                     .arg(nummer_art));
        return nummer_art;
    } catch (const kit::Exception &e) {
        data::failChange(k, e, QStringLiteral(". Die Nummer kann nicht abgelegt werden."));
        return -1;
    }
}

int Tdb_zugriff::insert_telefon(int nummer_art, int person, QString nummer)
{
    return data::writeRow(dm_main->qry_telefon_in, 0, person,
                          QStringLiteral(". Die Nummer kann nicht abgelegt werden."),
                          [&](kit::db::Query &q) {
                              q.paramByName(QStringLiteral("person")).setAsInteger(person);
                              setNummer(q, nummer_art, nummer);
                          });
}

int Tdb_zugriff::update_telefon(int id, int nummer_art, QString nummer)
{
    return data::writeRow(dm_main->qry_telefon_update, id, id,
                          QStringLiteral(". Die Nummer kann nicht korrigiert werden."),
                          [&](kit::db::Query &q) {
                              q.paramByName(QStringLiteral("id")).setAsInteger(id);
                              setNummer(q, nummer_art, nummer);
                          });
}

// A row the card has not stored yet has key 0 and deletes nothing.
int Tdb_zugriff::delete_telefon(int id, int person)
{
    return data::writeRow(dm_main->qry_telefon_delete, id, id,
                          QStringLiteral(". Die Nummer kann nicht gelöscht werden."),
                          [&](kit::db::Query &q) {
                              q.paramByName(QStringLiteral("id")).setAsInteger(id);
                              q.paramByName(QStringLiteral("person")).setAsInteger(person);
                          });
}
