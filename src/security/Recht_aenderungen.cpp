/*
 * Collects the rights editor's writes as before/after pairs and undoes them in one transaction on
 * request. geschrieben merges each write into the list; zuruecksetzen empties it first, then
 * removes written rows and restores read ones, and returns sentences for the caller's message.
 */
#include "security/Recht_aenderungen.h"

#include "data/Main_dm.h"
#include "kit/core/Exception.h"

#include <QStringList>

namespace {

const QString kZurueckgesetzt =
    QStringLiteral(" Ihre Änderungen in „Rechte bearbeiten“ wurden deshalb zurückgesetzt; tragen "
                   "Sie sie erneut ein, wenn der Server die Rechte wieder setzen kann.");
const QString kVonAnderen = QStringLiteral(
    " Nicht zurückgesetzt wurde, was inzwischen ein anderer Benutzer geändert hat: %1.");
const QString kNichtZurueck =
    QStringLiteral(" Ihre Änderungen in „Rechte bearbeiten“ konnten nicht zurückgesetzt werden; "
                   "sie stehen in der Tabelle, gelten auf dem Server aber nicht.");

void setze_zeile(kit::db::Query &q, const QString &name, const QVariant &recht)
{
    q.paramByName(QStringLiteral("name")).setAsString(name);
    q.paramByName(QStringLiteral("recht")).setValue(recht);
}

} // namespace

bool Recht_aenderungen::Zeile::operator==(const Zeile &other) const
{
    // Byte for byte, as the put-back compares: a right in small letters is
    // another right.
    return name == other.name && recht.isNull() == other.recht.isNull() &&
           recht.toString() == other.recht.toString();
}

std::optional<Recht_aenderungen::Zeile> Recht_aenderungen::zeile(const QSqlRecord &record)
{
    // An empty record means no row, so an insert is noted as {none, row} and a delete as {row,
    // none}.
    if (record.isEmpty())
        return std::nullopt;
    const QVariant recht = record.value(QStringLiteral("recht"));
    return Zeile{record.value(QStringLiteral("name")).toString(),
                 recht.isNull() ? QVariant() : QVariant(recht.toString())};
}

void Recht_aenderungen::geschrieben(const QSqlRecord &vorher, const QSqlRecord &nachher)
{
    const std::optional<Zeile> alt = zeile(vorher);
    const std::optional<Zeile> neu = zeile(nachher);
    // A row written again keeps what it held before the first write.
    if (alt) {
        // E.g. a row read as (ANNA, LESEN), written as (ANNA, X), then as (ANNA, LESEN) again: the
        // second write finds the entry whose after is (ANNA, X), sets it back to (ANNA, LESEN),
        // and the entry goes.
        for (qsizetype i = 0; i < m_aenderungen.size(); ++i) {
            Aenderung &a = m_aenderungen[i];
            if (a.nachher && *a.nachher == *alt) {
                a.nachher = neu;
                // Both sides empty, an insert later deleted, also count as equal.
                if (a.vorher == a.nachher)
                    m_aenderungen.removeAt(i);
                return;
            }
        }
    }
    if (alt != neu)
        m_aenderungen.append({alt, neu});
}

QString Recht_aenderungen::zuruecksetzen()
{
    if (m_aenderungen.isEmpty())
        return {};
    // The list is forgotten before any statement runs, so after a failure a second call returns
    // empty.
    const QList<Aenderung> aenderungen = m_aenderungen;
    m_aenderungen.clear();
    kit::db::Query &weg = dm_main->qry_recht_weg;
    kit::db::Query &wieder = dm_main->qry_recht_wieder;
    int zurueck = 0;
    QStringList andere;
    try {
        dm_main->my_mtg.startTransaction();
        // First every row written goes, then the rows read come back: a
        // renamed row may have taken the name of another.
        QList<bool> frei;
        for (const Aenderung &a : aenderungen) {
            bool ist_frei = true;
            if (a.nachher) {
                setze_zeile(weg, a.nachher->name, a.nachher->recht);
                weg.execute();
                // Only exactly one row affected marks the entry free; otherwise its written name
                // goes to andere.
                ist_frei = weg.rowsAffected() == 1;
            }
            frei.append(ist_frei);
        }
        for (qsizetype i = 0; i < aenderungen.size(); ++i) {
            const Aenderung &a = aenderungen.at(i);
            if (!frei.at(i)) {
                andere << a.nachher->name;
                continue;
            }
            if (a.vorher) {
                setze_zeile(wieder, a.vorher->name, a.vorher->recht);
                wieder.execute();
                if (wieder.rowsAffected() != 1) {
                    andere << a.vorher->name;
                    continue;
                }
            }
            // Counts inserts merely removed as well as rows restored.
            ++zurueck;
        }
        dm_main->my_mtg.commit();
    } catch (const kit::Exception &) {
        dm_main->my_mtg.rollback();
        // The rollback undoes every statement of this call; the entries stay forgotten.
        return kNichtZurueck;
    }
    // E.g. one entry put back and one for ANNA not: kZurueckgesetzt followed by kVonAnderen with
    // "ANNA" in quotes; with none put back only the second sentence.
    QString text = zurueck > 0 ? kZurueckgesetzt : QString();
    if (!andere.isEmpty()) {
        for (QString &name : andere)
            name = QLatin1Char('"') + name + QLatin1Char('"');
        text += kVonAnderen.arg(andere.join(QStringLiteral(", ")));
    }
    return text;
}
