/*
 * Changes the logged-in account's password: the server hashes the new one, a separate login checks
 * the old one, and the checked hash goes into a set password statement on my_mtg. On any failure
 * the queries are emptied of the password and statement and one error box is shown.
 */
#include "security/Sec_zugriff.h"

#include "data/Main_dm.h"
#include "data/Operation.h"
#include "kit/db/Connection.h"

#include <QRegularExpression>

namespace security {

QStringList set_passwort_sql(const QString &hash)
{
    // \A and \z anchor the whole text, so no trailing newline or quote can pass.
    static const QRegularExpression form(QStringLiteral("\\A\\*[0-9A-F]{40}\\z"));
    if (!form.match(hash).hasMatch())
        throw kit::Exception(
            QStringLiteral("Der Server hat keinen gültigen Passwort-Hash geliefert."));
    return {QStringLiteral("set password = '%1'").arg(hash)};
}

} // namespace security

namespace {

// The old password, tried in a login of its own beside my_mtg.
bool old_password_logs_in(const kit::db::Connection &current, const QString &alt)
{
    // Its own connection name keeps my_mtg untouched; any failure to open, not only a wrong
    // password, gives false.
    kit::db::Connection check(QStringLiteral("my_mtg_passwort_check"));
    check.setServer(current.server());
    check.setDatabase(current.database());
    check.setUsername(current.username());
    check.setPassword(alt);
    try {
        check.open();
    } catch (const kit::Exception &) {
        return false;
    }
    check.close();
    return true;
}

} // namespace

int Tsec_zugriff::change_passwort(QString user, QString alt, QString neu)
{
    kit::db::Connection &con = dm_main->my_mtg;
    kit::db::Query &hash = dm_main->qry_passwort_hash;
    kit::db::Query &set = dm_main->qry_set_passwort;
    try {
        const QString neu8 = data::ansi(neu);
        // Compares the 8-bit name with the connection's user name.
        if (!con.connected() || data::ansi(user) != con.username())
            throw kit::Exception(QStringLiteral(
                "Das Passwort kann nur für den angemeldeten Benutzer geändert werden."));
        // The server hashes first: a server out of reach is reported as such,
        // not as a wrong password.
        hash.paramByName(QStringLiteral("passwort")).setAsString(neu8);
        hash.open();
        const QString value = hash.fieldByName(QStringLiteral("hash")).asString();
        hash.close();
        // Clears the new password from the query's parameters once the hash is read.
        hash.paramByName(QStringLiteral("passwort")).clear();
        if (!old_password_logs_in(con, data::ansi(alt)))
            throw kit::Exception(QStringLiteral("Das alte Passwort ist falsch."));
        set.setSql(security::set_passwort_sql(value));
        set.execute();
        set.setSql({});
        con.setPassword(neu8);
        return 0;
    } catch (const kit::Exception &e) {
        // Runs whichever step failed, so the parameter and statement are left empty on every error
        // path.
        hash.close();
        hash.paramByName(QStringLiteral("passwort")).clear();
        set.setSql({});
        data::showFailure(e, QStringLiteral(" Das Passwort kann nicht geändert werden."));
        return -1;
    }
}
