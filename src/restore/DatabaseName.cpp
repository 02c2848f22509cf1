/*
 * Checks a database name from the command line. nameFits applies the character and length rule,
 * and nameChecked adds the names the server keeps for itself. A new database gets a stricter list
 * than an existing one.
 */
#include "restore/DatabaseName.h"

#include "restore/Words.h"

#include <QByteArray>
#include <QRegularExpression>

namespace restore {

namespace {

bool serversOwn(const QByteArray &lower)
{
    // The caller passes the name in lower case, so MySQL or SYS match too.
    return lower == "mysql" || lower == "information_schema" || lower == "performance_schema" ||
           lower == "sys";
}

} // namespace

bool nameFits(QByteArrayView name, bool dash)
{
    static const QRegularExpression rule("^[A-Za-z0-9_-]{1,64}$");
    // The name is read as Latin-1, so every byte is one character and any byte above 127 fails the
    // pattern. With dash false, a '-' fails afterwards; for example my-db fits only with dash.
    return rule.match(QString::fromLatin1(name)).hasMatch() && (dash || !name.contains('-'));
}

Exit nameChecked(QByteArrayView name, bool existing)
{
    const QByteArray text = name.toByteArray();
    if (!nameFits(name, existing)) {
        tell("Ungültiger Datenbankname „" + text + "“: erlaubt sind 1 bis 64 Buchstaben (ohne "
             "Umlaute), Ziffern" + (existing ? ", _ und -." : " und _.") + "\n");
        return Exit::Usage;
    }
    const QByteArray lower = text.toLower();
    if (existing && serversOwn(lower)) {
        tell("Die Datenbank „" + text + "“ gehört dem Server und ist keine Mitgliederdatenbank.\n");
        return Exit::Usage;
    }
    // For a new name, test and any name starting with test_ in any case (such as Test_x) are
    // refused, on top of the server's own names.
    if (!existing && (serversOwn(lower) || lower == "test" || lower.startsWith("test_") ||
                      lower == "harvelon_konten")) {
        tell("Den Datenbanknamen „" + text + "“ behält sich der Server vor; bitte einen anderen "
             "wählen.\n");
        return Exit::Usage;
    }
    return Exit::Done;
}

} // namespace restore
