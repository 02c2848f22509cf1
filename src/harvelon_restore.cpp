// harvelon-restore: what restore (scripts/db-server) does with the file it
// is handed, which is outside input.
//   art NAME FILE                     prints "KIND SOURCE", or the refusal (exit 3)
//   filter FILE DB SOURCE DEFINERS    the lines the loading client gets
#include "restore/FileRun.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace restore;

namespace {

void err(const QByteArray &text)
{
    std::fwrite(text.constData(), 1, text.size(), stderr);
}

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

int filter(const char *file, const QByteArray &db, const QByteArray &source, const char *definers)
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
    if (!filterFile(in, db, source, STDOUT_FILENO, noted) || ::close(noted) != 0) {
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
    if (command == "filter" && argc == 6)
        return filter(argv[2], argv[3], argv[4], argv[5]);
    std::fprintf(stderr, "usage: %s art NAME DATEI\n       %s filter DATEI DB QUELLE DEFINER\n",
                 argv[0], argv[0]);
    return 2;
}
