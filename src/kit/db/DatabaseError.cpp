#include "kit/db/DatabaseError.h"

#include "kit/db/PasswordMethods.h"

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

// The server's or the client library's own text.
QString detailOf(const QSqlError &error)
{
    QString text = serverText(error.databaseText()).trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Unbekannter Datenbankfehler");
    return text;
}

// What happened, in a sentence of the program's own, for the failures whose
// text comes from the client library in English only, or from a server that
// does not speak German.
QString leadOf(const QSqlError &error)
{
    switch (error.nativeErrorCode().toInt()) {
    case 2002: // cannot connect
    case 2003:
    case 2005: // unknown host
        return QStringLiteral("Der Datenbankserver ist nicht erreichbar.");
    case 2006: // server has gone away
    case 2013: // lost connection during query
    case 1927: // connection killed
    case 4031: // disconnected for inactivity
        return QStringLiteral("Die Verbindung zur Datenbank ist unterbrochen.");
    case 1045: // access denied
    case 1698: // the same, where the account's method takes no password
        return QStringLiteral("Der Server kennt diesen Benutzer mit diesem Passwort nicht.");
    case 4151: // account locked
        return QStringLiteral("Dieser Benutzer ist auf dem Server gesperrt.");
    case 1044: // no right on the database
    case 1049: // unknown database
        return QStringLiteral("Die Datenbank gibt es auf dem Server nicht, oder dieser Benutzer "
                              "hat kein Recht an ihr.");
    case 1142: // on a table
    case 1143: // on a column
    case 1370: // on a routine
    case 1227: // a privilege of the server
        return QStringLiteral("Ihrem Benutzer fehlt auf dem Server das Recht dazu.");
    default:
        return {};
    }
}

} // namespace

DatabaseError DatabaseError::from(const QSqlError &error)
{
    const QString detail = detailOf(error);
    // Whatever the server answered after it, the login broke off at the
    // method the program does not use.
    const QString refused = unloadableMethodRefusal(detail);
    if (!refused.isEmpty())
        return DatabaseError(refused);
    const QString lead = leadOf(error);
    DatabaseError result(lead.isEmpty() ? detail : lead + QLatin1Char(' ') + detail);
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
    QString lead;
    switch (error.nativeErrorCode().toInt()) {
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
    return DatabaseError(lead + QLatin1Char(' ') + detailOf(error));
}

} // namespace kit::db
