/*
 * Fills the lookup lists of Tdb_zugriff from the data module's side-table queries. Each
 * single-list reader hands one column of its query to lookup. lookup appends the rows and, if
 * reading fails, closes the query, adds the placeholder chosen for that column and shows the
 * error, so the caller gets a list either way. The two-list list_stimme instead reads names and
 * keys together in one run and reports a failure by its return value.
 */
#include "data/Db_zugriff.h"

#include "data/Main_dm.h"
#include "data/Operation.h"
#include "data/Rows.h"

// The lookup lists: one column of a side table per call, each read by its own
// run of the statement. The statements end their order in the key, so the
// lists of one table pair up even where texts tie.
namespace {

// What a failed read appends: nothing, one empty text, or the key "0".
enum class Placeholder { None, Empty, Zero };

QStringList lookup(kit::db::Query &query, const char *field, Placeholder placeholder,
                   const QString &suffix, bool ansi = false)
{
    QStringList list;
    try {
        // The ansi flag is handed on to appendRows together with the column.
        data::appendRows(query, {{field, &list, ansi}});
    } catch (const kit::Exception &e) {
        // Only kit::Exception is caught here; any other exception leaves lookup with the query as
        // it was.
        query.close();
        // One blank entry with key 0, so text and key lists stay one row long.
        if (placeholder == Placeholder::Empty)
            list.append(QString());
        else if (placeholder == Placeholder::Zero)
            list.append(QStringLiteral("0"));
        // Every suffix passed in begins with ". " and is handed to showFailure together with the
        // error.
        data::showFailure(e, suffix);
    }
    return list;
}

} // namespace

QStringList Tdb_zugriff::list_stimme()
{
    // Empty here and Zero in list_stimme_pk, so two failed reads still give one blank name paired
    // with key "0".
    return lookup(dm_main->qry_stimme, "art_stimme", Placeholder::Empty,
                  QStringLiteral(". Die Stimmen können nicht ausgelesen werden."));
}

int Tdb_zugriff::list_stimme(QStringList &namen, QStringList &keys)
{
    kit::db::Query &q = dm_main->qry_stimme;
    try {
        // Both columns are taken from the same rows of one run, so names and keys cannot get out
        // of step.
        return data::appendFoundRows(q, {{"art_stimme", &namen}, {"stimme_pk", &keys}});
    } catch (const kit::Exception &e) {
        q.close();
        data::showFailure(e, QStringLiteral(". Die Stimmen können nicht ausgelesen werden."));
        // -1 is returned once the failure has been shown; the lists keep whatever they held.
        return -1;
    }
}

QStringList Tdb_zugriff::list_stimme_pk()
{
    return lookup(dm_main->qry_stimme, "stimme_pk", Placeholder::Zero,
                  QStringLiteral(". Die Stimmenschlüssel können nicht ausgelesen werden."));
}

QStringList Tdb_zugriff::list_strasse()
{
    // The street, town and salutation lists use None, so a failed read adds no placeholder to
    // them.
    return lookup(dm_main->qry_strasse, "str_name", Placeholder::None,
                  QStringLiteral(". Die Strassennamen können nicht ausgelesen werden."));
}

QStringList Tdb_zugriff::list_strasse_pk()
{
    return lookup(dm_main->qry_strasse, "strasse_pk", Placeholder::None,
                  QStringLiteral(". Die Strassenschlüssel können nicht ausgelesen werden."));
}

QStringList Tdb_zugriff::list_ort()
{
    // Of all the lists, only the town names are read with ansi set.
    return lookup(dm_main->qry_ort, "ortname", Placeholder::None,
                  QStringLiteral(". Die Orte können nicht ausgelesen werden."), true);
}

QStringList Tdb_zugriff::list_plz()
{
    return lookup(dm_main->qry_ort, "plz", Placeholder::None,
                  QStringLiteral(". Die Postleitzahlen können nicht ausgelesen werden."));
}

QStringList Tdb_zugriff::list_ort_pk()
{
    return lookup(dm_main->qry_ort, "ort_pk", Placeholder::None,
                  QStringLiteral(". Die Orteschlüssel können nicht ausgelesen werden."));
}

QStringList Tdb_zugriff::list_nummer()
{
    // The number kinds pair Empty and Zero the same way the voice groups do.
    return lookup(dm_main->qry_nummer, "art_nummer", Placeholder::Empty,
                  QStringLiteral(". Die Nummerarten können nicht ausgelesen werden."));
}

QStringList Tdb_zugriff::list_nummer_pk()
{
    return lookup(dm_main->qry_nummer, "nummer_pk", Placeholder::Zero,
                  QStringLiteral(". Die Nummerartenschlüssel können nicht ausgelesen werden."));
}

QStringList Tdb_zugriff::list_anrede()
{
    return lookup(dm_main->qry_anrede, "anrede_name", Placeholder::None,
                  QStringLiteral(". Die Anreden können nicht ausgelesen werden."));
}

QStringList Tdb_zugriff::list_anrede_pk()
{
    return lookup(dm_main->qry_anrede, "anrede_pk", Placeholder::None,
                  QStringLiteral(". Die Anreden id's können nicht ausgelesen werden."));
}
