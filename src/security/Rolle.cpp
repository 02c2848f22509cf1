#include "data/Db_zugriff.h"

#include "data/Main_dm.h"
#include "data/Operation.h"
#include "kit/text/Ansi.h"

// The right of one user from table rolle, found by the upper-cased name.
// A missing row, an empty value or a failed read gives "LESEN"; the caller
// gets a text on every path.
QString Tdb_zugriff::get_rolle(QString user)
{
    QString result = QStringLiteral("LESEN");
    kit::db::Query &q = dm_main->qry_get_rolle;
    try {
        q.paramByName(QStringLiteral("name")).setAsString(kit::text::ansiUpper(data::ansi(user)));
        dm_main->my_mtg.startTransaction();
        q.open();
        // The right is 8-bit text, like the name it was looked up by.
        result = data::ansi(q.fieldByName(QStringLiteral("recht")).asString());
        if (result.isEmpty())
            result = QStringLiteral("LESEN");
        dm_main->my_mtg.commit();
        q.close();
    } catch (const kit::Exception &e) {
        q.close();
        dm_main->my_mtg.rollback();
        data::showFailure(e, QStringLiteral(" Die Rolle zum Benutzer kann nicht gefunden werden"));
    }
    return kit::text::trimCodes(result);
}
