#pragma once

#include <QByteArray>

#include <sys/types.h>

namespace restore {

// The mariadb client that loads the file as the loading account: over TCP
// (the socket's folder may be closed to other users), in sandbox mode,
// reading no local files, and, where this runs as root, as a user id that
// no user of the machine has and no process runs as, so no other user's
// process can signal it, read it or share its files. Its login comes
// through a pipe that only it reads; its output goes nowhere (a file's
// SELECT could write to the administrator's terminal), its errors to a
// file.
class Loader
{
public:
    ~Loader();

    // Started with the statements' pipe open for writing (input()); db is
    // the database chosen at the start ("" for none).
    bool start(const QByteArray &port, const QByteArray &account, const QByteArray &password,
               const QByteArray &db, int errors);
    int input() const { return m_input; }
    // Closes the input and waits: the client's exit status, -1 when a
    // signal ended it.
    int finish();

private:
    pid_t m_pid = -1;
    int m_input = -1;
};

} // namespace restore
