#pragma once

#include <QString>

// The schema a member database must have for this program. db/schema.sql
// writes this version into rolle's row ver_db, and scripts/db-server upgrade
// brings an older database to it; both change together.
namespace data {

inline const QString db_version_noetig = QStringLiteral("1.8.5.0");

// Compares dotted versions part by part as numbers ("1.10" is newer than
// "1.9"); a missing or non-numeric part counts as 0, blanks around a part are
// ignored.
bool version_aelter(const QString &stand, const QString &noetig);

} // namespace data
