/*
 * Checks a dump file and streams its lines, filtered by DumpFilter, to the loading client.
 * placeOthersCanChange walks the path entry by entry with lstat before anything is opened, and
 * checkFile opens the file only where that walk finds no such place. filterFile hands every line
 * to the DumpCheck before it goes out and stops at the check's first refusal, so the lines loaded
 * are the lines checked, in one read. refusalAfterLoad then compares the check's kind and source
 * with those found before the load.
 */
#include "restore/FileRun.h"

#include "restore/DumpFilter.h"
#include "restore/LineReader.h"
#include "restore/Output.h"

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace restore {

int openFile(const char *path)
{
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the fstat below then turns it
    // away.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    // fstat on the descriptor, not the path, so the kind tested is that of the object actually
    // opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

QByteArray placeOthersCanChange(const QByteArray &path)
{
    const auto mine = [](uid_t uid) { return uid == 0 || uid == ::geteuid(); };
    QByteArray rest = path;
    // A relative path is made absolute from the working folder; where that cannot be had, the path
    // itself is returned as a place that cannot be looked at.
    if (!rest.startsWith('/')) {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd))
            return path;
        rest = QByteArray(cwd) + '/' + rest;
    }
    // at and folder always hold the last folder checked and its stat; each part is judged against
    // the folder it sits in.
    QByteArray at = "/"; // the folder reached so far, checked
    int links = 0;
    struct stat folder;
    if (::lstat("/", &folder) != 0)
        return "/";
    while (!rest.isEmpty()) {
        const qsizetype slash = rest.indexOf('/');
        const QByteArray part = slash < 0 ? rest : rest.left(slash);
        rest = slash < 0 ? QByteArray() : rest.mid(slash + 1);
        if (part.isEmpty() || part == ".")
            continue;
        // ".." goes up one level: "/a/b" gives "/a", and "/a" gives lastIndexOf 0, raised to 1, so
        // "/".
        const QByteArray next = part == ".." ? at.left(qMax(1, at.lastIndexOf('/')))
                                             : (at == "/" ? "/" + part : at + "/" + part);
        struct stat st;
        // lstat, so that a link is judged itself and not by its target.
        if (::lstat(next.constData(), &st) != 0)
            return {}; // not there: the file is unreadable

        // Others may put or replace an entry here: only a sticky folder
        // keeps them off an entry that is not theirs.
        if ((folder.st_mode & (S_IWGRP | S_IWOTH)) != 0 &&
            !((folder.st_mode & S_ISVTX) != 0 && mine(st.st_uid)) && part != "..")
            return at;
        if (!mine(st.st_uid) && (S_ISDIR(st.st_mode) || S_ISLNK(st.st_mode)))
            return next;
        // The link's text is put in front of the rest of the path, so its parts are walked and
        // checked like the others; an absolute target starts again at "/".
        if (S_ISLNK(st.st_mode)) {
            char target[PATH_MAX];
            const ssize_t n = ::readlink(next.constData(), target, sizeof target);
            // A failed or truncated readlink, or more than 40 links, ends the walk at that link.
            if (n <= 0 || n >= ssize_t(sizeof target) || ++links > 40)
                return next;
            const QByteArray to(target, n);
            rest = rest.isEmpty() ? to : to + '/' + rest;
            if (to.startsWith('/')) {
                at = "/";
                if (::lstat("/", &folder) != 0)
                    return "/";
            }
            continue;
        }
        at = next;
        folder = st;
    }
    // Every part was checked and none can be changed by others.
    return {};
}

DumpCheck checkFile(const QByteArray &name, const char *path)
{
    DumpCheck check(name);
    const QByteArray place = placeOthersCanChange(path);
    if (!place.isEmpty()) {
        check.reachableByOthers(place);
    } else if (const int fd = openFile(path); fd < 0) {
        check.unreadable();
    } else {
        LineReader lines(fd);
        QByteArrayView line;
        // add() decides when to stop; the body is empty.
        while (lines.next(line) && check.add(line)) {
        }
        if (lines.failed())
            check.unreadable();
        ::close(fd);
    }
    check.finish();
    return check;
}

bool filterFile(int in, const QByteArray &db, const QByteArray &source, const LineSink &out,
                int definers, DumpCheck *check, const LineHook &hook)
{
    DumpFilter dump(source, db);
    LineReader lines(in);
    Output noted(definers);
    QByteArrayView line;
    qint64 number = 0;
    // add() runs before apply(), so a line the check refuses never reaches out.
    while (lines.next(line) && (!check || check->add(line))) {
        if (hook)
            hook(++number);
        // apply's view is only valid until its next call, so out must take it at once.
        out(dump.apply(line));
        for (const Definer &d : dump.noted())
            noted.line(definerLine(d));
    }
    if (check) {
        if (lines.failed())
            check->unreadable();
        check->finish();
    }
    // False on a read error; the definers file is flushed only where reading went through.
    return !lines.failed() && noted.flush();
}

bool filterFile(int in, const QByteArray &db, const QByteArray &source, int out, int definers,
                DumpCheck *check)
{
    Output client(out);
    // client.flush() stands first in the return below, so the client's lines are written even when
    // the read failed.
    const bool read = filterFile(in, db, source, [&client](QByteArrayView l) { client.line(l); },
                                 definers, check);
    return client.flush() && read;
}

QByteArray refusalAfterLoad(const DumpCheck &check, const QByteArray &file, const QByteArray &kind,
                            const QByteArray &source)
{
    const QByteArray refusal = check.refusal(file);
    if (!refusal.isEmpty())
        return refusal;
    // The file's own refusal comes first; otherwise kind or source differing from the earlier
    // check means the file changed during the load.
    if (check.kind() != kind || check.source() != source)
        return file + " wird nicht zurückgeholt; nichts geändert: die Datei hat sich geändert, "
                      "während restore sie las. Bitte restore noch einmal aufrufen, sobald "
                      "niemand mehr in die Datei schreibt.\n";
    return {};
}

} // namespace restore
