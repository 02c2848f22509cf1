// harvelon-restore: what restore (scripts/db-server) does with the file it
// is handed, which is outside input.
//   art NAME FILE                              prints "KIND SOURCE", or the refusal (exit 3)
//   filter NAME FILE KIND SOURCE DB DEFINERS   the lines the loading client gets, checked
//                                              again as they go (refusal: exit 3)
// A test build (HARVELON_FAULT_POINTS) also stops a run where a test asks:
//   halt STEP PID                              see faultPoint()
#include "restore/FileRun.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#ifdef HARVELON_FAULT_POINTS
#include <QFile>
#include <QThread>
#include <csignal>
#endif

using namespace restore;

namespace {

void err(const QByteArray &text)
{
    std::fwrite(text.constData(), 1, text.size(), stderr);
}

#ifdef HARVELON_FAULT_POINTS
// HARVELON_RESTORE_HALT=STEP kills the run (process script) as the step
// begins; HARVELON_RESTORE_PAUSE=STEP:FILE makes it wait there while FILE
// is there (at most 5 minutes), FILE.da saying that it waits.
void faultPoint(const QByteArray &step, pid_t script)
{
    if (qgetenv("HARVELON_RESTORE_HALT") == step) {
        ::kill(script, SIGKILL);
        ::_exit(9);
    }
    const QByteArray pause = qgetenv("HARVELON_RESTORE_PAUSE");
    const qsizetype colon = pause.indexOf(':');
    if (colon < 0 || pause.left(colon) != step)
        return;
    const QString file = QFile::decodeName(pause.mid(colon + 1));
    QFile(file + ".da").open(QIODevice::WriteOnly);
    for (int i = 0; i < 3000 && QFile::exists(file); ++i)
        QThread::msleep(100);
}
#endif

int kind(const QByteArray &name, const char *file)
{
    const DumpCheck check = checkFile(name, file);
    const QByteArray refusal = check.refusal(file);
    if (!refusal.isEmpty()) {
        err(refusal);
        return 3;
    }
    std::printf("%s %s\n", check.kind().constData(), check.source().constData());
    return 0;
}

int filter(const QByteArray &name, const char *file, const QByteArray &kind,
           const QByteArray &source, const QByteArray &db, const char *definers)
{
    const int in = openFile(file);
    if (in < 0) {
        err(QByteArray("harvelon-restore: ") + file + " lässt sich nicht lesen.\n");
        return 2;
    }
    const int noted = ::open(definers, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (noted < 0) {
        err(QByteArray("harvelon-restore: ") + definers + " lässt sich nicht schreiben.\n");
        return 2;
    }
    LineHook hook;
#ifdef HARVELON_FAULT_POINTS
    // In the middle of the load: the client has taken the lines before.
    const pid_t script = qEnvironmentVariableIntValue("HARVELON_RESTORE_LAUF");
    if (script > 0) {
        hook = [script](qint64 number) {
            if (number == 60)
                faultPoint("laden-mitte", script);
        };
    }
#endif
    DumpCheck check(name);
    const bool done = filterFile(in, db, source, STDOUT_FILENO, noted, &check, hook);
    if (!check.refusal(file).isEmpty()) {
        err(check.refusal(file));
        return 3;
    }
    // Another file than the one checked before the load.
    if (check.kind() != kind || check.source() != source) {
        err(QByteArray(file) + " wird nicht zurückgeholt; nichts geändert: die Datei hat sich "
                               "geändert, während restore sie las. Bitte restore noch einmal "
                               "aufrufen, sobald niemand mehr in die Datei schreibt.\n");
        return 3;
    }
    if (!done || ::close(noted) != 0) {
        err(QByteArray("harvelon-restore: ") + file + " ließ sich nicht ganz filtern.\n");
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray command = argc > 1 ? argv[1] : "";
    if (command == "art" && argc == 4)
        return kind(argv[2], argv[3]);
    if (command == "filter" && argc == 8)
        return filter(argv[2], argv[3], argv[4], argv[5], argv[6], argv[7]);
#ifdef HARVELON_FAULT_POINTS
    if (command == "halt" && argc == 4) {
        faultPoint(argv[2], QByteArray(argv[3]).toInt());
        return 0;
    }
#endif
    std::fprintf(stderr,
                 "usage: %s art NAME DATEI\n       %s filter NAME DATEI ART QUELLE DB DEFINER\n",
                 argv[0], argv[0]);
    return 2;
}
