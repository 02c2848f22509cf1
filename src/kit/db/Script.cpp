/*
 * Runs a script of several statements in turn on one QSqlQuery, after splitStatements has cut the
 * joined lines apart. An empty split returns before the connection is touched. The first statement
 * that fails raises, and the statements after it do not run.
 */
#include "kit/db/Script.h"

#include "kit/db/Connection.h"
#include "kit/db/DatabaseError.h"
#include "kit/db/SqlText.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace kit::db {

Script::Script(Connection &connection, QString name, QStringList sql)
    : m_connection(connection), m_name(std::move(name)), m_sql(std::move(sql))
{
}

void Script::execute()
{
    const QStringList statements = splitStatements(m_sql.join(QLatin1Char('\n')));
    if (statements.isEmpty())
        return;
    m_connection.ensureLive();
    QSqlQuery query(m_connection.handle());
    for (const QString &statement : statements) {
        if (!query.exec(statement))
            throw DatabaseError::from(query.lastError());
        // Statements such as OPTIMIZE TABLE answer with rows that report
        // failures as text rather than as an error.
        const QSqlRecord record = query.record();
        const int type = record.indexOf(QStringLiteral("Msg_type"));
        const int text = record.indexOf(QStringLiteral("Msg_text"));
        // Rows are read only when both columns exist. The first row whose Msg_type is "error" in
        // any case raises with its Msg_text.
        while (type >= 0 && text >= 0 && query.next()) {
            if (query.value(type).toString().compare(QStringLiteral("error"),
                                                     Qt::CaseInsensitive) == 0)
                throw DatabaseError(query.value(text).toString());
        }
        // Finishing frees this result before the next statement runs.
        query.finish();
    }
}

} // namespace kit::db
