/*
 * Builds account statements as text: names and passwords go through sql_text as quoted literals,
 * roles through rolle as backtick identifiers, and each statement builder only joins those pieces
 * with fixed keywords.
 */
#include "security/Konto_sql.h"

#include "kit/core/Exception.h"

namespace security {

QString sql_text(const QString &text)
{
    QString out;
    // Two extra for the quotes; each escape makes the result longer still.
    out.reserve(text.size() + 2);
    out += QLatin1Char('\'');
    for (const QChar c : text) {
        // E.g. O'Brien becomes 'O''Brien' and a\b becomes 'a\\b'.
        if (c == QLatin1Char('\''))
            out += QLatin1String("''");
        else if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c.unicode() == 0)
            out += QLatin1String("\\0");
        else
            out += c;
    }
    out += QLatin1Char('\'');
    return out;
}

QString konto(const QString &name, const QString &host)
{
    if (name.isEmpty())
        throw kit::Exception(QStringLiteral("Der Benutzername darf nicht leer sein."));
    // E.g. ("anna", "%") gives 'anna'@'%'; only the name is checked for empty.
    return sql_text(name) + QLatin1Char('@') + sql_text(host);
}

QString rolle(const QString &role)
{
    QString quoted = role;
    // E.g. a`b becomes `a``b`.
    quoted.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + quoted + QLatin1Char('`');
}

QString create_statement(const QString &konto, const QString &password)
{
    return QStringLiteral("create user ") + konto + QStringLiteral(" identified by ") +
           sql_text(password);
}

QString password_statement(const QString &konto, const QString &password)
{
    return QStringLiteral("alter user ") + konto + QStringLiteral(" identified by ") +
           sql_text(password);
}

QString grant_statement(const QString &rolle_name, const QString &konto)
{
    return QStringLiteral("grant ") + rolle(rolle_name) + QStringLiteral(" to ") + konto;
}

QString lock_statement(const QString &konto, bool active)
{
    // true unlocks the account, false locks it.
    return QStringLiteral("alter user ") + konto +
           (active ? QStringLiteral(" account unlock") : QStringLiteral(" account lock"));
}

QString drop_statement(const QString &konto)
{
    return QStringLiteral("drop user ") + konto;
}

} // namespace security
