#include "restore/BackupCommand.h"

#include "restore/Builders.h"
#include "restore/LoadStep.h"
#include "restore/RootSession.h"
#include "restore/Words.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace restore {

namespace {

// sicherung-ACCOUNT.lock in the run folder: taken before the account is
// made, let go once it is gone, or when the run dies.
QByteArray lockPath(const QString &runDir, const QByteArray &account)
{
    return QFile::encodeName(runDir) + "/sicherung-" + account + ".lock";
}

// The lock of a new account; -1 when the file cannot be made (its name is
// new: nobody else's file is ever opened).
int takeLock(const QByteArray &path)
{
    const int fd =
        ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        ::unlink(path.constData());
        return -1;
    }
    return fd;
}

// Whether a run of backup holds the account's lock now.
bool held(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool busy = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return busy;
}

// The account's name and password for mariadb-dump, in a file of mode 600
// in a folder of this run's own: never on a command line.
bool writeOptions(const QString &path, const QByteArray &account, const QByteArray &password)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray text = "[client]\nuser=" + account + "\npassword=" + password + "\n";
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    return ::close(fd) == 0 && written;
}

// mariadb-dump as the account into file, as backup always wrote it, over TCP
// to the server's port; its errors go to stderr as they come. An
// interrupted wait goes on: the dump ends, then the account goes.
bool runDump(const BackupJob &job, const QString &options, bool lockTables)
{
    // The caller's file as it made it, not what its name leads to now.
    const int out = ::fcntl(job.file, F_DUPFD_CLOEXEC, 0);
    if (out < 0) {
        tell("Die Arbeitsdateien der Sicherung ließen sich nicht anlegen.\n");
        return false;
    }
    const QByteArray optionsArg = "--defaults-file=" + QFile::encodeName(options);
    const QByteArray portArg = "--port=" + job.port;
    const QByteArrayList args = {"mariadb-dump",
                                 optionsArg,
                                 "--protocol=TCP",
                                 "--host=127.0.0.1",
                                 portArg,
                                 "--default-character-set=utf8mb4",
                                 lockTables ? "--lock-tables" : "--single-transaction",
                                 "--routines",
                                 "--triggers",
                                 "--events",
                                 "--databases",
                                 job.name};
    std::vector<char *> argv;
    for (const QByteArray &a : args)
        argv.push_back(const_cast<char *>(a.constData()));
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        // It ends with this program.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        ::dup2(out, STDOUT_FILENO);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out);
    if (child < 0)
        return false;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

Exit backup(RootSession &root, const BackupJob &job)
{
    // One snapshot of InnoDB tables leaves writers alone; the MyISAM tables
    // of an older database hold still only under a read lock.
    bool ok = false;
    const bool lockTables =
        !root.value("SELECT 1 FROM information_schema.TABLES WHERE TABLE_SCHEMA = " +
                        root.literal(job.name) +
                        " AND TABLE_TYPE = 'BASE TABLE' AND ENGINE <> 'InnoDB' LIMIT 1",
                    &ok)
             .isEmpty();
    if (!ok) {
        tell(worded(root.error()) + "\n");
        return Exit::Failed;
    }
    const QByteArray account = "hv_sicherung_" + randomSuffix();
    const QByteArray lock = lockPath(job.runDir, account);
    const int lockFd = takeLock(lock);
    QTemporaryDir folder;
    if (lockFd < 0 || !folder.isValid()) {
        tell("Die Arbeitsdateien der Sicherung ließen sich nicht anlegen.\n");
        if (lockFd >= 0)
            ::close(lockFd);
        return Exit::Failed;
    }
    const QByteArray password = newPassword();
    // Reading the one database, and what its dump needs beyond it.
    const bool made =
        root.runFile(job.sqlDir + "/konto-fuer-eine-datenbank.sql",
                     {{"konto", account},
                      {"passwort", password},
                      {"db", job.name},
                      {"rechte", "SELECT, SHOW VIEW, TRIGGER, LOCK TABLES, EVENT, EXECUTE"}}) &&
        root.runFile(job.sqlDir + "/sicherung-rechte.sql",
                     {{"konto", account}, {"sperren", lockTables ? "1" : "0"}});
    root.run("SET @passwort := NULL");
    Exit exit = Exit::Failed;
    if (!made) {
        tell(worded(root.error()) + "\n");
    } else {
        if (job.accountMade)
            job.accountMade();
        const QString options = folder.filePath("sicherung.cnf");
        if (!writeOptions(options, account, password))
            tell("Die Arbeitsdateien der Sicherung ließen sich nicht anlegen.\n");
        else if (runDump(job, options, lockTables))
            exit = Exit::Done;
    }
    // A name an account had already (CREATE USER refused it) is not ours.
    if ((made || root.error().code != 1396) && !loaderGone(root, job.sqlDir, account)) {
        tell(worded(root.error()) + "\n");
        exit = Exit::Failed;
    }
    ::unlink(lock.constData());
    ::close(lockFd);
    return exit;
}

void backupAccountsGone(RootSession &root, const QString &sqlDir, const QString &runDir)
{
    static const QRegularExpression ours("^hv_sicherung_[0-9a-f]{16}$");
    Rows rows;
    if (!root.run("SELECT User FROM mysql.global_priv WHERE User LIKE 'hv\\_sicherung\\_%' "
                  "AND Host = '127.0.0.1'",
                  &rows)) {
        tell(worded(root.error()) + "\n");
        return;
    }
    for (const Row &row : std::as_const(rows)) {
        const QByteArray account = row.value(0);
        const QByteArray lock = lockPath(runDir, account);
        if (!ours.match(QString::fromUtf8(account)).hasMatch() || held(lock))
            continue;
        if (!loaderGone(root, sqlDir, account))
            tell(worded(root.error()) + "\n");
        else
            ::unlink(lock.constData());
    }
}

} // namespace restore
