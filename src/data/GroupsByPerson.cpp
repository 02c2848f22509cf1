#include "data/GroupsByPerson.h"

#include "kit/db/RowStream.h"

#include <algorithm>

namespace data {

GroupsByPerson::GroupsByPerson(const kit::db::Query &query)
{
    kit::db::RowStream rows(query);
    const int person = rows.fieldIndex(QStringLiteral("person_fk"));
    const int group = rows.fieldIndex(QStringLiteral("stimme_fk"));
    while (rows.next()) {
        m_persons.push_back(rows.integer(person));
        m_groups.push_back(rows.integer(group));
    }
}

std::span<const int> GroupsByPerson::of(int person) const
{
    const auto [first, last] = std::equal_range(m_persons.cbegin(), m_persons.cend(), person);
    const auto at = std::size_t(first - m_persons.cbegin());
    return std::span<const int>(m_groups).subspan(at, std::size_t(last - first));
}

} // namespace data
