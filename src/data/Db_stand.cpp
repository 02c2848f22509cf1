#include "data/Db_stand.h"

#include "data/Db_zugriff.h"
#include "data/Main_dm.h"
#include "data/Operation.h"

#include <QStringList>
#include <algorithm>

namespace data {

bool version_aelter(const QString &stand, const QString &noetig)
{
    const QStringList a = stand.split(QLatin1Char('.'));
    const QStringList b = noetig.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const int x = i < a.size() ? a.at(i).trimmed().toInt() : 0;
        const int y = i < b.size() ? b.at(i).trimmed().toInt() : 0;
        if (x != y)
            return x < y;
    }
    return false;
}

} // namespace data

// The version row alone is not enough: a database of the program this one
// replaces may carry any version text, so the column every card needs is
// looked for as well.
int Tdb_zugriff::check_db_stand(QString &stand)
{
    kit::db::Query &q = dm_main->qry_db_stand;
    try {
        q.open();
        stand = q.fieldByName(QStringLiteral("ver_db")).asString();
        const bool spalten = q.fieldByName(QStringLiteral("spalten")).asInteger() > 0;
        q.close();
        return spalten && !data::version_aelter(stand, data::db_version_noetig) ? 1 : 0;
    } catch (const kit::Exception &e) {
        data::failRead(q, e,
                       QStringLiteral(" Der Stand der Datenbank kann nicht ermittelt werden."));
        return -1;
    }
}
