#include "ClearTextServer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

namespace testdb {

namespace {

// Bounds on a wait for the client, not a measure of it.
constexpr int kWaitMs = 120000;

// The data a login method gets from the server. Its first two bytes ask the
// dialog method for the password itself; to the others it is a scramble.
const QByteArray kChallenge = QByteArray("\x04\x00", 2) + QByteArray("cdefghijklmnopqrst");

QByteArray packet(quint8 sequence, const QByteArray &payload)
{
    QByteArray out(4, '\0');
    qToLittleEndian<quint32>(quint32(payload.size()), out.data());
    out[3] = char(sequence);
    return out + payload;
}

QByteArray greeting(const QByteArray &method)
{
    // LONG_PASSWORD, FOUND_ROWS, LONG_FLAG, CONNECT_WITH_DB, PROTOCOL_41,
    // TRANSACTIONS, SECURE_CONNECTION, MULTI_RESULTS, PLUGIN_AUTH.
    const quint32 capabilities =
        0x1 | 0x2 | 0x4 | 0x8 | 0x200 | 0x2000 | 0x8000 | 0x20000 | 0x80000;
    QByteArray p;
    p += char(10);
    p += QByteArray("5.5.5-10.11.0-MariaDB") + '\0';
    p += QByteArray("\x01\x00\x00\x00", 4);
    p += kChallenge.left(8) + '\0';
    p += char(capabilities & 0xff);
    p += char((capabilities >> 8) & 0xff);
    p += char(45); // utf8mb4
    p += QByteArray("\x02\x00", 2);
    p += char((capabilities >> 16) & 0xff);
    p += char((capabilities >> 24) & 0xff);
    p += char(21);
    p += QByteArray(10, '\0');
    p += kChallenge.mid(8) + '\0';
    p += method + '\0';
    return p;
}

QByteArray switchTo(const QByteArray &method)
{
    return QByteArray(1, char(0xfe)) + method + '\0' + kChallenge + '\0';
}

QByteArray refusal()
{
    QByteArray p(1, char(0xff));
    p += QByteArray("\x15\x04", 2); // 1045
    p += QByteArray("#28000") + QByteArray("Access denied");
    return p;
}

// One whole packet from the client; empty when it closed or sent nothing.
QByteArray readPacket(QTcpSocket &socket, QByteArray &all)
{
    QByteArray buffer;
    auto need = [&](qsizetype n) {
        while (buffer.size() < n) {
            if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(kWaitMs))
                return false;
            const QByteArray more = socket.read(n - buffer.size());
            all += more;
            buffer += more;
        }
        return true;
    };
    if (!need(4))
        return {};
    const quint32 length = qFromLittleEndian<quint32>(buffer.constData()) & 0xffffff;
    if (!need(4 + qsizetype(length)))
        return {};
    return buffer;
}

} // namespace

ClearTextServer::ClearTextServer(const QString &method, Ask ask)
    : m_method(method.toLatin1()), m_ask(ask)
{
    start();
}

ClearTextServer::~ClearTextServer()
{
    wait();
}

QString ClearTextServer::address()
{
    m_listening.acquire();
    m_listening.release();
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

QByteArray ClearTextServer::received()
{
    wait();
    return m_received;
}

QList<QByteArray> ClearTextServer::packets()
{
    wait();
    return m_packets;
}

QByteArray ClearTextServer::methodData(const QByteArray &handshakeResponse)
{
    // Capabilities, packet size, character set and filler; then the user
    // name; then the data behind a length byte, as the greeting offers no
    // longer form.
    constexpr qsizetype fixed = 32;
    const qsizetype nameEnd = handshakeResponse.indexOf('\0', fixed);
    if (nameEnd < 0 || nameEnd + 1 >= handshakeResponse.size())
        return {};
    const int length = quint8(handshakeResponse.at(nameEnd + 1));
    return handshakeResponse.mid(nameEnd + 2, length);
}

bool ClearTextServer::accepted()
{
    wait();
    return m_accepted;
}

void ClearTextServer::run()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    m_port = server.serverPort();
    m_listening.release();
    if (!server.waitForNewConnection(kWaitMs))
        return;
    QTcpSocket *socket = server.nextPendingConnection();
    m_accepted = true;
    const QByteArray offered =
        m_ask == Ask::InGreeting ? m_method : QByteArrayLiteral("mysql_native_password");
    socket->write(packet(0, greeting(offered)));
    socket->waitForBytesWritten(kWaitMs);
    quint8 sequence = 2;
    auto next = [&] {
        const QByteArray p = readPacket(*socket, m_received);
        if (!p.isEmpty())
            m_packets.append(p.mid(4));
        return !p.isEmpty();
    };
    if (m_ask == Ask::BySwitch && next()) {
        socket->write(packet(sequence, switchTo(m_method)));
        socket->waitForBytesWritten(kWaitMs);
        sequence += 2;
    }
    // Whatever answers the request is the password, or nothing.
    if (next()) {
        socket->write(packet(sequence, refusal()));
        socket->waitForBytesWritten(kWaitMs);
    }
    socket->close();
    delete socket;
}

} // namespace testdb
