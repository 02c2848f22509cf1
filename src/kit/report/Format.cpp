/*
 * Turns field values into report text. Dates go through a small pattern language of d, m and y
 * runs with German day and month names, doubles use German decimal notation, and everything else
 * uses QVariant's own text. The helpers in the anonymous namespace measure a letter run and render
 * it as a number or a name.
 */
#include "kit/report/Format.h"

#include <QLocale>

namespace kit::report {

namespace {

const char *const kMonths[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                               "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
const char *const kMonthsShort[] = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                                    "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
const char *const kDays[] = {"Montag",  "Dienstag", "Mittwoch", "Donnerstag",
                             "Freitag", "Samstag",  "Sonntag"};
const char *const kDaysShort[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};

// Counts the letters from `at` that equal the letter there regardless of case, so in "ddMM.yy" at
// 0 the run is 2 and at 2 it is also 2.
int runLength(const QString &pattern, qsizetype at)
{
    const QChar c = pattern.at(at).toLower();
    qsizetype end = at;
    while (end < pattern.size() && pattern.at(end).toLower() == c)
        ++end;
    return int(end - at);
}

QString twoDigits(int n)
{
    // Pads to two digits with a leading zero, so 5 gives "05".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Days and months alike: one letter the number, two the number in two digits,
// three the short name, more the full name.
QString numberOrName(int letters, int number, const char *shortName, const char *fullName)
{
    if (letters == 1)
        return QString::number(number);
    if (letters == 2)
        return twoDigits(number);
    // Four or more letters all give the full name.
    return QString::fromUtf8(letters == 3 ? shortName : fullName);
}

} // namespace

QString formatDate(const QDate &date, const QString &pattern)
{
    // An invalid date yields empty text, whatever the pattern is.
    if (!date.isValid())
        return {};
    QString out;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i).toLower();
        // Only d, m and y in either case start a field; any other character, including a letter,
        // is copied as it stands.
        if (c != u'd' && c != u'm' && c != u'y') {
            out += pattern.at(i++);
            continue;
        }
        // A whole run is used at once, so "d.m.yy" for 5 March 2024 gives "5.3.24".
        const int n = runLength(pattern, i);
        i += n;
        if (c == u'd') {
            // For d, three or more letters give the weekday name rather than the day number;
            // QDate::dayOfWeek counts Monday as 1, so it is shifted to index the arrays.
            out += numberOrName(n, date.day(), kDaysShort[date.dayOfWeek() - 1],
                                kDays[date.dayOfWeek() - 1]);
        } else if (c == u'm') {
            out += numberOrName(n, date.month(), kMonthsShort[date.month() - 1],
                                kMonths[date.month() - 1]);
        } else {
            // One or two y's give the last two digits of the year (2024 gives "24"), and more y's
            // give at least four digits.
            if (n <= 2)
                out += twoDigits(date.year() % 100);
            else
                out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
        }
    }
    return out;
}

QString formatValue(const QVariant &value, const QString &datePattern)
{
    if (value.isNull())
        return {};
    // An empty pattern falls back to the short date, so a date never prints in QVariant's own
    // form.
    const QString &pattern = datePattern.isEmpty() ? kShortDate : datePattern;
    switch (value.typeId()) {
    case QMetaType::QDate:
        return formatDate(value.toDate(), pattern);
    case QMetaType::QDateTime:
        return formatDate(value.toDateTime().date(), pattern);
    case QMetaType::Double:
    case QMetaType::Float: {
        // German notation without a group separator and with the shortest exact digits, so 1234.5
        // prints as "1234,5" and 2.0 prints as "2".
        QLocale german(QLocale::German, QLocale::Germany);
        german.setNumberOptions(QLocale::OmitGroupSeparator);
        return german.toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    default:
        return value.toString();
    }
}

} // namespace kit::report
