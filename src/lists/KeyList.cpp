/*
 * Turns the chosen keys into the parenthesised text pasted behind "in ", with "(1)" standing in
 * when no key is chosen.
 */
#include "lists/KeyList.h"

#include <QStringList>

namespace lists {

QString KeyList::text() const
{
    if (m_keys.isEmpty())
        return QStringLiteral("(1)");
    QStringList parts;
    parts.reserve(m_keys.size());
    for (int key : m_keys)
        parts.append(QString::number(key));
    return QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace lists
