#include "kit/db/DatabaseError.h"

#include <QStringDecoder>

namespace kit::db {

namespace {

// Qt's MySQL driver reads the server's text as Latin-1, while the server
// sends it in the connection's UTF-8: a German text of the server's own
// (a trigger's or procedure's refusal) would show "Ã¼" for "ü".
QString serverText(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0xff)
            return text;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8(text.toLatin1());
    return utf8.hasError() ? text : decoded;
}

} // namespace

DatabaseError DatabaseError::from(const QSqlError &error)
{
    QString text = serverText(error.databaseText()).trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Unbekannter Datenbankfehler");
    DatabaseError result(text);
    // Raised by a trigger or procedure of the member database, whose texts
    // are German refusals that give their reason.
    constexpr int signalled = 1644;
    if (error.nativeErrorCode().toInt() == signalled)
        result.setExplainsItself();
    return result;
}

DatabaseError DatabaseError::refusal(const QString &reason)
{
    DatabaseError result(reason);
    result.setExplainsItself();
    return result;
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
        return from(error);
    }
    return DatabaseError(lead + QLatin1Char(' ') + server);
}

} // namespace kit::db
