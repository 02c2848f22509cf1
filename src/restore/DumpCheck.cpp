/*
 * Decides line by line whether a file may be restored under m_name. add counts the lines and notes
 * the header, the Host line's database and the end mark. It hands each line that names a database
 * to databaseLine; such lines among the first five wait in m_early until headerDone has seen the
 * Host line. finish then picks the verdict, and refusal and source read the state it leaves. A
 * verdict set by unreadable or reachableByOthers before finish is kept.
 */
#include "restore/DumpCheck.h"

#include "restore/Identifier.h"
#include "restore/Words.h"

namespace restore {

using namespace identifier;

namespace {

// The dump header and the Host line are looked for only within this many first lines.
constexpr qint64 kHeaderLines = 5;

// The name that the dump's header "-- Host: ... Database: NAME" gives, or
// nothing; an empty NAME is none.
bool hostDatabase(QByteArrayView line, QByteArray &name)
{
    static constexpr QByteArrayView lead("-- Host: ");
    static constexpr QByteArrayView key("Database: ");
    if (!line.startsWith(lead))
        return false;
    // The last "Database: " on the line is taken; one that starts inside the lead is refused. The
    // rest must be name characters only, so "-- Host: h    Database: my_db" gives my_db.
    const qsizetype at = line.lastIndexOf(key);
    if (at < lead.size())
        return false;
    const QByteArrayView rest = line.sliced(at + key.size());
    for (const char c : rest) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '$' || c == '-'))
            return false;
    }
    name = rest.toByteArray();
    return true;
}

// Whether the line is one statement that names databases in backquotes,
// each of them one of the names given (b may be empty).
bool namesOnly(QByteArrayView line, const QByteArray &a, const QByteArray &b)
{
    QByteArrayView bare = line;
    // Trailing blanks and a carriage return are ignored, so a ';' counts as the last character
    // only at the real end of the line.
    while (!bare.isEmpty() && (bare.back() == ' ' || bare.back() == '\t' || bare.back() == '\r'))
        bare.chop(1);
    int names = 0;
    for (qsizetype i = 0; i < bare.size();) {
        // A ';' outside backquotes anywhere but at the end means a second statement on the line,
        // and the line is refused.
        if (bare[i] == ';' && i != bare.size() - 1)
            return false;
        if (bare[i] != '`') {
            ++i;
            continue;
        }
        const qsizetype end = quotedEnd(bare, i);
        if (end < 0)
            return false;
        // Names are compared after unquote, so a quoted name is compared by its value, not by its
        // spelling.
        const QByteArray name = unquote(bare.sliced(i, end - i));
        if (name != a && (b.isEmpty() || name != b))
            return false;
        ++names;
        i = end;
    }
    // A line with no backquoted name, such as USE mydb, fails as well.
    return names > 0;
}

} // namespace

DumpCheck::DumpCheck(const QByteArray &name)
    : m_name(name)
{
}

bool DumpCheck::add(QByteArrayView line)
{
    ++m_count;
    // m_completed is overwritten on each line, so the end mark counts only when nothing follows
    // it.
    m_completed = line.startsWith("-- Dump completed");
    if (line.startsWith("USE "))
        m_hasUse = true;
    const bool database = line.startsWith("USE ") || line.startsWith("CREATE DATABASE ") ||
                          line.startsWith("ALTER DATABASE ") ||
                          line.startsWith("/*!40000 DROP DATABASE ");
    // Within the first five lines the Host name may not be known yet, so lines that name a
    // database are kept for later.
    if (m_count <= kHeaderLines) {
        if (line.startsWith("-- MariaDB dump") || line.startsWith("-- MySQL dump"))
            m_header = true;
        if (!m_hostSeen)
            m_hostSeen = hostDatabase(withoutCr(line), m_host);
        if (database)
            m_early.append({m_count, line.toByteArray()});
        // The header is judged on the fifth line; for a shorter file, finish does this.
        if (m_count == kHeaderLines)
            headerDone();
    } else if (database) {
        databaseLine(m_count, line);
    }
    // Within add, only headerDone changes the verdict, so add returns false once the dump header
    // is missing.
    return m_verdict == Verdict::Ok;
}

