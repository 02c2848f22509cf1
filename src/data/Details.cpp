/*
 * Binds a person, a row key and the values into one of dm_main's prepared statements for honours,
 * choir memberships or board functions. Reading goes to data::appendRows and writing to
 * data::writeRow. Each public method only supplies its statement, its parameter and column names,
 * its success value and its error sentence. So the four operations of each kind differ in data,
 * not in code.
 */
#include "data/Db_zugriff.h"

#include "data/Main_dm.h"
#include "data/Operation.h"
#include "data/Rows.h"

// Honours, choir memberships and board functions of a person: the same four
// operations for each kind. Updates name the row by its key, deletes by key
// and person; a row that is gone fails the write instead of passing silently.

namespace {

using kit::db::Query;

// The person parameter is named per statement: "nummer" for honours and choir, "person" for board
// functions. On success the result is appendRows' count of rows. Any kit::Exception goes to
// failRead with the suffix and gives -1.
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

// One value of a detail write: a key, a year (a small integer) or a text.
struct Value
{
    // Kind picks the setter: Key binds number as an integer, Year binds number as a small integer,
    // and Text binds text.
    enum Kind { Key, Year, Text };
    Kind kind;
    const char *name;
    // Both payloads have defaults, so key() and year() can leave text out and text() passes number
    // as 0, which is never bound.
    int number = 0;
    QString text = {};
};

Value key(const char *name, int value)
{
    return {Value::Key, name, value};
}

Value year(const char *name, int value)
{
    return {Value::Year, name, value};
}

Value text(const char *name, const QString &value)
{
    return {Value::Text, name, 0, value};
}

// The key is the row the write must find (0 for an insert).
int writeDetail(Query &query, int rowKey, int success, const QString &suffix,
                std::initializer_list<Value> values)
{
    // writeRow gets the row key the write must find (0 for an insert) and the value to return on
    // success. It calls this lambda to bind every Value by its parameter name.
    return data::writeRow(query, rowKey, success, suffix, [&](Query &q) {
        for (const Value &v : values) {
            kit::db::Param &param = q.paramByName(QLatin1String(v.name));
            switch (v.kind) {
            case Value::Key:
                param.setAsInteger(v.number);
                break;
            case Value::Year:
                // Years pass through data::smallInt first; for example, year("von", 1990) binds
                // 1990 to the parameter von.
                param.setAsSmallInt(data::smallInt(v.number));
                break;
            case Value::Text:
                param.setAsString(v.text);
                break;
            }
        }
    });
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
    // For example, insert_ehrung(42, 2010, w, x) binds prn 42, jahr 2010 and both texts, has no
    // row to find (0), and returns 42 on success.
    return writeDetail(
        dm_main->qry_ehre_in, 0, person,
        QStringLiteral(". Datensatz der Ehrung kann nicht in die Datenbank geschrieben werden."),
        {key("prn", person), year("jahr", jahr), text("warum", warum), text("was", was)});
}

int Tdb_zugriff::update_ehrung(int id, int jahr, QString warum, QString was)
{
    // The success value is 0 here, while update_chor and update_vorstand return the key; id is
    // both the row writeRow must find and the bound id parameter.
    return writeDetail(dm_main->qry_ehre_update, id, 0,
                       QStringLiteral(". Datensatz der Ehrung kann nicht korrigiert werden."),
                       {year("jahr", jahr), text("warum", warum), text("was", was), key("id", id)});
}

int Tdb_zugriff::delete_ehrung(int id, int person)
{
    // The row is named by id and person together; when that pair no longer matches a row, writeRow
    // makes the delete fail with -1.
    return writeDetail(
        dm_main->qry_ehre_delete, id, 0,
        QStringLiteral(". Datensatz kann nicht aus der Tabelle Ehrungen gelöscht werden."),
        {key("id", id), key("person", person)});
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
    // Choir inserts bind the person as "per", honours as "prn" and board functions as "person".
    return writeDetail(
        dm_main->qry_chor_in, 0, person,
        QStringLiteral(". Die Chordaten können nicht eingetragen werden."),
        {key("per", person), year("von", von), year("bis", bis), text("name", name)});
}

int Tdb_zugriff::update_chor(int id, int von, int bis, QString name)
{
    // The key serves both as the row to find and as the value returned on success.
    return writeDetail(dm_main->qry_chor_update, id, id,
                       QStringLiteral(". Die Chordaten können nicht geändert werden."),
                       {year("von", von), year("bis", bis), text("name", name), key("id", id)});
}

int Tdb_zugriff::delete_chor(int id, int person)
{
    return writeDetail(
        dm_main->qry_chor_delete, id, 0,
        QStringLiteral(". Datensatz kann nicht aus der Tabelle Chor gelöscht werden."),
        {key("id", id), key("person", person)});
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
    return writeDetail(
        dm_main->qry_vorstand_in, 0, person,
        QStringLiteral(". Der Eintrag in die Vorstandstabelle kann nicht getätigt werden."),
        {key("person", person), year("von", von), year("bis", bis), text("funktion", funktion)});
}

int Tdb_zugriff::update_vorstand(int id, int von, int bis, QString funktion)
{
    return writeDetail(
        dm_main->qry_vorstand_update, id, id,
        QStringLiteral(". Die Zeile in der Vorstandstabelle kann nicht upgedeitet werden."),
        {year("von", von), year("bis", bis), text("funktion", funktion), key("id", id)});
}

int Tdb_zugriff::delete_vorstand(int id, int person)
{
    // As with the other kinds, a successful delete returns 0, not the key.
    return writeDetail(
        dm_main->qry_vorstand_delete, id, 0,
        QStringLiteral(". Der Eintrag in der Vorstantstabelle kann nicht gelöscht werden."),
        {key("id", id), key("person", person)});
}
