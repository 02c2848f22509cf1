#include "data/Db_zugriff.h"

#include "data/Main_dm.h"
#include "data/Operation.h"
#include "data/Rows.h"
#include "kit/text/Ansi.h"
#include "security/Rolle_text.h"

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

QString security::rolle_text(const QString &text)
{
    return kit::text::trimCodes(kit::text::ansiUpper(data::ansi(text)));
}

// Sets the right of every row of the user; a user without a row keeps the
// default right, as nothing is inserted. The right is not checked: any text
// other than the three rights acts as "LESEN".
int Tdb_zugriff::update_rolle(QString user, QString recht)
{
    return data::writeRow(
        dm_main->qry_up_rolle, 0, 0, QStringLiteral(" Die Rolle kann nicht geändert werden"),
        [&](kit::db::Query &q) {
            q.paramByName(QStringLiteral("rol")).setAsString(security::rolle_text(recht));
            q.paramByName(QStringLiteral("user")).setAsString(security::rolle_text(user));
        });
}

// Removes the user's rows; the script of further statements runs in the same
// transaction, so a failure there takes the delete back too.
int Tdb_zugriff::delete_rolle(QString user)
{
    kit::db::Query &q = dm_main->qry_del_rolle;
    try {
        q.paramByName(QStringLiteral("user")).setAsString(security::rolle_text(user));
        dm_main->my_mtg.startTransaction();
        q.execute();
        dm_main->scr_set_rolle.execute();
        dm_main->my_mtg.commit();
        return 0;
    } catch (const kit::Exception &e) {
        data::failChange(q, e,
                         QStringLiteral(" Die Rolle kann dem Benutzer nicht entfernt werden"));
        return -1;
    }
}