void DumpCheck::headerDone()
{
    if (!m_header) {
        m_verdict = Verdict::NoDump;
        return;
    }
    // The early lines are checked with their own line numbers, now that m_host may be known.
    for (const Line &l : std::as_const(m_early))
        databaseLine(l.number, l.text);
    m_early.clear();
}

void DumpCheck::databaseLine(qint64 number, QByteArrayView line)
{
    // USE and CREATE DATABASE name the database restored only; ALTER
    // DATABASE (which the dump writes around routines) and DROP DATABASE
    // the dumped one too.
    const bool chooses = line.startsWith("USE ") || line.startsWith("CREATE DATABASE ");
    // For a backup only m_name may be named, and only the first line that names another database
    // is kept.
    if (m_otherInBackup.number == 0 && !namesOnly(line, m_name, QByteArray()))
        m_otherInBackup = {number, line.toByteArray()};
    // For a dump, ALTER and DROP may also name the Host line's database; USE and CREATE, or any
    // line when no host name is known, may name m_name only.
    if (m_otherInDump.number == 0 &&
        !namesOnly(line, m_name, chooses || m_host.isEmpty() ? QByteArray() : m_host))
        m_otherInDump = {number, line.toByteArray()};
}

DumpCheck::Verdict DumpCheck::finish()
{
    if (m_verdict != Verdict::Ok)
        return m_verdict;
    // A file of fewer than five lines never reached headerDone inside add.
    if (m_count < kHeaderLines)
        headerDone();
    if (m_verdict != Verdict::Ok)
        return m_verdict;
    if (!m_completed)
        return m_verdict = Verdict::CutShort;
    // A USE line makes the file a backup, checked by m_otherInBackup; otherwise it is a dump,
    // checked by m_otherInDump.
    if ((m_hasUse ? m_otherInBackup : m_otherInDump).number != 0)
        return m_verdict = Verdict::OtherDatabase;
    return m_verdict;
}

QByteArray DumpCheck::source() const
{
    // A backup comes back under m_name; a dump comes back under the Host line's name, or under
    // m_name when the header gave none.
    return m_hasUse || m_host.isEmpty() ? m_name : m_host;
}

QByteArray DumpCheck::refusal(const QByteArray &file) const
{
    const QByteArray refuse = file + " wird nicht zurückgeholt; nichts geändert:";
    switch (m_verdict) {
    case Verdict::Ok:
        return {};
    case Verdict::Unreadable:
        return refuse + " es gibt keine lesbare Datei " + file + ".\n";
    case Verdict::ReachableByOthers:
        return refuse + " der Weg zu ihr führt über " + shown(m_place) +
               ", das ein anderer Benutzer des Rechners ändern kann (ein Verweis, oder ein Ordner, "
               "der ihm gehört oder in den er schreiben darf). Bitte die Sicherung an einen Ort "
               "kopieren, den nur root ändern kann, und von dort zurückholen.\n";
    case Verdict::NoDump:
        return refuse + " sie ist keine Sicherung (weder von scripts/db-server backup noch von "
                        "mariadb-dump: die Kopfzeile „-- MariaDB dump …“ fehlt).\n";
    case Verdict::CutShort:
        return refuse + " sie ist unvollständig, abgeschnitten (die letzte Zeile „-- Dump "
                        "completed …“ fehlt). Bitte eine andere Sicherung zurückholen.\n";
    case Verdict::OtherDatabase: {
        const Line &other = m_hasUse ? m_otherInBackup : m_otherInDump;
        return refuse + " Zeile " + QByteArray::number(other.number) +
               " nennt eine andere Datenbank als " + m_name + ": " + shown(other.text) +
               "\nEine Sicherung von scripts/db-server backup kommt unter dem Namen zurück, "
               "unter dem sie gemacht wurde.\n";
    }
    }
    return {};
}

} // namespace restore
