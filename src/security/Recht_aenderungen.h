#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <optional>

// What the rights editor wrote to table rolle, row by row: each row as it
// was read before the editor first wrote it and as the editor last wrote it.
// When the server cannot give the accounts the rights these rows say, they
// are put back, so that the program does not read rights the server does
// not give. Another user works on the same table: a row is put back only
// while it still holds what this editor wrote, and the row as it was read
// comes back only while no row has its name.
class Recht_aenderungen
{
public:
    // A row as the table wrote it (see kit::db::Table::written).
    void geschrieben(const QSqlRecord &vorher, const QSqlRecord &nachher);

    // Puts the rows back in one transaction on dm_main's connection and
    // forgets them. Gives the sentences that say so, to follow the refusal in
    // its box; empty when nothing was written.
    QString zuruecksetzen();

private:
    struct Zeile
    {
        QString name;
        QVariant recht; // invalid for NULL
        bool operator==(const Zeile &other) const;
    };
    struct Aenderung
    {
        std::optional<Zeile> vorher, nachher;
    };

    static std::optional<Zeile> zeile(const QSqlRecord &record);

    QList<Aenderung> m_aenderungen;
};
