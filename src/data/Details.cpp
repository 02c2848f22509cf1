#include "data/Db_zugriff.h"

#include "data/Main_dm.h"
#include "data/Operation.h"
#include "data/Rows.h"

// Honours, choir memberships and board functions of a person: the same four
// operations for each kind. Updates name the row by its key, deletes by key
// and person; a row that is gone fails the write instead of passing silently.

namespace {

using kit::db::Query;

int listDetail(Query &q, const char *personParam, int person,
               std::initializer_list<data::Column> cols, const QString &suffix)
{
    try {
        q.paramByName(QLatin1String(personParam)).setAsInteger(person);
        return data::appendRows(q, cols);
    } catch (const kit::Exception &e) {
        data::failRead(q, e, suffix);
        return -1;
    }
}

void set(Query &q, const char *name, int value)
{
    q.paramByName(QLatin1String(name)).setAsInteger(value);
}

void setYear(Query &q, const char *name, int value)
{
    q.paramByName(QLatin1String(name)).setAsSmallInt(data::smallInt(value));
}

void set(Query &q, const char *name, const QString &value)
{
    q.paramByName(QLatin1String(name)).setAsString(value);
}

} // namespace

// Honours

int Tdb_zugriff::list_ehrung(int person, QStringList &keys, QStringList &jahre, QStringList &warum,
                             QStringList &was)
{
    return listDetail(dm_main->qry_ehre, "nummer", person,
                      {{"ehrung_pk", &keys}, {"jahr", &jahre}, {"warum", &warum}, {"was", &was}},
                      QStringLiteral(". Tabelle Ehrungen kann nicht ausgelesen werden."));
}

int Tdb_zugriff::insert_ehrung(int person, int jahr, QString warum, QString was)
{
    return data::writeRow(
        dm_main->qry_ehre_in, 0, person,
        QStringLiteral(". Datensatz der Ehrung kann nicht in die Datenbank geschrieben werden."),
        [&](Query &q) {
            set(q, "prn", person);
            setYear(q, "jahr", jahr);
            set(q, "warum", warum);
            set(q, "was", was);
        });
}

int Tdb_zugriff::update_ehrung(int id, int jahr, QString warum, QString was)
{
    return data::writeRow(dm_main->qry_ehre_update, id, 0,
                          QStringLiteral(". Datensatz der Ehrung kann nicht korrigiert werden."),
                          [&](Query &q) {
                              setYear(q, "jahr", jahr);
                              set(q, "warum", warum);
                              set(q, "was", was);
                              set(q, "id", id);
                          });
}

int Tdb_zugriff::delete_ehrung(int id, int person)
{
    return data::writeRow(
        dm_main->qry_ehre_delete, id, 0,
        QStringLiteral(". Datensatz kann nicht aus der Tabelle Ehrungen gelöscht werden."),
        [&](Query &q) {
            set(q, "id", id);
            set(q, "person", person);
        });
}

// Choir memberships

int Tdb_zugriff::list_chor(int person, QStringList &keys, QStringList &von, QStringList &bis,
                           QStringList &namen)
{
    return listDetail(
        dm_main->qry_chor, "nummer", person,
        {{"chor_pk", &keys}, {"chor_von", &von}, {"chor_bis", &bis}, {"chor_name", &namen}},
        QStringLiteral(". Die Chordaten können nicht ausgelesen werden."));
}

int Tdb_zugriff::insert_chor(int person, int von, int bis, QString name)
{
    return data::writeRow(dm_main->qry_chor_in, 0, person,
                          QStringLiteral(". Die Chordaten können nicht eingetragen werden."),
                          [&](Query &q) {
                              set(q, "per", person);
                              setYear(q, "von", von);
                              setYear(q, "bis", bis);
                              set(q, "name", name);
                          });
}

int Tdb_zugriff::update_chor(int id, int von, int bis, QString name)
{
    return data::writeRow(dm_main->qry_chor_update, id, id,
                          QStringLiteral(". Die Chordaten können nicht geändert werden."),
                          [&](Query &q) {
                              setYear(q, "von", von);
                              setYear(q, "bis", bis);
                              set(q, "name", name);
                              set(q, "id", id);
                          });
}

int Tdb_zugriff::delete_chor(int id, int person)
{
    return data::writeRow(
        dm_main->qry_chor_delete, id, 0,
        QStringLiteral(". Datensatz kann nicht aus der Tabelle Chor gelöscht werden."),
        [&](Query &q) {
            set(q, "id", id);
            set(q, "person", person);
        });
}

// Board functions

int Tdb_zugriff::list_vorstand(int person, QStringList &keys, QStringList &von, QStringList &bis,
                               QStringList &funktionen)
{
    return listDetail(
        dm_main->qry_vorstand, "person", person,
        {{"vorstand_pk", &keys},
         {"vorstand_von", &von},
         {"vorstand_bis", &bis},
         {"funktion", &funktionen}},
        QStringLiteral(". Die Daten von der Vorstandstabelle können nicht ausgelesen werden."));
}

int Tdb_zugriff::insert_vorstand(int person, int von, int bis, QString funktion)
{
    return data::writeRow(
        dm_main->qry_vorstand_in, 0, person,
        QStringLiteral(". Der Eintrag in die Vorstandstabelle kann nicht getätigt werden."),
        [&](Query &q) {
            set(q, "person", person);
            setYear(q, "von", von);
            setYear(q, "bis", bis);
            set(q, "funktion", funktion);
        });
}

int Tdb_zugriff::update_vorstand(int id, int von, int bis, QString funktion)
{
    return data::writeRow(
        dm_main->qry_vorstand_update, id, id,
        QStringLiteral(". Die Zeile in der Vorstandstabelle kann nicht upgedeitet werden."),
        [&](Query &q) {
            setYear(q, "von", von);
            setYear(q, "bis", bis);
            set(q, "funktion", funktion);
            set(q, "id", id);
        });
}

int Tdb_zugriff::delete_vorstand(int id, int person)
{
    return data::writeRow(
        dm_main->qry_vorstand_delete, id, 0,
        QStringLiteral(". Der Eintrag in der Vorstantstabelle kann nicht gelöscht werden."),
        [&](Query &q) {
            set(q, "id", id);
            set(q, "person", person);
        });
}
