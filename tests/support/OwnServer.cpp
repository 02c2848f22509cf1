#include "OwnServer.h"

#include "ServerReaper.h"
#include "TestDb.h"

#include <QSqlDatabase>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

int OwnServer::freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

namespace {

// The administrator's connections of the tests end with the server; the next
// use opens them again.
void closeAdminConnections()
{
    for (const QString &name : QSqlDatabase::connectionNames()) {
        if (name.startsWith(QLatin1String("admin_")))
            QSqlDatabase::database(name, false).close();
    }
}

} // namespace

OwnServer::~OwnServer()
{
    if (m_port == 0)
        return;
    // Its folder under /var/lib/harvelon goes with the run folder.
    run(QStringLiteral("remove"));
    closeAdminConnections();
}

bool OwnServer::run(const QString &command)
{
    const testdb::ClientRun r = testdb::dbServer({command});
    if (r.exitCode != 0)
        qWarning("scripts/db-server %s: %s", qPrintable(command), qPrintable(r.output + r.errors));
    return r.exitCode == 0;
}

bool OwnServer::start()
{
    if (!m_dir.isValid())
        return false;
    qputenv("HARVELON_RUN_DIR", m_dir.path().toLocal8Bit());
    // The start decides where the server's socket lives.
    const auto started = [this] {
        if (!run(QStringLiteral("start")))
            return false;
        qputenv("HARVELON_DB_SOCKET", (serverDir() + QStringLiteral("/mysqld.sock")).toLocal8Bit());
        return true;
    };
    if (m_port != 0)
        return started();
    testdb::removeServerAtExit(m_dir.path());
    // Another program may take the port before the server binds it.
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_port = freePort();
        const QByteArray port = QByteArray::number(m_port);
        qputenv("HARVELON_DB_PORT_OVERRIDE", port);
        qputenv("HARVELON_DB_PORT", port);
        if (started())
            return true;
    }
    // A server that came up but was not set up must not outlive the test,
    // nor its folder under /var/lib/harvelon.
    run(QStringLiteral("remove"));
    m_port = 0;
    return false;
}

bool OwnServer::stop()
{
    bool ok = run(QStringLiteral("stop"));
    if (m_older.state() != QProcess::NotRunning)
        ok = m_older.waitForFinished(180000) && ok;
    closeAdminConnections();
    return ok;
}

bool OwnServer::startFollowingLinks()
{
    if (!stop())
        return false;
    const QString dir = serverDir();
    QStringList args{"--no-defaults", "--datadir=" + dir + "/data",
                     "--socket=" + dir + "/mysqld.sock", "--port=" + QString::number(m_port),
                     "--bind-address=127.0.0.1", "--pid-file=" + dir + "/mysqld.pid",
                     "--log-error=" + dir + "/aelter.log", "--tmpdir=" + dir + "/tmp",
                     "--skip-name-resolve", "--symbolic-links=1"};
    if (::geteuid() == 0)
        args << "--user=mysql";
    m_older.start("mariadbd", args);
    if (!m_older.waitForStarted())
        return false;
    // A loaded machine may take minutes to start it; until then the ping
    // says so, to nobody.
    QProcess ping;
    ping.setStandardOutputFile(QProcess::nullDevice());
    ping.setStandardErrorFile(QProcess::nullDevice());
    for (int i = 0; i < 1800 && m_older.state() == QProcess::Running; ++i) {
        ping.start("mariadb-admin",
                   {"--no-defaults", "--socket=" + dir + "/mysqld.sock", "-u", "root", "ping"});
        if (ping.waitForFinished(60000) && ping.exitStatus() == QProcess::NormalExit &&
            ping.exitCode() == 0)
            return true;
        QTest::qWait(100);
    }
    return false;
}
