#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

namespace kit::report {

// One row of a dataset: field name -> value. Field names are matched without
// regard to letter case. Values print as text; QDate and QDateTime values take
// the date format of the text object that shows them; a null value prints empty.
// A control character of a value (a TAB, a line end) prints as a blank, so the
// value stays on its line; only a wrapped text object keeps its line feeds.
class Row
{
public:
    Row() = default;
    Row(std::initializer_list<std::pair<QString, QVariant>> fields);

    void set(const QString &field, const QVariant &value);
    bool has(const QString &field) const;
    // A null QVariant for a field the row lacks.
    QVariant value(const QString &field) const;

    // The form under which a field name is looked up.
    static QString key(const QString &field) { return field.toCaseFolded(); }
    // By a key made with key(); nullptr when the row lacks the field.
    const QVariant *find(const QString &foldedKey) const;

private:
    QHash<QString, QVariant> m_values;
};

// The rows a template reads under one name, in the order given (the report
// prints them in this order). The caller fills it, typically from a query.
struct Dataset
{
    QString name;
    QList<Row> rows;
};

// The datasets of one report run, found by name without regard to case.
class Datasets
{
public:
    Datasets() = default;
    Datasets(std::initializer_list<Dataset> sets);

    // Replaces a dataset of the same name.
    void add(Dataset dataset);
    const Dataset *find(const QString &name) const;
    const QList<Dataset> &all() const { return m_sets; }

private:
    QList<Dataset> m_sets;
};

} // namespace kit::report
