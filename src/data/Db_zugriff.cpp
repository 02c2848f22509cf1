/*
 * Opens, closes and logs in on dm_main's one connection, my_mtg. Each method returns 0 on success.
 * On a kit::Exception it shows the exception's text with its own sentence in an error box and
 * returns -1.
 */
#include "data/Db_zugriff.h"

#include "data/Main_dm.h"
#include "data/Operation.h"

using data::ansi;

int Tdb_zugriff::open_connection()
{
    try {
        dm_main->my_mtg.open();
        return 0;
    } catch (const kit::Exception &e) {
        data::showFailure(e,
                          QStringLiteral(". Verbindung zur Datenbank kann nicht erstellt werden."));
        return -1;
    }
}

int Tdb_zugriff::close_connection()
{
    try {
        dm_main->my_mtg.close();
        return 0;
    } catch (const kit::Exception &e) {
        data::showFailure(
            e, QStringLiteral(". Verbindung zur Datenbank kann nicht unterbrochen werden."));
        return -1;
    }
}

int Tdb_zugriff::login(QString user, QString passwort, QString recht, QString datenbank,
                       QString server)
{
    Q_UNUSED(recht);
    try {
        kit::db::Connection &c = dm_main->my_mtg;
        // All four settings are made before the open and nothing restores them, so after a failed
        // login the connection still holds the new values.
        c.setDatabase(ansi(datenbank));
        c.setUsername(ansi(user));
        c.setPassword(ansi(passwort));
        c.setServer(ansi(server));
        c.open();
        return 0;
    } catch (const kit::Exception &e) {
        // This box gives the same sentence about name or password whatever the exception was.
        data::showFailure(e, QStringLiteral(". Benutzername oder Passwort ist falsch."));
        return -1;
    }
}
