/*
 * Keeps the list of demo database names in a file and sets the demo accounts' rights from it.
 * markDemo rewrites the list while holding an exclusive flock on a side file. It writes through
 * QSaveFile, so a reader sees either the old list or the new one whole. isDemo and demoAccounts
 * read the list without taking the lock. demoAccounts passes the accounts, the listed names and
 * their escaped patterns to demo-konten.sql. makeDemoAccounts first creates the three accounts
 * from the environment and then calls demoAccounts.
 */
#include "restore/DemoAccounts.h"

#include "restore/RestoreRun.h"
#include "restore/Words.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace restore {

namespace {

QByteArrayList names(const QString &list)
{
    QFile f(list);
    QByteArrayList out;
    // A missing or unreadable list counts as empty, not as an error.
    if (!f.open(QIODevice::ReadOnly))
        return out;
    // Empty lines, including the one after the final newline, are dropped.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (!line.isEmpty())
            out << line;
    return out;
}

QByteArray json(const QJsonArray &array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// The scripts' connection limit of an account; without it, the schema's.
QByteArray connectionLimit()
{
    bool given = false;
    // Only a positive number from the environment is used. If the variable is unset, zero,
    // negative or not a number, the SQL text of the schema's function call is used instead.
    const int limit = qEnvironmentVariableIntValue("HARVELON_ACCOUNT_CONNECTIONS", &given);
    return given && limit > 0 ? QByteArray::number(limit)
                              : QByteArray("harvelon_konten.verbindungen()");
}

} // namespace

bool isDemo(const QString &list, const QByteArray &name)
{
    return names(list).contains(name);
}

bool markDemo(const QString &list, const QByteArray &name, bool demo)
{
    // The lock is held on a separate file, list.lock, because QSaveFile replaces the list file
    // itself on commit.
    const int lock = ::open(QFile::encodeName(list + ".lock").constData(),
                            O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        if (lock >= 0)
            ::close(lock);
        return false;
    }
    QByteArrayList rest = names(list);
    // Removing the name first means adding it twice cannot list it twice; a name that is already
    // listed moves to the end.
    rest.removeAll(name);
    if (demo)
        rest << name;
    QSaveFile f(list);
    bool ok = f.open(QIODevice::WriteOnly);
    // An empty list writes nothing and leaves an empty file.
    if (ok && !rest.isEmpty())
        ok = f.write(rest.join('\n') + "\n") >= 0;
    ok = ok && f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                QFileDevice::ReadGroup | QFileDevice::ReadOther) &&
         f.commit();
    ::close(lock);
    return ok;
}

bool demoAccounts(RestoreRun &run, const QByteArray &db)
{
    QJsonArray pairs;
    // Each triple is user, password and right, taken from HARVELON_<right>_USER and
    // HARVELON_<right>_PASSWORD; a variable that is not set gives an empty string.
    for (const char *right : {"LESEN", "SCHREIBEN", "ERWEITERT"}) {
        const QByteArray key = QByteArray("HARVELON_") + right;
        pairs.append(QJsonArray{qEnvironmentVariable(key + "_USER"),
                                qEnvironmentVariable(key + "_PASSWORD"), QString::fromLatin1(right)});
    }
    // The names and their grant patterns (where "_" is a wildcard).
    QJsonArray dbs{QString()};
    // Each listed name goes in twice: as it is, and with "_" escaped as "\_", so that a grant
    // pattern built from it matches only that name.
    for (const QByteArray &n : names(run.demoList)) {
        dbs.append(QString::fromUtf8(n));
        dbs.append(QString::fromUtf8(QByteArray(n).replace("_", "\\_")));
    }
    Rows rows;
    // The script expects mysql as the current database and @grenze already set in the session.
    if (!run.root.run("USE mysql") || !run.root.run("SET @grenze := " + connectionLimit()) ||
        !run.sql("demo-konten.sql",
                 {{"demo", json(pairs)}, {"demo_dbs", json(dbs)},
                  {"db", db.isEmpty() ? QByteArray() : db}},
                 &rows)) {
        tell(worded(run.root.error()) + "\n");
        return false;
    }
    print(shownRows(rows, true));
    return true;
}

bool makeDemoAccounts(RestoreRun &run, const QByteArray &db)
{
    RootSession &root = run.root;
    const QByteArray limit = connectionLimit();
    for (const char *right : {"LESEN", "SCHREIBEN", "ERWEITERT"}) {
        const QByteArray key = QByteArray("HARVELON_") + right;
        // The name and password are passed as literals and quoted again by QUOTE inside the
        // statement that EXECUTE IMMEDIATE builds. IF NOT EXISTS leaves an existing account and
        // its password as they are.
        if (!root.run("EXECUTE IMMEDIATE CONCAT('CREATE USER IF NOT EXISTS ', QUOTE(" +
                      root.literal(qgetenv(key + "_USER")) + "), '@''%'' IDENTIFIED BY ', QUOTE(" +
                      root.literal(qgetenv(key + "_PASSWORD")) +
                      "), ' WITH MAX_USER_CONNECTIONS ', " + limit + ")")) {
            tell(worded(root.error()) + "\n");
            return false;
        }
    }
    return demoAccounts(run, db);
}

} // namespace restore
