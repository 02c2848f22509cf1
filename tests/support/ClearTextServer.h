#pragma once

#include <QByteArray>
#include <QList>
#include <QSemaphore>
#include <QString>
#include <QThread>

namespace testdb {

// A stand-in for a hostile server, which no real server can be made into: it
// greets a client as MariaDB does and asks for a login method of its choice,
// either in its greeting or by a switch after the client's first answer, then
// refuses whatever comes. It keeps every byte the client sent. Runs in a
// thread of its own, since the client blocks while it logs in.
class ClearTextServer : public QThread
{
public:
    enum class Ask { InGreeting, BySwitch };

    ClearTextServer(const QString &method, Ask ask);
    ~ClearTextServer() override;

    // "127.0.0.1:port", once listening.
    QString address();
    // After the client is done: everything it sent, the same as the
    // payloads of its packets in order, and whether it came at all.
    QByteArray received();
    QList<QByteArray> packets();
    bool accepted();

    // What a login method put into the client's first packet, the answer
    // to the greeting: a scramble, a password, or nothing.
    static QByteArray methodData(const QByteArray &handshakeResponse);

protected:
    void run() override;

private:
    QByteArray m_method;
    Ask m_ask;
    QSemaphore m_listening;
    quint16 m_port = 0;
    QByteArray m_received;
    QList<QByteArray> m_packets;
    bool m_accepted = false;
};

} // namespace testdb
