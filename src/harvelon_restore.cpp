// harvelon-restore: what restore (scripts/db-server) does with the file it
// is handed, which is outside input.
//   art NAME FILE                              prints "KIND SOURCE", or the refusal (exit 3)
//   laden NAME FILE KIND SOURCE STAGING ACCOUNT DEFINERS ERRORS
//                                              loads the file as the loading account (see
//                                              restore/LoadStep.h), with root's session over
//                                              HARVELON_DB_SOCKET, db/ in HARVELON_SQL_DIR
//   tauschen NAME FILE REF DEFINERS THERE      after the load: the checks, the swap, the
//                                              code and the rights (restore/SwapStep.h)
// and for what an interrupted restore left (its state file in HARVELON_RUN_DIR):
//   code NAME REF                              the code and rights after its swap
//   code-neu NAME REF                          the code of a swap killed before its rename
//   zurueck NAME REF                           the state before it back (copyBack)
//   bauer NAME LEAD                            who may build there (exit 5), said after LEAD
//   weg NAME                                   what its state names goes
// A test build (HARVELON_FAULT_POINTS) also stops a run where a test asks:
//   halt STEP PID                              see faultPoint()
#include "restore/Builders.h"
#include "restore/FileRun.h"
#include "restore/LoadStep.h"
#include "restore/RestoreRun.h"
#include "restore/RootSession.h"
#include "restore/SchemaCode.h"
#include "restore/SwapStep.h"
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
        tell(refusal);
        return 3;
    }
    std::printf("%s %s\n", check.kind().constData(), check.source().constData());
    return 0;
}

// Root's session over HARVELON_DB_SOCKET; false (said) when it fails.
bool openRoot(RootSession &root)
{
    if (root.open(qgetenv("HARVELON_DB_SOCKET")))
        return true;
    tell(worded(root.error()) + "\n");
    return false;
}

QString sqlDir()
{
    return qEnvironmentVariable("HARVELON_SQL_DIR");
}

QString demoList()
{
    return qEnvironmentVariable("HARVELON_DEMO_LIST");
}

#ifdef HARVELON_FAULT_POINTS
pid_t scriptPid()
{
    return qEnvironmentVariableIntValue("HARVELON_RESTORE_LAUF");
}
#endif

int loadFile(char **argv)
{
    RootSession root;
    if (!openRoot(root))
        return 1;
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
    job.sqlDir = sqlDir();
#ifdef HARVELON_FAULT_POINTS
    const pid_t script = scriptPid();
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

// A command on the restore of name whose state file is in HARVELON_RUN_DIR,
// with ref the schema's reference database ("" where not needed).
int onRun(const QByteArray &name, const QByteArray &ref, const std::function<int(RestoreRun &)> &step)
{
    RootSession root;
    if (!openRoot(root))
        return 1;
    RestoreRun run(root, sqlDir(), qEnvironmentVariable("HARVELON_RUN_DIR"), name);
    run.readState();
    run.ref = ref;
    run.schemaVersion = schemaVersionIn(run.sqlDir);
#ifdef HARVELON_FAULT_POINTS
    const pid_t script = scriptPid();
    if (script > 0)
        run.halt = [script](const QByteArray &s) { faultPoint(s, script); };
#endif
    return step(run);
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray command = argc > 1 ? argv[1] : "";
    if (command == "art" && argc == 4)
        return kind(argv[2], argv[3]);
    if (command == "laden" && argc == 10)
        return loadFile(argv);
    if (command == "tauschen" && argc == 7) {
        SwapJob job;
        job.file = argv[3];
        job.definers = argv[5];
        job.there = QByteArrayView(argv[6]) == "1";
        job.demoList = demoList();
        return onRun(argv[2], argv[4], [&](RestoreRun &run) { return swapStep(run, job); });
    }
    if (command == "code" && argc == 4)
        return onRun(argv[2], argv[3], [](RestoreRun &run) {
            return makeCode(run, run.state.version, demoList());
        });
    if (command == "code-neu" && argc == 4)
        return onRun(argv[2], argv[3], [](RestoreRun &run) { return codeAgain(run); });
    if (command == "bauer" && argc == 4)
        return onRun(argv[2], {}, [&](RestoreRun &run) { return buildersRefused(run, argv[3]); });
    if (command == "zurueck" && argc == 4)
        return onRun(argv[2], argv[3], [](RestoreRun &run) { return copyBack(run, true, demoList()); });
    if (command == "weg" && argc == 3)
        return onRun(argv[2], {}, [](RestoreRun &run) { return run.clearState() ? 0 : 1; });
#ifdef HARVELON_FAULT_POINTS
    if (command == "halt" && argc == 4) {
        faultPoint(argv[2], QByteArray(argv[3]).toInt());
        return 0;
    }
#endif
    std::fprintf(stderr,
                 "usage: %s art NAME DATEI\n"
                 "       %s laden NAME DATEI ART QUELLE LADEDB KONTO DEFINER FEHLER\n"
                 "       %s tauschen NAME DATEI REFERENZ DEFINER DA\n"
                 "       %s code|code-neu|zurueck NAME REFERENZ\n"
                 "       %s bauer NAME TEXT\n"
                 "       %s weg NAME\n",
                 argv[0], argv[0], argv[0], argv[0], argv[0], argv[0]);
    return 2;
}
