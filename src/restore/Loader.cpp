/*
 * Starts the mariadb client as a child process that reads SQL from a pipe whose write end the
 * caller gets through input(). start forks, and the child sets up its descriptors and its user
 * before it execs the client. The login reaches the client through a second pipe on descriptor 3.
 * finish closes the input, which ends the client's reading, and then waits for its exit status;
 * the destructor calls finish, so an unfinished client is always waited for.
 */
#include "restore/Loader.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace restore {

namespace {

// A user id that no user of the machine has and no process runs as; 0 when
// eight tries found none.
uid_t loneUid()
{
    // The range is 1000000000 to 1999999999, since bounded(1000000000u) gives 0 up to 999999999.
    for (int i = 0; i < 8; ++i) {
        const uid_t uid = 1000000000u + QRandomGenerator::system()->bounded(1000000000u);
        if (getpwuid(uid))
            continue;
        bool running = false;
        const QDir proc("/proc");
        // Each numeric /proc entry is owned by the user its process runs as, so a matching owner
        // means the id is in use.
        for (const QString &pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            struct stat st;
            if (pid.front().isDigit() &&
                ::stat(QFile::encodeName(proc.filePath(pid)).constData(), &st) == 0 &&
                st.st_uid == uid) {
                running = true;
                break;
            }
        }
        if (!running)
            return uid;
    }
    return 0;
}

} // namespace

Loader::~Loader()
{
    finish();
}

bool Loader::start(const QByteArray &port, const QByteArray &account, const QByteArray &password,
                   const QByteArray &db, int errors)
{
    uid_t uid = 0;
    // Only root can switch users. Otherwise uid stays 0 and the child keeps the caller's ids; as
    // root, finding no free id makes start fail.
    if (::geteuid() == 0 && (uid = loneUid()) == 0)
        return false;
    int in[2];
    if (::pipe2(in, O_CLOEXEC) != 0)
        return false;
    const QByteArray login = "[client]\nuser=" + account + "\npassword=" + password + "\n";
    QByteArrayList args{"mariadb", "--defaults-file=/dev/fd/3", "--protocol=TCP",
                        "--host=127.0.0.1", "--port=" + port, "--sandbox", "--local-infile=0"};
    if (!db.isEmpty())
        args << db;
    // argv points into the buffers of args. The forked child's copy of args stays valid until
    // execvp.
    QList<char *> argv;
    for (QByteArray &a : args)
        argv << a.data();
    argv << nullptr;

    m_pid = ::fork();
    if (m_pid < 0) {
        ::close(in[0]);
        ::close(in[1]);
        return false;
    }
    if (m_pid == 0) {
        // Only what is set up here reaches the client: nothing of root's
        // session or of the caller's files.
        const int null = ::open("/dev/null", O_WRONLY);
        // From here only descriptors 0 to 2 stay open: the statements' pipe, /dev/null and errors.
        // closefrom(3) also closes the child's copy of the pipe's write end.
        if (::dup2(in[0], 0) < 0 || ::dup2(null, 1) < 0 || ::dup2(errors, 2) < 0)
            ::_exit(127);
        ::closefrom(3);
        if (::chdir("/") != 0)
            ::_exit(127);
        // The groups and gid are changed before the uid, because once the uid is dropped they can
        // no longer be changed.
        if (uid != 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(uid, uid, uid) != 0 ||
                         ::setresuid(uid, uid, uid) != 0 ||
                         ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0))
            ::_exit(127);
        // Made as that user, so /dev/fd/3 opens for it; the login fits the
        // pipe's buffer.
        int cnf[2];
        if (::pipe(cnf) != 0 || ::write(cnf[1], login.constData(), login.size()) != login.size())
            ::_exit(127);
        ::close(cnf[1]);
        // Since closefrom(3) freed descriptor 3, pipe usually returns it, and then no dup2 is
        // needed.
        if (cnf[0] != 3 && (::dup2(cnf[0], 3) < 0 || ::close(cnf[0]) != 0))
            ::_exit(127);
        ::execvp("mariadb", argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    // The parent keeps only the write end; closing it gives the client end of input.
    m_input = in[1];
    return true;
}

int Loader::finish()
{
    if (m_input >= 0) {
        ::close(m_input);
        m_input = -1;
    }
    // With no child started, or one already waited for, it returns -1 without waiting.
    if (m_pid <= 0)
        return -1;
    int status = 0;
    // A wait that a signal interrupts is retried.
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace restore
