#include "loopbackhttpserver.h"

#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>

namespace testsupport {

namespace {
QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}
} // namespace

LoopbackHttpServer::LoopbackHttpServer()
{
    QSemaphore started;
    m_thread = QThread::create([this, &started] {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        m_port = server.serverPort();
        started.release();
        while (!m_stop) {
            if (!server.waitForNewConnection(20))
                continue;
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                QByteArray head;
                while (!head.contains("\r\n\r\n") && socket->waitForReadyRead(2000))
                    head += socket->readAll();
                const qsizetype end = head.indexOf("\r\n\r\n");
                HttpRequest request;
                const QList<QByteArray> lines = head.left(end).split('\n');
                if (!lines.isEmpty()) {
                    const QList<QByteArray> first = lines[0].trimmed().split(' ');
                    request.method = first.value(0);
                    request.target = first.value(1);
                }
                for (qsizetype i = 1; i < lines.size(); ++i) {
                    const qsizetype colon = lines[i].indexOf(':');
                    if (colon > 0)
                        request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
                }
                QByteArray body = end >= 0 ? head.mid(end + 4) : QByteArray();
                const qsizetype length = request.headers.value("content-length").toLongLong();
                while (body.size() < length && socket->waitForReadyRead(2000))
                    body += socket->readAll();
                {
                    QMutexLocker lock(&m_mutex);
                    m_requests << request;
                }
                const HttpReply reply = replyFor(request.target);
                QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) + "\r\n";
                out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n";
                for (const auto &h : reply.headers)
                    out += h.first + ": " + h.second + "\r\n";
                out += "\r\n" + reply.body;
                socket->write(out);
                while (socket->bytesToWrite() > 0 && socket->waitForBytesWritten(2000)) {
                }
                socket->disconnectFromHost();
                if (socket->state() != QAbstractSocket::UnconnectedState)
                    socket->waitForDisconnected(1000);
                delete socket;
            }
        }
    });
    m_thread->start();
    started.acquire();
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    m_stop = true;
    m_thread->wait();
    delete m_thread;
}

QString LoopbackHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port.load());
}

void LoopbackHttpServer::setReply(const QByteArray &target, const HttpReply &reply)
{
    QMutexLocker lock(&m_mutex);
    m_replies.insert(target, reply);
}

void LoopbackHttpServer::setJson(const QByteArray &target, const QByteArray &json, int status)
{
    setReply(target, HttpReply{status, json, {{"Content-Type", "application/json; charset=utf-8"}}});
}

HttpReply LoopbackHttpServer::replyFor(const QByteArray &target) const
{
    QMutexLocker lock(&m_mutex);
    return m_replies.value(target, HttpReply{404, "not found", {}});
}

QList<HttpRequest> LoopbackHttpServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

QList<QByteArray> LoopbackHttpServer::targets() const
{
    QList<QByteArray> t;
    for (const HttpRequest &r : requests())
        t << r.target;
    return t;
}

void LoopbackHttpServer::clearRequests()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
}

QString LoopbackHttpServer::refusingUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

} // namespace testsupport

namespace testsupport {

QByteArray deflateBody(const QByteArray &plain)
{
    // qCompress gives a zlib stream behind a four-byte length: the "deflate" coding of HTTP
    return qCompress(plain).mid(4);
}

QByteArray gzipBody(const QByteArray &plain)
{
    const QByteArray zlib = deflateBody(plain);
    const QByteArray raw = zlib.mid(2, zlib.size() - 6); // without the zlib header and checksum
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : plain) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    auto le32 = [](quint32 v) {
        QByteArray b(4, 0);
        for (int i = 0; i < 4; ++i)
            b[i] = char((v >> (8 * i)) & 0xFF);
        return b;
    };
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    return out + raw + le32(crc) + le32(quint32(plain.size()));
}

} // namespace testsupport
