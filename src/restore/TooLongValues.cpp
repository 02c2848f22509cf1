#include "restore/TooLongValues.h"

#include "restore/RestoreRun.h"
#include "restore/Words.h"

namespace restore {

namespace {

// The text of a column's value, whatever its character set.
QByteArray text(const QByteArray &value)
{
    return "IFNULL(CONVERT(" + value + " USING utf8mb4), '')";
}

// The statement that finds one column's values longer than width. A row
// says where it stands: a member by number and name, a detail row by its
// key and member, any other row by its key.
QByteArray longerValues(RootSession &root, const Row &column)
{
    const QByteArray &table = column.value(0);
    const QByteArray &name = column.value(1);
    const QByteArray &width = column.value(2);
    const QByteArray &charset = column.value(4);
    const bool ofMember = column.value(5) == "1";
    QByteArray where = root.literal(table);
    QByteArrayList order;
    for (const QByteArray &key : column.value(6).split(',')) {
        if (key.isEmpty())
            continue;
        const QByteArray id = "x." + RootSession::ident(key);
        order << id;
        if (key.endsWith("_PK"))
            where += ", ' Nr. ', " + id;
        else
            where += ", ' ', " + root.literal(key + " \"") + ", " + text(id) + ", '\"'";
    }
    const bool person = table == "person";
    if (person)
        where = "'Mitglied ', x.PERSON_PK, ' ', " + text("x.NAME") + ", ', ', " + text("x.VORNAME");
    else if (ofMember)
        where += ", ' bei Mitglied ', IFNULL(x.PERSON_FK, ''), ' ', " + text("p.NAME") + ", ', ', " +
                 text("p.VORNAME");
    const QByteArray id = "x." + RootSession::ident(name);
    // A TEXT column holds bytes, in its new character set.
    const bool bytes = column.value(3) == "bytes";
    const QByteArray length = bytes ? "LENGTH(CONVERT(" + id + " USING " + charset + "))"
                                    : "CHAR_LENGTH(" + id + ")";
    QByteArray sql = "SELECT CONCAT(" + where + ", ': Feld ', " + root.literal(table + "." + name) +
                     ", ' hält ', " + length + ", ' " + (bytes ? "Bytes" : "Zeichen") +
                     ", das neue Feld fasst " + width + ": \"', CONVERT(" + id +
                     " USING utf8mb4), '\"') FROM " + RootSession::ident(table) + " x";
    if (!person && ofMember)
        sql += " LEFT JOIN person p ON p.PERSON_PK = x.PERSON_FK";
    return sql + " WHERE " + length + " > " + width + " ORDER BY " +
           (order.isEmpty() ? QByteArray("1") : order.join(", "));
}

} // namespace

QByteArray tooLongValues(RestoreRun &run, bool *ok)
{
    Rows columns;
    *ok = run.sql("upgrade-breiten.sql", {{"db", run.name}, {"ref", run.ref}}, &columns);
    if (!*ok) {
        tell(worded(run.root.error()) + "\nDie Breiten der Felder von " + run.name +
             " ließen sich nicht lesen (siehe oben); nichts geändert.\n");
        return {};
    }
    if (columns.isEmpty())
        return {};
    Rows found;
    if (!run.use(run.name))
        tell(worded(run.root.error()) + "\n");
    for (const Row &column : std::as_const(columns)) {
        if (column.size() < 7 || column.value(0).isEmpty())
            continue;
        if (!run.root.run(longerValues(run.root, column), &found)) {
            tell(worded(run.root.error()) + "\n");
            break;
        }
    }
    return shownRows(found);
}

} // namespace restore
