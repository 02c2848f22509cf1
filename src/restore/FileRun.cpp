#include "restore/FileRun.h"

#include "restore/DumpFilter.h"
#include "restore/LineReader.h"
#include "restore/Output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace restore {

int openFile(const char *path)
{
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

DumpCheck checkFile(const QByteArray &name, const char *path)
{
    DumpCheck check(name);
    const int fd = openFile(path);
    if (fd < 0) {
        check.unreadable();
    } else {
        LineReader lines(fd);
        QByteArrayView line;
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
    while (lines.next(line) && (!check || check->add(line))) {
        if (hook)
            hook(++number);
        out(dump.apply(line));
        for (const Definer &d : dump.noted())
            noted.line(definerLine(d));
    }
    if (check) {
        if (lines.failed())
            check->unreadable();
        check->finish();
    }
    return !lines.failed() && noted.flush();
}

bool filterFile(int in, const QByteArray &db, const QByteArray &source, int out, int definers,
                DumpCheck *check)
{
    Output client(out);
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
    if (check.kind() != kind || check.source() != source)
        return file + " wird nicht zurückgeholt; nichts geändert: die Datei hat sich geändert, "
                      "während restore sie las. Bitte restore noch einmal aufrufen, sobald "
                      "niemand mehr in die Datei schreibt.\n";
    return {};
}

} // namespace restore
