#pragma once

namespace kit::db {

class Connection;

// Several reads that must see the database in one state, though other users
// write between them. Outside a transaction they get one of their own, which
// writes nothing and ends with the snapshot; inside one they see its state.
class Snapshot
{
public:
    // Raises DatabaseError when the transaction cannot start.
    explicit Snapshot(Connection &connection);
    ~Snapshot();
    Snapshot(const Snapshot &) = delete;
    Snapshot &operator=(const Snapshot &) = delete;

private:
    Connection &m_connection;
    bool m_own = false;
};

} // namespace kit::db
