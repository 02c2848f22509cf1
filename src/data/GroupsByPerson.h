#pragma once

#include <span>
#include <vector>

namespace kit::db {
class Query;
}

namespace data {

// Every voice-group assignment, looked up by member. The member list and the
// member tree read person in name order and take each member's groups from
// here: joining them on the server costs an index lookup per member, which
// takes longer than sending both tables whole.
class GroupsByPerson
{
public:
    // Reads the statement's rows of person_fk and stimme_fk, which must come
    // sorted by both; a pair that repeats the one before is taken once.
    // Raises kit::Exception.
    explicit GroupsByPerson(const kit::db::Query &query);

    // The member's group keys in key order, each once.
    std::span<const int> of(int person) const;

private:
    std::vector<int> m_persons;
    std::vector<int> m_groups;
};

} // namespace data
