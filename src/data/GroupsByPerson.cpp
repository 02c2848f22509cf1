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
        const int p = rows.integer(person), g = rows.integer(group);
        // Older versions could store an assignment twice; sorted, the second
        // follows the first and is left out here rather than by the server.
        if (!m_persons.empty() && m_persons.back() == p && m_groups.back() == g)
            continue;
        m_persons.push_back(p);
        m_groups.push_back(g);
    }
}

std::span<const int> GroupsByPerson::of(int person) const
{
    const auto [first, last] = std::equal_range(m_persons.cbegin(), m_persons.cend(), person);
    const auto at = std::size_t(first - m_persons.cbegin());
    return std::span<const int>(m_groups).subspan(at, std::size_t(last - first));
}

} // namespace data
