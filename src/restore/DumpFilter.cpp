/*
 * Rewrites a dump line by line so it loads under another name. apply renames the source database
 * in lines that name one. It leaves whole view blocks out while noting each view's definer. It
 * strips the definer from trigger, event and routine lines. Each of these is noted with kind, name
 * and definer in m_noted, which every call clears first. The view apply returns may point into
 * m_out, so it lasts only until the next call. definerLine turns one noted entry into a
 * tab-separated line.
 */
#include "restore/DumpFilter.h"

#include "restore/Identifier.h"

#include <optional>

namespace restore {

using namespace identifier;

namespace {

// Whether s has "/*!5" and four digits at at, then a space.
bool versionAt(QByteArrayView s, qsizetype at)
{
    if (at + 9 > s.size() || s.sliced(at, 4) != "/*!5" || s[at + 8] != ' ')
        return false;
    for (qsizetype i = at + 4; i < at + 8; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
    }
    return true;
}

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The definer `user`@`host` that starts at s[at]: where it ends and who it
// names, or nothing.
std::optional<std::pair<qsizetype, QByteArray>> definerAt(QByteArrayView s, qsizetype at)
{
    // The user must be followed directly by '@' and then a quoted host. The pair holds the index
    // just after the host and the unquoted user@host.
    const qsizetype user = quotedEnd(s, at);
    if (user < 0 || user >= s.size() || s[user] != '@')
        return std::nullopt;
    const qsizetype host = quotedEnd(s, user + 1);
    if (host < 0)
        return std::nullopt;
    return std::pair{host, unquote(s.sliced(at, user - at)) + '@' +
                               unquote(s.sliced(user + 1, host - user - 1))};
}

// /*!50001 CREATE ALGORITHM=UNDEFINED */, which opens a view of the dump's end.
bool isViewStart(QByteArrayView bare)
{
    static constexpr QByteArrayView lead("/*!50001 CREATE ALGORITHM=");
    if (!bare.startsWith(lead) || !bare.endsWith(" */"))
        return false;
    const QByteArrayView algorithm = bare.sliced(lead.size(), bare.size() - lead.size() - 3);
    if (algorithm.isEmpty())
        return false;
    for (const char c : algorithm) {
        if (c < 'A' || c > 'Z')
            return false;
    }
    return true;
}

bool namesDatabase(QByteArrayView line)
{
    return line.startsWith("USE ") || line.startsWith("CREATE DATABASE ") ||
           line.startsWith("ALTER DATABASE ") || line.startsWith("/*!40000 DROP DATABASE ");
}

} // namespace

DumpFilter::DumpFilter(const QByteArray &source, const QByteArray &target)
    : m_source(source)
    , m_target(target)
{
}

QByteArrayView DumpFilter::apply(QByteArrayView line)
{
    m_noted.clear();
    // Rows, the bulk of a dump, start otherwise.
    if (!m_inView && (line.isEmpty() || (line[0] != 'U' && line[0] != 'C' && line[0] != 'A' &&
                                         line[0] != '/')))
        return line;
    // Renaming runs first, so the later tests see the renamed line; renamed returns a view into
    // m_out.
    if (namesDatabase(line))
        line = renamed(line);
    // withoutCr lets a dump with CRLF line ends match too. A new view clears the definer noted for
    // the previous one.
    if (isViewStart(withoutCr(line))) {
        m_inView = true;
        m_viewWho.clear();
    }
    if (m_inView) {
        viewLine(line);
        // An empty view comes back, so the whole view block is left out of the output and only
        // noted.
        return {};
    }
    // Here m_out holds the line without its definer.
    if (trigger(line) || routine(line))
        return m_out;
    return line;
}

// The names in backquotes that are the source's name the target's; a name
// that only holds it (`a``source`) stays.
QByteArrayView DumpFilter::renamed(QByteArrayView line)
{
    // This reserves room for one replacement; a longer result still grows as needed.
    QByteArray out;
    out.reserve(line.size() + m_target.size());
    qsizetype i = 0;
    while (i < line.size()) {
        const qsizetype end = quotedEnd(line, i);
        // A backquote that never closes is copied like any other byte, and the scan goes on.
        if (line[i] != '`' || end < 0) {
            out += line[i++];
            continue;
        }
        const QByteArrayView quoted = line.sliced(i, end - i);
        // Only a name equal to the source as a whole is replaced, and backquotes in the target are
        // doubled: a target a`b becomes `a``b`.
        if (unquote(quoted) == m_source)
            out += '`' + QByteArray(m_target).replace("`", "``") + '`';
        else
            out += quoted;
        i = end;
    }
    m_out = out;
    return m_out;
}

// A line of a view of the dump's end: its definer and name are noted.
void DumpFilter::viewLine(QByteArrayView line)
{
    const QByteArrayView bare = withoutCr(line);
    static constexpr QByteArrayView definerLead("/*!50013 DEFINER=");
    static constexpr QByteArrayView viewLead("/*!50001 VIEW ");
    if (bare.startsWith(definerLead)) {
        const auto definer = definerAt(bare, definerLead.size());
        // If the definer cannot be read, m_viewWho is cleared, so the view is noted with an empty
        // definer.
        m_viewWho = definer ? definer->second : QByteArray();
    }
    if (bare.startsWith(viewLead))
        note("VIEW", bare.sliced(viewLead.size()), m_viewWho);
    if (bare.endsWith("*/;"))
        m_inView = false;
}

// /*!50003 CREATE*/ /*!50017 DEFINER=`u`@`h`*/ /*!50003 TRIGGER ..., and so
// events and older routines: the definer's comment goes.
bool DumpFilter::trigger(QByteArrayView line)
{
    static constexpr qsizetype create = 18; // "/*!50003 CREATE*/ "
    // The line must start with the versioned CREATE and have a second versioned comment at offset
    // 18 that begins with DEFINER=; otherwise it goes on to routine.
    if (!versionAt(line, 0) || !line.sliced(8).startsWith(" CREATE*/ ") ||
        !versionAt(line, create) || !line.sliced(create + 9).startsWith("DEFINER="))
        return false;
    const auto definer = definerAt(line, create + 17);
    if (!definer || !line.sliced(definer->first).startsWith("*/ ") ||
        !versionAt(line, definer->first + 3))
        return false;
    const qsizetype word = definer->first + 12;
    qsizetype end = word;
    while (end < line.size() && isLetter(line[end]))
        ++end;
    if (end == word || end >= line.size() || line[end] != ' ')
        return false;
    m_out = line.first(create).toByteArray() + line.sliced(definer->first + 3).toByteArray();
    // The kind is upper-cased, and the name is read from just after the space that follows the
    // kind.
    note(line.sliced(word, end - word).toByteArray().toUpper(), withoutCr(line).sliced(end + 1),
         definer->second);
    return true;
}

// CREATE DEFINER=`u`@`h` PROCEDURE (or FUNCTION) ...: the definer goes.
bool DumpFilter::routine(QByteArrayView line)
{
    static constexpr QByteArrayView lead("CREATE DEFINER=");
    if (!line.startsWith(lead))
        return false;
    const auto definer = definerAt(line, lead.size());
    if (!definer)
        return false;
    const QByteArrayView rest = line.sliced(definer->first);
    QByteArray kind;
    if (rest.startsWith(" PROCEDURE "))
        kind = "PROCEDURE";
    else if (rest.startsWith(" FUNCTION "))
        kind = "FUNCTION";
    else
        return false;
    // The definer clause " DEFINER=`u`@`h`" is removed, leaving CREATE PROCEDURE ... with the rest
    // of the line byte for byte.
    m_out = "CREATE" + rest.toByteArray();
    // The name starts after the kind and the spaces on both sides of it.
    note(kind, withoutCr(rest).sliced(kind.size() + 2), definer->second);
    return true;
}

void DumpFilter::note(const QByteArray &kind, QByteArrayView nameAt, const QByteArray &who)
{
    const QByteArray name = identifier::nameAt(nameAt);
    // A line whose name cannot be read is still passed on, but it is not noted.
    if (!name.isEmpty())
        m_noted.append({kind, name, who});
}

namespace {
QByteArray escaped(const QByteArray &s)
{
    QByteArray out;
    out.reserve(s.size());
    // Tab and newline are escaped because they would break the tab-separated line. The backslash
    // is escaped too, so the escaping can be undone.
    for (const char c : s) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\0': out += "\\0"; break;
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
    return out;
}
} // namespace

QByteArray definerLine(const Definer &d)
{
    // The kind goes in unescaped; only the name and the definer are escaped.
    return d.kind + '\t' + escaped(d.name) + '\t' + escaped(d.who);
}

} // namespace restore
