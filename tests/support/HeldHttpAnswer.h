#pragma once
// A web server on 127.0.0.1 that holds its answers until the test gives them: every request that
// comes waits, connected, until `answer` sends the same reply to all of them. Served by the test's
// own thread, so the requests only come in while that thread runs its events. Header only.
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <utility>

namespace ombrix::test {

class HeldHttpAnswer {
public:
    HeldHttpAnswer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                m_waiting << s;
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { m_requests += s->readAll(); });
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
    // Whether a request has come in (its first line at least).
    bool asked() const { return m_requests.contains("GET "); }
    const QByteArray &requests() const { return m_requests; }
    // Answers every request waiting with `body` (status 200, text) and closes their connections.
    void answer(const QByteArray &body)
    {
        for (const QPointer<QTcpSocket> &s : std::as_const(m_waiting)) {
            if (!s)
                continue;
            s->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size())
                     + "\r\n\r\n" + body);
            s->disconnectFromHost();
        }
        m_waiting.clear();
    }

private:
    QTcpServer m_server;
    QList<QPointer<QTcpSocket>> m_waiting;
    QByteArray m_requests;
};

} // namespace ombrix::test
