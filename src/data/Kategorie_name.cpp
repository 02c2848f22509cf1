#include "data/Kategorie_name.h"

#include "kit/db/DatabaseError.h"
#include "kit/db/Query.h"
#include "kit/db/Table.h"
#include "kit/text/Ansi.h"

namespace data {

QString notAnsiMessage(const QString &field, const QString &text)
{
    const QString bad = kit::text::notAnsi(text);
    if (bad.isEmpty())
        return QString();
    return QStringLiteral("Das Feld „%1“ enthält Zeichen, die nicht gespeichert werden können: "
                          "„%2“. Es nimmt nur die Zeichen des Zeichensatzes Windows-1252 auf "
                          "(westeuropäische Buchstaben, Ziffern und Satzzeichen).")
        .arg(field, bad);
}

void checkOrtName(const kit::db::Table &row)
{
    const QVariant name = row.fieldValue(row.fieldIndex(QStringLiteral("ORTNAME")));
    if (name.isNull())
        return;
    const QString message = notAnsiMessage(QStringLiteral("Ort"), name.toString());
    if (!message.isEmpty())
        throw kit::db::DatabaseError(message);
}

void checkKategorieName(const kit::db::Table &row, kit::db::Query &others)
{
    const int nameColumn = row.fieldIndex(QStringLiteral("ART_STIMME"));
    const QVariant name = row.fieldValue(nameColumn);
    if (name.isNull())
        return;
    const QString text = name.toString();
    const QString message = notAnsiMessage(QStringLiteral("Kategorie"), text);
    if (!message.isEmpty())
        throw kit::db::DatabaseError(message);

    const QVariant key = row.fieldValue(row.fieldIndex(QStringLiteral("STIMME_PK")));
    others.paramByName(QStringLiteral("name")).setAsString(text);
    others.paramByName(QStringLiteral("stimme")).setAsInteger(key.isNull() ? 0 : key.toInt());
    int count = 0;
    try {
        others.open();
        count = others.fieldByName(QStringLiteral("anzahl")).asInteger();
        others.close();
    } catch (...) {
        others.close();
        throw;
    }
    if (count > 0)
        throw kit::db::DatabaseError(
            QStringLiteral("Eine Kategorie „%1“ gibt es schon (Groß- und Kleinschreibung und "
                           "Akzente zählen dabei nicht). Mitglieder zweier Kategorien gleichen "
                           "Namens wären in Listen und Exporten nicht zu unterscheiden; bitte "
                           "wählen Sie einen anderen Namen.")
                .arg(text));
}

} // namespace data
