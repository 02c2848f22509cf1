/*
 * Carries out the backup command. It checks that the database exists and that the target names a
 * plain file in an existing folder. It then dumps into a temporary file beside the target, made by
 * mkostemp, and renames that file onto the target only when the dump succeeded and no stop signal
 * came. Every refusal or failure is explained through tell, removes the temporary file, and
 * returns the matching Exit code.
 */
#include "restore/BackupFile.h"

#include "restore/BackupCommand.h"
#include "restore/Leftovers.h"
#include "restore/RestoreRun.h"
#include "restore/Stops.h"
#include "restore/Words.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace restore {

namespace {

// The folder of path, as dirname says it.
QByteArray folderOf(QByteArray path)
{
    // Trailing slashes are dropped first, so "a/b/" yields "a" and not "a/b".
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf('/');
    // A bare name such as "x.sql" lies in the current folder.
    if (slash < 0)
        return ".";
    path.truncate(slash);
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    // Cutting "/x" at its only slash leaves nothing, which stands for the root "/".
    return path.isEmpty() ? QByteArray("/") : path;
}

// Why file is no place for the backup (said), Done where it is.
Exit placeRefused(const QByteArray &name, const QByteArray &file)
{
    struct stat link = {}, target = {};
    // lstat sees a link itself while stat follows it. The folder test uses the target, the link
    // test uses the link itself.
    const bool there = ::lstat(file.constData(), &link) == 0;
    const bool reached = ::stat(file.constData(), &target) == 0;
    QByteArray why;
    // A trailing slash counts as a folder even when no such folder exists; the message then
    // suggests the folder plus the database name with .sql.
    if (file.endsWith('/') || (reached && S_ISDIR(target.st_mode))) {
        QByteArray bare = file;
        while (bare.endsWith('/'))
            bare.chop(1);
        why = file + " ist ein Ordner; die Sicherung braucht einen Dateinamen (etwa " + bare + "/" +
              name + ".sql). Nichts gesichert.";
    } else if (there && S_ISLNK(link.st_mode)) {
        why = file + " ist ein Verweis (symbolischer Link); bitte den Pfad einer Datei angeben. "
                     "Nichts gesichert.";
    } else if (there && !S_ISREG(link.st_mode)) {
        why = file + " ist keine gewöhnliche Datei (etwa ein Gerät); nichts gesichert.";
    } else {
        struct stat folder = {};
        const QByteArray dir = folderOf(file);
        // Only whether the folder exists is checked here; whether a file can be made in it shows
        // when mkostemp runs.
        if (::stat(dir.constData(), &folder) == 0 && S_ISDIR(folder.st_mode))
            return Exit::Done;
        why = "Den Ordner " + dir + " gibt es nicht; nichts gesichert.";
    }
    tell(why + "\n");
    return Exit::Usage;
}

} // namespace

Exit backupCommand(RestoreRun &run, const QByteArray &file)
{
    const QByteArray &name = run.name;
    // The cleanup runs before any check, so it happens even when the command is then refused.
    leftoversAll(run.root, run.sqlDir, run.runDir, run.demoList);
    if (!run.exists(name)) {
        tell("Die Datenbank " + name + " gibt es nicht; nichts gesichert.\n");
        return Exit::Refused;
    }
    const Exit place = placeRefused(name, file);
    if (place != Exit::Done)
        return place;
    // Readable by its owner only: it holds every member's data.
    QByteArray unfinished = file + ".unfertig.XXXXXX";
    // mkostemp fills in the six X characters with a new unique name in the target's folder, so the
    // later rename stays within one file system.
    const int fd = ::mkostemp(unfinished.data(), O_CLOEXEC);
    if (fd < 0) {
        tell("In " + folderOf(file) + " lässt sich keine Datei anlegen; nichts gesichert.\n");
        return Exit::Failed;
    }
    // The port comes from HARVELON_DB_PORT, or is empty when that is unset. backup duplicates fd
    // for the dump, so closing it right after is fine.
    BackupJob job{name, fd, qgetenv("HARVELON_DB_PORT"), run.sqlDir, run.runDir, run.accountMade};
    const Exit dumped = backup(run.root, job);
    ::close(fd);
    // The stop signal is checked before the dump's result, so a stopped run reports Stopped even
    // if the dump failed.
    if (stopSignal()) {
        ::unlink(unfinished.constData());
        tell(stoppedText("backup", name) + file + " wurde nicht geschrieben.\n");
        return Exit::Stopped;
    }
    if (dumped != Exit::Done) {
        ::unlink(unfinished.constData());
        tell("Die Sicherung von " + name + " ist fehlgeschlagen (siehe oben); " + file +
             " wurde nicht geschrieben.\n");
        return Exit::Failed;
    }
    struct stat placed = {};
    // rename replaces an existing target in one step. The lstat afterwards makes sure that what
    // now stands at that name is a regular file.
    if (::rename(unfinished.constData(), file.constData()) != 0 ||
        ::lstat(file.constData(), &placed) != 0 || !S_ISREG(placed.st_mode)) {
        ::unlink(unfinished.constData());
        tell("Die Sicherung von " + name + " ließ sich nicht als " + file +
             " ablegen; nichts gesichert.\n");
        return Exit::Failed;
    }
    print("Datenbank " + name + " gesichert in " + file + "\n");
    return Exit::Done;
}

} // namespace restore
