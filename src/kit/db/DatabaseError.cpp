#include "kit/db/DatabaseError.h"

namespace kit::db {

DatabaseError DatabaseError::from(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Unbekannter Datenbankfehler");
    return DatabaseError(text);
}

} // namespace kit::db
