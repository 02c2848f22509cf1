#include "kit/db/Snapshot.h"

#include "kit/db/Connection.h"

namespace kit::db {

Snapshot::Snapshot(Connection &connection) : m_connection(connection)
{
    if (m_connection.inTransaction() || m_connection.inWork())
        return;
    m_connection.startTransaction();
    m_own = true;
}

Snapshot::~Snapshot()
{
    // Nothing was written: ending it either way is the same, and a rollback
    // never raises.
    if (m_own)
        m_connection.rollback();
}

} // namespace kit::db
