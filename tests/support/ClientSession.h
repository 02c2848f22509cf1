#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <memory>

// A session of the mariadb client as an account over TCP, fed statements
// while the test goes on: somebody working on the server beside the
// administrator's commands. It ends with its owner.
class ClientSession
{
public:
    ClientSession(const QString &user, const QString &password, const QString &database);
    ~ClientSession();
    ClientSession(const ClientSession &) = delete;
    ClientSession &operator=(const ClientSession &) = delete;

    void send(const QByteArray &sql);
    // True once its output holds the text; false when two minutes pass first.
    bool saw(const QByteArray &text);
    // Its input closed, its end awaited: what it printed to its errors,
    // "(hung)" when it had to be killed.
    QString end();

private:
    std::unique_ptr<QProcess> m_client;
    QByteArray m_out;
};
