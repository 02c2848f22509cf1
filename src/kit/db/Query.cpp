/*
 * Runs one statement through a forward-only QSqlQuery and reads its result one row at a time.
 * setSql parses the text once into a form with "?" placeholders and a list of names in the order
 * they stand. run prepares that form on a QSqlQuery that is kept across runs until the
 * connection's generation changes, then binds each placeholder from the parameter of that name.
 * open leaves the query active on its first row with the column names cached, while execute reads
 * past every result and finishes. Each run closes the previous result first.
 */
#include "kit/db/Query.h"

#include "kit/db/Connection.h"
#include "kit/db/DatabaseError.h"
#include "kit/db/SqlText.h"

#include <QSqlError>
#include <QSqlRecord>

namespace kit::db {

Query::Query(Connection &connection, QString name, QStringList sql)
    : m_connection(connection), m_name(std::move(name))
{
    // m_params is still empty here, so every parameter of the first text starts without a value.
    setSql(sql);
}

Query::~Query() = default;

void Query::setSql(const QStringList &lines)
{
    close();
    // The prepared query belongs to the old text; dropping it makes the next run prepare the new
    // one.
    m_query.reset();
    m_sql = lines;
    buildParams();
}

void Query::buildParams()
{
    // Each distinct name, compared without case, gets one Param in the order of its first use:
    // ":id or :ID or :x" gives the order [id, ID, x] but the params [id, x].
    const ParsedSql parsed = parseParameters(text());
    m_prepared = parsed.text;
    m_order = parsed.names;
    QList<Param> params;
    for (const QString &n : parsed.names) {
        const bool known = std::any_of(params.cbegin(), params.cend(), [&](const Param &p) {
            return p.name().compare(n, Qt::CaseInsensitive) == 0;
        });
        if (known)
            continue;
        Param p(n);
        // A name that also stood in the old text carries its value over.
        for (const Param &old : std::as_const(m_params)) {
            if (old.name().compare(n, Qt::CaseInsensitive) == 0)
                p.setValue(old.value());
        }
        params.append(p);
    }
    m_params = params;
}

Param &Query::paramByName(const QString &name)
{
    for (Param &p : m_params) {
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return p;
    }
    throw DatabaseError(QStringLiteral("Parameter '%1' nicht gefunden").arg(name));
}

void Query::run(bool select)
{
    close();
    m_connection.ensureLive();
    QSqlDatabase db = m_connection.handle();
    // A connection opened again since the last run has a new generation, so the statement is
    // prepared once more on the current handle.
    if (!m_query || m_generation != m_connection.generation()) {
        m_query = std::make_unique<QSqlQuery>(db);
        m_query->setForwardOnly(true);
        m_generation = m_connection.generation();
        // A text without parameters is not prepared and runs below through exec(text). A failed
        // prepare drops the query, so the next run tries again.
        if (!m_order.isEmpty() && !m_query->prepare(m_prepared)) {
            const QSqlError error = m_query->lastError();
            m_query.reset();
            throw DatabaseError::from(error);
        }
    }
    bool ok = false;
    if (m_order.isEmpty()) {
        ok = m_query->exec(m_prepared);
    } else {
        // Binding goes by position: the i-th "?" takes the value of the i-th name, so a name used
        // twice is bound twice from one Param.
        for (int i = 0; i < m_order.size(); ++i) {
            QVariant v = paramByName(m_order.at(i)).value();
            // An unset parameter is bound as a null string, so the server gets NULL rather than an
            // invalid variant.
            if (!v.isValid())
                v = QVariant(QMetaType::fromType<QString>());
            m_query->bindValue(i, v);
        }
        ok = m_query->exec();
    }
    if (!ok) {
        const QSqlError error = m_query->lastError();
        m_query->finish();
        throw DatabaseError::from(error);
    }
    m_rowsAffected = m_query->numRowsAffected();
    if (select) {
        m_active = true;
        // The column names are read once: QSqlQuery::record() copies the
        // whole row each time it is asked.
        m_columns = m_query->record();
        m_names.clear();
        for (int i = 0; i < m_columns.count(); ++i)
            m_names.append(m_columns.fieldName(i));
        // For an empty result m_eof is true at once, while the query stays active with its column
        // names.
        m_eof = !m_query->next();
    } else {
        // Drain what a CALL may send back, so the connection is free again.
        while (m_query->nextResult()) {
        }
        m_query->finish();
    }
}

void Query::open()
{
    run(true);
}

void Query::execute()
{
    run(false);
}

void Query::close()
{
    // Only an open result still needs finishing; execute has already finished its own.
    if (m_query && m_active)
        m_query->finish();
    m_active = false;
    m_eof = true;
}

void Query::next()
{
    if (!m_active || m_eof)
        return;
    m_eof = !m_query->next();
}

Field Query::fieldByName(const QString &name) const
{
    return field(fieldIndex(name));
}

int Query::fieldIndex(const QString &name) const
{
    if (!m_active)
        throw DatabaseError(
            QStringLiteral("%1: Operation bei geschlossener Datenmenge nicht möglich").arg(m_name));
    const int index = m_columns.indexOf(name);
    if (index < 0)
        throw DatabaseError(QStringLiteral("%1: Feld '%2' nicht gefunden").arg(m_name, name));
    return index;
}

Field Query::field(int index) const
{
    // Past the last row a field keeps its name and reads as null; the index must still be a column
    // of the result.
    if (m_eof)
        return Field(m_names.at(index), QVariant());
    return Field(m_names.at(index), m_query->value(index));
}

QString Query::text(int index) const
{
    if (m_eof)
        return QString();
    const QVariant v = m_query->value(index);
    // A string is returned as it is; any other type goes through Field::asString and its text
    // rules.
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return Field(m_names.at(index), v).asString();
}

QStringList Query::fieldNames() const
{
    return m_active ? m_names : QStringList();
}

} // namespace kit::db
