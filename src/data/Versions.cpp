/*
 * Reads the program and database version texts through qry_version, selecting the row by its key,
 * and runs the index-rebuild script. The version readers return a text in every case, and
 * rebuild_index reports success or failure in a box.
 */
#include "data/Db_zugriff.h"

#include "data/Main_dm.h"
#include "data/Operation.h"
#include "kit/ui/Dialogs.h"

// Version texts kept in two rows of rolle, and the index rebuild.

namespace {

// Returned only on a failed read, so it stays distinct from the empty text of a missing row.
const QString kUnknown = QStringLiteral("?.?.?.?");

QString version(const QString &key, const QString &suffix)
{
    kit::db::Query &q = dm_main->qry_version;
    try {
        q.paramByName(QStringLiteral("ver")).setAsString(key);
        q.open();
        // No end test: a missing row gives the empty text.
        const QString result = data::ansi(q.fieldByName(QStringLiteral("recht")).asString());
        q.close();
        return result;
    } catch (const kit::Exception &e) {
        data::failRead(q, e, suffix);
        return kUnknown;
    }
}

} // namespace

QString Tdb_zugriff::get_ver_prog()
{
    return version(QStringLiteral("ver_prog"),
                   QStringLiteral(" Programmversion kann nicht ermittelt werden"));
}

QString Tdb_zugriff::get_ver_db()
{
    return version(QStringLiteral("ver_db"),
                   QStringLiteral(" Datenbankversion kann nicht ermittelt werden"));
}

int Tdb_zugriff::rebuild_index()
{
    try {
        // The script runs without a transaction of its own.
        dm_main->scr_new_index.execute();
        kit::ui::Dialogs::messageDlg(QStringLiteral("Index wurden erfolgreich neu erstellt"),
                                     kit::ui::MsgType::Information, kit::ui::mbOK, 0);
        return 0;
    } catch (const kit::Exception &e) {
        // showFailure is used instead of failChange, so nothing is rolled back and no statement is
        // closed.
        data::showFailure(e, QStringLiteral(" Die Indizes können nicht neu erstellt werden"));
        return -1;
    }
}
