// harvelon-restore: what restore (scripts/db-server) does with the file it
// is handed, which is outside input.
//   art NAME FILE                              prints "KIND SOURCE", or the refusal (exit 3)
//   laden NAME FILE KIND SOURCE STAGING ACCOUNT DEFINERS ERRORS
//                                              loads the file as the loading account (see
//                                              restore/LoadStep.h), with root's session over
//                                              HARVELON_DB_SOCKET, db/ in HARVELON_SQL_DIR
//   pruefen NAME FILE STAGING REF DEFINERS SCHEMA_VERSION
//                                              the staged database's checks
//                                              (restore/StagedCheck.h): its version
//                                              first, then what was not taken over
// A test build (HARVELON_FAULT_POINTS) also stops a run where a test asks:
//   halt STEP PID                              see faultPoint()
#include "restore/FileRun.h"
#include "restore/LoadStep.h"
#include "restore/RootSession.h"
#include "restore/StagedCheck.h"
#include "restore/Words.h"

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

int loadFile(char **argv)
{
    RootSession root;
    if (!root.open(qgetenv("HARVELON_DB_SOCKET"))) {
        err(worded(root.error()) + "\n");
        return 1;
    }
    LoadJob job;
    job.name = argv[2];
    job.file = argv[3];
    job.kind = argv[4];
    job.source = argv[5];
    job.staging = argv[6];
    job.account = argv[7];
    job.definers = argv[8];
    job.errors = argv[9];
    job.port = qgetenv("HARVELON_DB_PORT");
    job.sqlDir = qEnvironmentVariable("HARVELON_SQL_DIR");
#ifdef HARVELON_FAULT_POINTS
    const pid_t script = qEnvironmentVariableIntValue("HARVELON_RESTORE_LAUF");
    if (script > 0) {
        job.accountMade = [script] { faultPoint("konto", script); };
        // In the middle of the load: the client has taken the lines before.
        job.lineHook = [script](qint64 number) {
            if (number == 60)
                faultPoint("laden-mitte", script);
        };
    }
#endif
    return load(root, job);
}

int checkStagedDb(char **argv)
{
    RootSession root;
    if (!root.open(qgetenv("HARVELON_DB_SOCKET"))) {
        err(worded(root.error()) + "\n");
        return 1;
    }
    StagedCheck job;
    job.name = argv[2];
    job.file = argv[3];
    job.staging = argv[4];
    job.ref = argv[5];
    job.definers = argv[6];
    job.schemaVersion = argv[7];
    job.sqlDir = qEnvironmentVariable("HARVELON_SQL_DIR");
    QByteArray version, notes, refusal;
    const bool ok = checkStaged(root, job, &version, &notes, &refusal);
    const QByteArray out = version + "\n" + notes;
    std::fwrite(out.constData(), 1, out.size(), stdout);
    err(refusal);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray command = argc > 1 ? argv[1] : "";
    if (command == "art" && argc == 4)
        return kind(argv[2], argv[3]);
    if (command == "laden" && argc == 10)
        return loadFile(argv);
    if (command == "pruefen" && argc == 8)
        return checkStagedDb(argv);
#ifdef HARVELON_FAULT_POINTS
    if (command == "halt" && argc == 4) {
        faultPoint(argv[2], QByteArray(argv[3]).toInt());
        return 0;
    }
#endif
    std::fprintf(stderr,
                 "usage: %s art NAME DATEI\n"
                 "       %s laden NAME DATEI ART QUELLE LADEDB KONTO DEFINER FEHLER\n"
                 "       %s pruefen NAME DATEI LADEDB REFERENZ DEFINER STAND\n",
                 argv[0], argv[0], argv[0]);
    return 2;
}
