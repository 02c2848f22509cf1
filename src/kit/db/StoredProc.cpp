/*
 * Calls a stored procedure in up to three statements on one connection. A bound SET puts each
 * argument into a session variable named after the procedure and the argument's position, the CALL
 * passes those variables, and a SELECT reads the variables of INOUT and OUT arguments back into
 * their Params. The session variables hold the values from one statement to the next.
 */
#include "kit/db/StoredProc.h"

#include "kit/db/DatabaseError.h"

namespace kit::db {

StoredProc::StoredProc(Connection &connection, QString name, QString procedure)
    : m_connection(connection), m_name(std::move(name)), m_procedure(std::move(procedure))
{
}

void StoredProc::addParam(const QString &name, Direction direction)
{
    m_declared.append({Param(name), direction});
}

Param &StoredProc::paramByName(const QString &name)
{
    for (Declared &d : m_declared) {
        if (d.param.name().compare(name, Qt::CaseInsensitive) == 0)
            return d.param;
    }
    throw DatabaseError(QStringLiteral("Parameter '%1' nicht gefunden").arg(name));
}

QString StoredProc::variable(int index) const
{
    // The procedure "calc" and the index 1 give "@hv_calc_1".
    return QStringLiteral("@hv_%1_%2").arg(m_procedure).arg(index);
}

void StoredProc::execute()
{
    QStringList sets;
    QStringList args;
    for (int i = 0; i < m_declared.size(); ++i) {
        sets.append(QStringLiteral("%1 = :p%2").arg(variable(i)).arg(i));
        args.append(variable(i));
    }
    if (!sets.isEmpty()) {
        Query set(m_connection, m_name, {QStringLiteral("SET ") + sets.join(QStringLiteral(", "))});
        for (int i = 0; i < m_declared.size(); ++i) {
            const Declared &d = m_declared.at(i);
            // An Out argument's variable is set to NULL, never to its Param's value, so no earlier
            // value stands in it.
            set.paramByName(QStringLiteral("p%1").arg(i))
                .setValue(d.direction == Direction::Out ? QVariant() : d.param.value());
        }
        set.execute();
    }
    Query call(m_connection, m_name,
               {QStringLiteral("CALL %1(%2)").arg(m_procedure, args.join(QStringLiteral(", ")))});
    call.execute();

    QStringList outs;
    for (int i = 0; i < m_declared.size(); ++i) {
        if (m_declared.at(i).direction != Direction::In)
            outs.append(QStringLiteral("%1 AS v%2").arg(variable(i)).arg(i));
    }
    // With only In arguments nothing is read back.
    if (outs.isEmpty())
        return;
    Query get(m_connection, m_name, {QStringLiteral("SELECT ") + outs.join(QStringLiteral(", "))});
    get.open();
    for (int i = 0; i < m_declared.size(); ++i) {
        if (m_declared.at(i).direction != Direction::In)
            m_declared[i].param.setValue(get.fieldByName(QStringLiteral("v%1").arg(i)).value());
    }
    get.close();
}

} // namespace kit::db
