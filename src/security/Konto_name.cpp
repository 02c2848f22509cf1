/*
 * Checks account names and passwords against the server's limits before any statement is built,
 * throwing kit::Exception with a German reason at the first rule broken.
 */
#include "security/Konto_name.h"

#include "kit/core/Exception.h"
#include "kit/text/Ansi.h"

namespace security {

namespace {

bool control(QChar c)
{
    // C0 controls below 0x20, NUL among them, and DEL with the C1 range 0x7f to 0x9f.
    return c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() <= 0x9f);
}

} // namespace

void check_konto_name(const QString &name)
{
    if (name.isEmpty())
        throw kit::Exception(QStringLiteral("Der Benutzername darf nicht leer sein."));
    // Size counts UTF-16 units, so a character outside the BMP counts twice toward the limit.
    if (name.size() > konto_name_max)
        throw kit::Exception(QStringLiteral("Der Benutzername darf höchstens %1 Zeichen lang sein.")
                                 .arg(konto_name_max));
    for (const QChar c : name) {
        if (control(c))
            throw kit::Exception(
                QStringLiteral("Der Benutzername darf keine Steuerzeichen enthalten."));
    }
    // Runs after the control check, so a name with a tab at its end reports the control character.
    if (name.front() == QLatin1Char(' ') || name.back() == QLatin1Char(' '))
        throw kit::Exception(QStringLiteral(
            "Der Benutzername darf nicht mit einem Leerzeichen beginnen oder enden."));
    // The server keeps the grants of a name beyond ASCII under a garbled
    // name: after its restart the account would lose them.
    for (const QChar c : name) {
        if (c.unicode() > 0x7e)
            throw kit::Exception(QStringLiteral(
                "Der Benutzername darf nur ASCII-Zeichen enthalten (keine Umlaute)."));
    }
}

void check_passwort(const QString &password)
{
    if (password.contains(QChar(0)))
        throw kit::Exception(QStringLiteral("Das Passwort darf kein Nullzeichen enthalten."));
    // A non-empty result from kit::text::notAnsi refuses the password.
    if (!kit::text::notAnsi(password).isEmpty())
        throw kit::Exception(
            QStringLiteral("Das Passwort enthält Zeichen ausserhalb von Windows-1252."));
}

} // namespace security
