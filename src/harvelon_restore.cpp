// harvelon-restore: root's work on member databases, as scripts/db-server
// calls it under the names of its commands, with root's one session over
// HARVELON_DB_SOCKET (db/ in HARVELON_SQL_DIR, the run folder in
// HARVELON_RUN_DIR, the demo databases' list in HARVELON_DEMO_LIST). A
// database's name is checked first (restore/DatabaseName.h).
//   restore NAME FILE [--ersetzen]      restore/RestoreCommands.h
//   aufraeumen NAME [--alt-zurueck]     the same
//   ende NAME                           after a run that a signal ended
//   reste                               names and mends what interrupted runs left
//   konten-weg                          their loading accounts log in no more
//   ordner-weg                          for remove: the folders their states name
//   art NAME FILE                       prints "KIND SOURCE", or the refusal (exit 3)
// and, where a TERM, INT or HUP ends them only before they change anything:
//   backup NAME FILE                    restore/BackupFile.h, restore/BackupCommand.h
//   upgrade NAME [demo]                 restore/UpgradeCommand.h
//   first-account NAME KONTO RECHT      restore/FirstAccount.h
//   load NAME [demo|demo-leer] [--neu]  restore/LoadCommand.h
//   pruefen                             restore/StartChecks.h, after each start
// A test build (HARVELON_FAULT_POINTS) also stops a run where a test asks
// (HARVELON_RESTORE_HALT, HARVELON_RESTORE_PAUSE; see faultPoint()).
#include "restore/BackupFile.h"
#include "restore/DatabaseName.h"
#include "restore/ExitCode.h"
#include "restore/FileRun.h"
#include "restore/FirstAccount.h"
#include "restore/Leftovers.h"
#include "restore/LoadCommand.h"
#include "restore/RestoreCommands.h"
#include "restore/RestoreRun.h"
#include "restore/RootSession.h"
#include "restore/StartChecks.h"
#include "restore/Stops.h"
#include "restore/UpgradeCommand.h"
#include "restore/Words.h"

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>

#ifdef HARVELON_FAULT_POINTS
#include <QFile>
#include <QThread>
#endif

using namespace restore;

