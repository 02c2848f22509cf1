#include "kit/db/DatabaseError.h"

namespace kit::db {

DatabaseError DatabaseError::from(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Unbekannter Datenbankfehler");
    return DatabaseError(text);
}

DatabaseError DatabaseError::described(const QSqlError &error)
{
    const QString server = from(error).message();
    QString lead;
    switch (error.nativeErrorCode().toInt()) {
    case 2002: // cannot connect
    case 2003:
    case 2006: // server has gone away
    case 2013: // lost connection during query
    case 1927: // connection killed
    case 4031: // disconnected for inactivity
        lead = QStringLiteral("Die Verbindung zur Datenbank ist unterbrochen.");
        break;
    case 1406:
        lead = QStringLiteral("Der Wert ist zu lang für diese Spalte.");
        break;
    case 1264:
        lead = QStringLiteral("Der Wert liegt außerhalb des Bereichs dieser Spalte.");
        break;
    case 1366:
        lead = QStringLiteral("Der Wert passt nicht in diese Spalte.");
        break;
    default:
        return DatabaseError(server);
    }
    return DatabaseError(lead + QLatin1Char(' ') + server);
}

} // namespace kit::db
