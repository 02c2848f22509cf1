#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace restore {

// What a file handed to restore is, read line by line: a backup of
// scripts/db-server backup (mariadb-dump --databases, with CREATE DATABASE
// and USE of the name it comes back under) or a dump of one database
// (mariadb-dump NAME), with the name the database had where it was dumped.
// A file that is neither, is cut short, or has a line that chooses, makes,
// changes or drops another database is refused.
class DumpCheck
{
public:
    enum class Verdict { Ok, Unreadable, ReachableByOthers, NoDump, CutShort, OtherDatabase };

    explicit DumpCheck(const QByteArray &name);

    // Takes the file's next line (without "\n"); false once the file is
    // refused whatever follows.
    bool add(QByteArrayView line);
    // After the last line.
    Verdict finish();
    void unreadable() { m_verdict = Verdict::Unreadable; }
    // The way to the file leads through place, which another user of the
    // machine can change.
    void reachableByOthers(const QByteArray &place)
    {
        m_verdict = Verdict::ReachableByOthers;
        m_place = place;
    }

    // "datenbank" or "dump", and the name the file gives the database.
    QByteArray kind() const { return m_hasUse ? "datenbank" : "dump"; }
    QByteArray source() const;
    // The refusal as restore prints it, for the file as it was named.
    QByteArray refusal(const QByteArray &file) const;

private:
    struct Line
    {
        qint64 number = 0;
        QByteArray text;
    };
    void databaseLine(qint64 number, QByteArrayView line);
    void headerDone();

    QByteArray m_name;
    QByteArray m_place;
    qint64 m_count = 0;
    bool m_header = false;
    bool m_hostSeen = false;
    QByteArray m_host;
    bool m_hasUse = false;
    bool m_completed = false;
    // Lines naming a database among the first five, checked once the
    // header has said the source.
    QList<Line> m_early;
    // The first line that names another database: for a backup, and for a
    // dump of one database (where ALTER and DROP may name the source).
    Line m_otherInBackup;
    Line m_otherInDump;
    Verdict m_verdict = Verdict::Ok;
};

} // namespace restore
