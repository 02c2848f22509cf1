/*
 * Checks the name column of a side-table row before it is written, and builds the German refusal
 * texts for these checks. checkName, checkOrtName and checkKategorieName all go through
 * checkedName. checkedName reads the column and lets a null pass. It then tests for a control
 * character and, where asked, for characters outside the 8-bit code page, and throws a refusal
 * carrying the message. checkKategorieName then also runs the caller's count query and refuses a
 * name that another group already has.
 */
#include "data/Kategorie_name.h"

#include "kit/db/DatabaseError.h"
#include "kit/db/Query.h"
#include "kit/db/Table.h"
#include "kit/text/Ansi.h"

#include <optional>

namespace data {

QString notAnsiMessage(const QString &field, const QString &text, const QString &where)
{
    // An empty result from notAnsi means the text fits; any other result is quoted in the message
    // as %3.
    const QString bad = kit::text::notAnsi(text);
    if (bad.isEmpty())
        return QString();
    // The three-string arg fills %1 to %3 in one pass, so a % sign inside a name or field is not
    // taken for a placeholder.
    return QStringLiteral("Das Feld „%1“%2 enthält Zeichen, die nicht gespeichert werden können: "
                          "„%3“. Es nimmt nur die Zeichen des Zeichensatzes Windows-1252 auf "
                          "(westeuropäische Buchstaben, Ziffern und Satzzeichen).")
        .arg(field, where, bad);
}

QString controlMessage(const QString &field, const QString &text, const QString &where)
{
    // Only the first control character is reported, since the loop returns as soon as it finds
    // one.
    for (const QChar c : text) {
        if (!kit::text::isControl(c))
            continue;
        QString was;
        // CR and LF share one wording; any other control character is named by its decimal code,
        // so ESC reads as code 27.
        if (c == QLatin1Char('\t'))
            was = QStringLiteral("einen Tabulator");
        else if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            was = QStringLiteral("einen Zeilenumbruch");
        else
            was = QStringLiteral("das Steuerzeichen mit dem Code %1").arg(c.unicode());
        return QStringLiteral("Das Feld „%1“%2 enthält %3. Es nimmt nur eine Zeile Text auf, "
                              "ohne Tabulator, Zeilenumbruch oder andere Steuerzeichen.")
            .arg(field, where, was);
    }
    return QString();
}

QString shownText(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        // A TAB, code 9, becomes U+2409 and DEL becomes U+2421; every other control character
        // becomes U+FFFD.
        if (!kit::text::isControl(c))
            continue;
        // The signs of the control pictures block; the codes 128 to 159
        // have none.
        if (c.unicode() < 0x20)
            c = QChar(0x2400 + c.unicode());
        else if (c.unicode() == 0x7f)
            c = QChar(0x2421);
        else
            c = QChar(0xfffd);
    }
    return out;
}

namespace {

// The row's text in the column, refused when it holds a control character or,
// with ansi, a character the code page cannot hold; nothing for a null.
std::optional<QString> checkedName(const kit::db::Table &row, const QString &column,
                                   const QString &field, bool ansi)
{
    const QVariant name = row.fieldValue(row.fieldIndex(column));
    if (name.isNull())
        return std::nullopt;
    QString message = controlMessage(field, name.toString());
    // The control check runs first, so a text that fails both checks reports its control
    // character.
    if (message.isEmpty() && ansi)
        message = notAnsiMessage(field, name.toString());
    if (!message.isEmpty())
        throw kit::db::DatabaseError::refusal(message);
    return name.toString();
}

} // namespace

void checkName(const kit::db::Table &row, const QString &column, const QString &field)
{
    // The returned name is dropped; only the throw matters here.
    checkedName(row, column, field, false);
}

void checkOrtName(const kit::db::Table &row)
{
    checkedName(row, QStringLiteral("ORTNAME"), QStringLiteral("Ort"), true);
}

void checkKategorieName(const kit::db::Table &row, kit::db::Query &others)
{
    const std::optional<QString> name =
        checkedName(row, QStringLiteral("ART_STIMME"), QStringLiteral("Kategorie"), true);
    // A null name skips the count query entirely.
    if (!name)
        return;
    const QString &text = *name;

    // A row without a key yet passes 0 for :stimme, so its name is compared against every group
    // whose key is not 0.
    const QVariant key = row.fieldValue(row.fieldIndex(QStringLiteral("STIMME_PK")));
    others.paramByName(QStringLiteral("name")).setAsString(text);
    others.paramByName(QStringLiteral("stimme")).setAsInteger(key.isNull() ? 0 : key.toInt());
    int count = 0;
    // The query is closed after success and after any error, so its next run opens afresh; the
    // error is rethrown unchanged.
    try {
        others.open();
        count = others.fieldByName(QStringLiteral("anzahl")).asInteger();
        others.close();
    } catch (...) {
        others.close();
        throw;
    }
    if (count > 0)
        throw kit::db::DatabaseError::refusal(
            QStringLiteral("Eine Kategorie „%1“ gibt es schon (Groß- und Kleinschreibung und "
                           "Akzente zählen dabei nicht). Mitglieder zweier Kategorien gleichen "
                           "Namens wären in Listen und Exporten nicht zu unterscheiden; bitte "
                           "wählen Sie einen anderen Namen.")
                .arg(text));
}

} // namespace data
