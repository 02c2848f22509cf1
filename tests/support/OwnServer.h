#pragma once

#include "TestDb.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A MariaDB server of one test program's own, made by scripts/db-server in a
// temporary folder on a free port, for tests that stop and start the server
// under a running program without disturbing the tests beside them. Its start
// points this process's environment at it, so every testdb helper (and every
// script they run) works on it from then on. Stopped and removed at the end.
class OwnServer
{
public:
    OwnServer() = default;
    // Stops the server and removes its folders (scripts/db-server remove).
    ~OwnServer();
    OwnServer(const OwnServer &) = delete;
    OwnServer &operator=(const OwnServer &) = delete;

    // The first start makes the folder and picks the port; false on failure.
    bool start();
    // Shuts the server down; its connections end.
    bool stop();
    // Shuts it down and serves its data folder as an older version of
    // scripts/db-server started it: following DATA DIRECTORY and INDEX
    // DIRECTORY (--symbolic-links=1). stop() ends it; start() then brings
    // the script's server back.
    bool startFollowingLinks();
    int port() const { return m_port; }
    // Its run folder: admin.cnf, and the server's own files unless they
    // live in a folder of their own (serverDir).
    QString runDir() const { return m_dir.path(); }
    // Data folder, socket, pid file, log, files.
    QString serverDir() const { return testdb::serverDirOf(runDir()); }

    // A TCP port on 127.0.0.1 that nothing listens on now; the kernel picks it.
    static int freePort();

private:
    bool run(const QString &command);

    QTemporaryDir m_dir;
    int m_port = 0;
    QProcess m_older;
};
