/*
 * Runs the mariadb client as a long-lived process for one account, writing statements to its
 * standard input and collecting its standard output until an expected text appears. end() closes
 * input, waits, and drops the process, so the destructor only ends a session that is still open.
 */
#include "ClientSession.h"

#include "TestDb.h"

#include <QProcessEnvironment>

ClientSession::ClientSession(const QString &user, const QString &password, const QString &database)
    : m_client(std::make_unique<QProcess>())
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // The password reaches the client through MYSQL_PWD rather than its command line.
    e.insert("MYSQL_PWD", password);
    m_client->setProcessEnvironment(e);
    m_client->start("mariadb", {"--no-defaults", "--host=" + testdb::env("HARVELON_DB_HOST"),
                                "--port=" + testdb::env("HARVELON_DB_PORT"), "--user=" + user,
                                "--batch", "-N", "--unbuffered", "--skip-reconnect", database});
}

ClientSession::~ClientSession()
{
    if (m_client)
        end();
}

void ClientSession::send(const QByteArray &sql)
{
    m_client->write(sql);
}

bool ClientSession::saw(const QByteArray &text)
{
    // 1200 waits of up to 100 ms bound the search at about two minutes; output accumulates in
    // m_out, so text seen by an earlier call still counts.
    for (int i = 0; i < 1200 && !m_out.contains(text); ++i) {
        m_client->waitForReadyRead(100);
        m_out += m_client->readAllStandardOutput();
    }
    return m_out.contains(text);
}

QString ClientSession::end()
{
    m_client->closeWriteChannel();
    QString errors;
    if (!m_client->waitForFinished(120000)) {
        m_client->kill();
        m_client->waitForFinished(10000);
        errors = QStringLiteral("(hung)");
    } else {
        errors = QString::fromUtf8(m_client->readAllStandardError());
    }
    m_client.reset();
    return errors;
}