namespace {

#ifdef HARVELON_FAULT_POINTS
// HARVELON_RESTORE_HALT=STEP kills the run and the script that called it
// (HARVELON_RESTORE_LAUF) as the step begins; HARVELON_RESTORE_PAUSE=
// STEP:FILE makes it wait there while FILE is there (at most 5 minutes),
// FILE.da saying that it waits.
void faultPoint(Step point, pid_t script)
{
    const QByteArray step = stepText(point);
    if (qgetenv("HARVELON_RESTORE_HALT") == step) {
        if (script > 0)
            ::kill(script, SIGKILL);
        ::_exit(int(Exit::Halted));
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

void addFaultPoints(RestoreRun &run)
{
    const pid_t script = qEnvironmentVariableIntValue("HARVELON_RESTORE_LAUF");
    run.halt = [script](Step s) { faultPoint(s, script); };
    run.accountMade = [script] { faultPoint(Step::AccountMade, script); };
    // In the middle of the load: the client has taken the lines before.
    run.lineHook = [script](qint64 number) {
        if (number == 60)
            faultPoint(Step::LoadMiddle, script);
    };
}
#endif

QString runDir()
{
    return qEnvironmentVariable("HARVELON_RUN_DIR");
}

QString sqlDir()
{
    return qEnvironmentVariable("HARVELON_SQL_DIR");
}

Exit kind(const QByteArray &name, const char *file)
{
    const DumpCheck check = checkFile(name, file);
    const QByteArray refusal = check.refusal(file);
    if (!refusal.isEmpty()) {
        tell(refusal);
        return Exit::Refused;
    }
    std::printf("%s %s\n", check.kind().constData(), check.source().constData());
    return Exit::Done;
}

// Root's session over HARVELON_DB_SOCKET; false (said) when it fails.
bool openRoot(RootSession &root)
{
    if (root.open(qgetenv("HARVELON_DB_SOCKET")))
        return true;
    tell(worded(root.error()) + "\n");
    return false;
}

using Command = std::function<Exit(RestoreRun &)>;

// The command on name with root's session; recorded as a restore writes
// its state.
Exit withRun(const QByteArray &name, bool recorded, const Command &command)
{
    RootSession root;
    if (!openRoot(root))
        return Exit::Failed;
    RestoreRun run(root, sqlDir(), runDir(), name);
    run.recorded = recorded;
    run.schemaVersion = schemaVersionIn(run.sqlDir);
    run.demoList = qEnvironmentVariable("HARVELON_DEMO_LIST");
#ifdef HARVELON_FAULT_POINTS
    addFaultPoints(run);
#endif
    return command(run);
}

// A command on the restore of name. The command is the script's that
// called it: killing the script ends the run as before, and the next
// command finds it over.
Exit onRun(const QByteArray &name, const Command &command)
{
    const pid_t script = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != script)
        return Exit::Failed;
    return withRun(name, true, command);
}

// A command on the member database name (or with "" on every one), with
// root's session; it keeps no state of a restore. Where a stop signal
// ended it before it changed anything (Stopped), what it made is gone when
// it returns (restore/Stops.h).
Exit onDatabase(const QByteArray &name, const Command &command)
{
    catchStops();
    return withRun(name, false, command);
}

// load's words after its name.
bool loadOptions(int argc, char **argv, LoadOptions *options)
{
    for (int i = 3; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "demo")
            options->demo = options->members = true;
        else if (arg == "demo-leer")
            options->demo = true;
        else if (arg == "--neu")
            options->fresh = true;
        else
            return false;
    }
    return true;
}

Exit onServer(const std::function<void(RootSession &)> &command)
{
    RootSession root;
    if (!openRoot(root))
        return Exit::Failed;
    command(root);
    return Exit::Done;
}

Exit usage(const char *program)
{
    std::fprintf(stderr,
                 "usage: %s restore NAME DATEI [--ersetzen]\n"
                 "       %s aufraeumen NAME [--alt-zurueck]\n"
                 "       %s ende NAME\n"
                 "       %s reste|konten-weg|ordner-weg\n"
                 "       %s art NAME DATEI\n"
                 "       %s backup NAME DATEI\n"
                 "       %s upgrade NAME [demo]\n"
                 "       %s first-account NAME KONTO LESEN|SCHREIBEN|ERWEITERT\n"
                 "       %s load NAME [demo|demo-leer] [--neu]\n"
                 "       %s pruefen\n",
                 program, program, program, program, program, program, program, program, program,
                 program);
    return Exit::Usage;
}

Exit runCommand(int argc, char **argv)
{
    const QByteArray command = argc > 1 ? argv[1] : "";
    const QByteArray last = argc > 1 ? argv[argc - 1] : "";
    // The database's name comes first; load makes a new one.
    static const QByteArrayList named = {"restore", "aufraeumen", "ende",    "art",
                                         "backup",  "upgrade",    "first-account", "load"};
    if (argc > 2 && named.contains(command)) {
        const Exit fits = nameChecked(argv[2], command != "load");
        if (fits != Exit::Done)
            return fits;
    }
    if (command == "restore" && (argc == 4 || (argc == 5 && last == "--ersetzen")))
        return onRun(argv[2], [&](RestoreRun &run) { return restoreCommand(run, argv[3], argc == 5); });
    if (command == "aufraeumen" && (argc == 3 || (argc == 4 && last == "--alt-zurueck")))
        return onRun(argv[2], [&](RestoreRun &run) { return clearCommand(run, argc == 4); });
    if (command == "ende" && argc == 3)
        return onRun(argv[2], [](RestoreRun &run) { return endCommand(run); });
    if (command == "reste" && argc == 2)
        return onServer([](RootSession &root) {
            leftoversAll(root, sqlDir(), runDir(), qEnvironmentVariable("HARVELON_DEMO_LIST"));
        });
    if (command == "konten-weg" && argc == 2)
        return onServer([](RootSession &root) { loadersGone(root, sqlDir(), runDir()); });
    if (command == "ordner-weg" && argc == 2) {
        removeAllFolders(runDir());
        return Exit::Done;
    }
    if (command == "art" && argc == 4)
        return kind(argv[2], argv[3]);
    if (command == "backup" && argc == 4)
        return onDatabase(argv[2], [&](RestoreRun &run) { return backupCommand(run, argv[3]); });
    if (command == "upgrade" && (argc == 3 || (argc == 4 && last == "demo")))
        return onDatabase(argv[2], [&](RestoreRun &run) { return upgradeCommand(run, argc == 4); });
    if (command == "first-account" && argc == 5 && *argv[3])
        return onDatabase(argv[2], [&](RestoreRun &run) {
            return firstAccountCommand(run, argv[3], argv[4]);
        });
    LoadOptions options;
    if (command == "load" && argc >= 3 && loadOptions(argc, argv, &options))
        return onDatabase(argv[2], [&](RestoreRun &run) { return loadCommand(run, options); });
    if (command == "pruefen" && argc == 2)
        return onDatabase({}, [](RestoreRun &run) {
            startChecks(run);
            return Exit::Done;
        });
    return usage(argv[0]);
}

} // namespace

int main(int argc, char **argv)
{
    const Exit exit = runCommand(argc, argv);
    return exit == Exit::Stopped ? 128 + stopSignal() : int(exit);
}
