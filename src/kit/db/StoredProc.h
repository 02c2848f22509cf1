#pragma once

#include "kit/db/Query.h"

namespace kit::db {

// A stored procedure call. Every argument travels through a session variable
// that a bound statement sets, so no value is ever pasted into the CALL; after
// the call the INOUT and OUT parameters are read back from their variables.
class StoredProc
{
public:
    enum class Direction { In, InOut, Out };

    StoredProc(Connection &connection, QString name, QString procedure);

    const QString &name() const { return m_name; }
    const QString &procedure() const { return m_procedure; }
    void addParam(const QString &name, Direction direction);
    Param &paramByName(const QString &name);

    void execute();
    void close() {}

private:
    struct Declared
    {
        Param param;
        Direction direction;
    };
    QString variable(int index) const;

    Connection &m_connection;
    QString m_name;
    QString m_procedure;
    QList<Declared> m_declared;
};

} // namespace kit::db
