/*
 * Holds report rows and the named sets of rows, matching field names and dataset names without
 * regard to letter case. Rows store each field under its case-folded name, and Datasets keeps its
 * sets in a list searched in order.
 */
#include "kit/report/Dataset.h"

namespace kit::report {

// A later pair whose name folds to the same key overrides an earlier one, so {{"Name", 1},
// {"NAME", 2}} leaves one field holding 2.
Row::Row(std::initializer_list<std::pair<QString, QVariant>> fields)
{
    for (const auto &[name, value] : fields)
        set(name, value);
}

void Row::set(const QString &field, const QVariant &value)
{
    // QHash::insert replaces the value of a key already present.
    m_values.insert(key(field), value);
}

bool Row::has(const QString &field) const
{
    return m_values.contains(key(field));
}

QVariant Row::value(const QString &field) const
{
    return m_values.value(key(field));
}

// No folding happens here, so the caller must pass a key made by Row::key, which lets a lookup
// repeated for many rows fold the name only once.
const QVariant *Row::find(const QString &foldedKey) const
{
    const auto it = m_values.constFind(foldedKey);
    return it == m_values.cend() ? nullptr : &it.value();
}

Datasets::Datasets(std::initializer_list<Dataset> sets)
{
    for (const Dataset &set : sets)
        add(set);
}

void Datasets::add(Dataset dataset)
{
    for (Dataset &existing : m_sets) {
        if (existing.name.compare(dataset.name, Qt::CaseInsensitive) == 0) {
            // The replaced set keeps its place in the list, and the new spelling of the name is
            // kept.
            existing = std::move(dataset);
            return;
        }
    }
    m_sets.append(std::move(dataset));
}

const Dataset *Datasets::find(const QString &name) const
{
    for (const Dataset &set : m_sets) {
        if (set.name.compare(name, Qt::CaseInsensitive) == 0)
            return &set;
    }
    return nullptr;
}

} // namespace kit::report
