/*
 * Turns the field's held variant into plain values: each accessor returns a fixed empty value for
 * null (empty string, 0, 0.0, false, dateZero, empty bytes) and otherwise converts by the
 * variant's stored type.
 */
#include "kit/db/Field.h"

#include "kit/text/DateValue.h"
#include "kit/text/Numbers.h"

#include <QDateTime>

namespace kit::db {

QString Field::asString() const
{
    if (isNull())
        return QString();
    switch (m_value.typeId()) {
    case QMetaType::QDate:
        return m_value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = m_value.toDateTime();
        // A date-time whose time is exactly 00:00:00 is shown as a date only; any other time adds
        // hh:mm:ss.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
        return dt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(m_value.toByteArray());
    default:
        return m_value.toString();
    }
}

int Field::asInteger() const
{
    if (isNull())
        return 0;
    bool ok = false;
    const int v = m_value.toInt(&ok);
    // A value the variant cannot turn into an int, such as text held as bytes, goes through its
    // text form and strToInt.
    if (ok)
        return v;
    return kit::text::strToInt(asString());
}

double Field::asFloat() const
{
    return isNull() ? 0.0 : m_value.toDouble();
}

bool Field::asBoolean() const
{
    if (isNull())
        return false;
    return m_value.toBool();
}

QDate Field::asDate() const
{
    if (isNull())
        return kit::text::dateZero();
    if (m_value.typeId() == QMetaType::QDateTime)
        return m_value.toDateTime().date();
    const QDate d = m_value.toDate();
    // An invalid date gives dateZero, the same as null.
    return d.isValid() ? d : kit::text::dateZero();
}

QByteArray Field::asBytes() const
{
    if (isNull())
        return QByteArray();
    if (m_value.typeId() == QMetaType::QByteArray)
        return m_value.toByteArray();
    // Any other type is returned as the UTF-8 bytes of its text form.
    return m_value.toString().toUtf8();
}

} // namespace kit::db
