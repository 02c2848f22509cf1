#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace kit::report {

// Date patterns as the report designer writes them: d, dd (day), ddd, dddd
// (weekday), m, mm (month number), mmm, mmmm (month name), yy, yyyy (year);
// anything else is copied. Names are German.
inline const QString kLongDate = QStringLiteral("dd. mmmm yyyy"); // "05. März 2024"
inline const QString kShortDate = QStringLiteral("dd.mm.yyyy");   // the German short date

QString formatDate(const QDate &date, const QString &pattern);

// The text a field value prints as. Dates (QDate, QDateTime) use the pattern,
// or the short date when it is empty; a null value is empty.
QString formatValue(const QVariant &value, const QString &datePattern = {});

} // namespace kit::report
