/*
 * Converts between dates and a double that counts days from 1899-12-30, with the time of day as
 * the fraction. For example, 1900-01-01 12:00 gives 2 + 0.5 = 2.5, and fromDateValue(2.5) gives
 * that moment back.
 */
#include "kit/text/DateValue.h"

#include <cmath>

namespace kit::text {

QDate dateZero()
{
    return QDate(1899, 12, 30);
}

bool isDateZero(const QDate &date)
{
    return date == dateZero();
}

double toDateValue(const QDate &date)
{
    return double(dateZero().daysTo(date));
}

double toDateValue(const QDateTime &when)
{
    const double days = toDateValue(when.date());
    // The fraction of the day is taken from milliseconds, so 06:00 gives 0.25.
    const double fraction = when.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the date 0 the fraction counts away from zero, as the platform does.
    return days < 0 ? days - fraction : days + fraction;
}

QDateTime fromDateValue(double value)
{
    const double whole = std::trunc(value);
    // fabs makes a negative value such as -1.25 yield day -1 at 06:00, which mirrors toDateValue.
    const double fraction = std::fabs(value - whole);
    const QDate date = dateZero().addDays(qint64(whole));
    // The modulo keeps the rounded time below one day: a fraction that rounds up to a whole day
    // gives midnight of the same date.
    return QDateTime(
        date, QTime::fromMSecsSinceStartOfDay(int(std::llround(fraction * 86400000.0)) % 86400000));
}

} // namespace kit::text
