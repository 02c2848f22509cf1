#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace kit::db {

// One column value of the current row. On a finished result every field is
// null, so a read past the end sees empty values.
class Field
{
public:
    Field(QString name, QVariant value) : m_name(std::move(name)), m_value(std::move(value)) {}

    const QString &name() const { return m_name; }
    const QVariant &value() const { return m_value; }
    bool isNull() const { return m_value.isNull() || !m_value.isValid(); }

    // Text form: decimal digits for numbers, the text as stored, "" for null,
    // dates as dd.MM.yyyy.
    QString asString() const;
    // 0 for null; raises kit::ConvertError for a text that is no integer.
    int asInteger() const;
    double asFloat() const;
    bool asBoolean() const;
    // The date 0 (1899-12-30) for null.
    QDate asDate() const;
    QByteArray asBytes() const;

private:
    QString m_name;
    QVariant m_value;
};

} // namespace kit::db
