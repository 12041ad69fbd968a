/*
 * Serves HTTP or HTTPS on a free loopback port from a thread of its own, so a test's blocking
 * client calls can be answered while the test thread waits. The constructor returns only once the
 * port is known, and the destructor stops the loop and joins the thread. Replies are looked up by
 * the exact request target set with setReply or setJson, and every request is recorded for
 * requests() and targets(); both maps are shared with the thread under one mutex. The functions
 * after the server build bodies in the deflate, brotli, zstd and gzip codings for replies that
 * declare a Content-Encoding.
 */
#include "loopbackhttpserver.h"

#include "filehelpers.h"

#include <QDateTime>
#include <QFile>
#include <QSemaphore>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

namespace testsupport {

namespace {
QByteArray reason(int status)
{
    // Any status not listed gets the phrase "Status", so a 418 reply starts "HTTP/1.1 418 Status";
    // clients are expected to read the number.
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}
// Hands out TLS sockets whose server side is started by the serving loop, which blocks on them
// like on plain sockets.
class TlsServer : public QTcpServer {
protected:
    // Only wraps the descriptor and sets certificate and key; the handshake is started by the
    // serving loop, so it runs blocking on the server thread like the rest of the request.
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificate(QSslCertificate(readFile(LoopbackHttpServer::certificateFile())));
        conf.setPrivateKey(QSslKey(readFile(testDataFile(QStringLiteral("loopback-tls-key.pem"))), QSsl::Rsa));
        // The client presents no certificate, so the server asks for none.
        conf.setPeerVerifyMode(QSslSocket::VerifyNone);
        socket->setSslConfiguration(conf);
        addPendingConnection(socket);
    }
};
} // namespace

QString LoopbackHttpServer::certificateFile()
{
    return testDataFile(QStringLiteral("loopback-tls-cert.pem"));
}

LoopbackHttpServer::LoopbackHttpServer(Scheme scheme) : m_scheme(scheme)
{
    QSemaphore started;
    // The semaphore lives on the constructor's stack; the constructor acquires it before
    // returning, so the thread's reference stays valid until release and baseUrl always sees the
    // port.
    m_thread = QThread::create([this, &started] {
        std::unique_ptr<QTcpServer> serverObject(m_scheme == Https ? new TlsServer : new QTcpServer);
        QTcpServer &server = *serverObject;
        server.listen(QHostAddress::LocalHost, 0);
        m_port = server.serverPort();
        started.release();
        while (!m_stop) {
            // Polling in 20 ms slices lets the loop notice m_stop soon after the destructor sets
            // it, rather than blocking for a connection that never comes.
            if (!server.waitForNewConnection(20))
                continue;
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                if (auto *tls = qobject_cast<QSslSocket *>(socket)) {
                    tls->startServerEncryption();
                    // A handshake that fails within two seconds drops the connection without
                    // recording a request.
                    if (!tls->waitForEncrypted(2000)) {
                        delete socket;
                        continue;
                    }
                }
                QByteArray head = socket->readAll(); // a TLS handshake may have brought the request along
                while (!head.contains("\r\n\r\n") && socket->waitForReadyRead(2000))
                    head += socket->readAll();
                const qsizetype end = head.indexOf("\r\n\r\n");
                HttpRequest request;
                // Splitting on '\n' and trimming each line also drops the "\r" of every header
                // line.
                const QList<QByteArray> lines = head.left(end).split('\n');
                if (!lines.isEmpty()) {
                    const QList<QByteArray> first = lines[0].trimmed().split(' ');
                    request.method = first.value(0);
                    request.target = first.value(1);
                }
                for (qsizetype i = 1; i < lines.size(); ++i) {
                    const qsizetype colon = lines[i].indexOf(':');
                    if (colon > 0) {
                        const QByteArray name = lines[i].left(colon).trimmed();
                        const QByteArray value = lines[i].mid(colon + 1).trimmed();
                        // Names are lower-cased for lookup, while headerLines keeps each header's
                        // spelling and order as sent.
                        request.headers.insert(name.toLower(), value);
                        request.headerLines.append({name, value});
                    }
                }
                QByteArray body = end >= 0 ? head.mid(end + 4) : QByteArray();
                // Reads until the declared Content-Length; with no such header the length is 0 and
                // only the bytes already after the blank line are kept.
                const qsizetype length = request.headers.value("content-length").toLongLong();
                while (body.size() < length && socket->waitForReadyRead(2000))
                    body += socket->readAll();
                request.body = body;
                request.receivedAtMs = QDateTime::currentMSecsSinceEpoch();
                {
                    QMutexLocker lock(&m_mutex);
                    m_requests << request;
                }
                // Targets match byte for byte, query and percent-escapes included; an unset target
                // gets 404 "not found".
                const HttpReply reply = replyFor(request.target);
                QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) + "\r\n";
                // Content-Length always names the whole body, even when it trickles, so a client
                // sees a slow but complete reply; Connection: close matches the
                // one-request-per-connection loop.
                out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n";
                for (const auto &h : reply.headers)
                    out += h.first + ": " + h.second + "\r\n";
                out += "\r\n";
                if (reply.trickleMs <= 0)
                    out += reply.body;
                socket->write(out);
                while (socket->bytesToWrite() > 0 && socket->waitForBytesWritten(2000)) {
                }
                // Trickling sends one byte every trickleMs and stops early if the client goes
                // away, a write stalls for two seconds or the server is stopping.
                for (qsizetype i = 0; reply.trickleMs > 0 && i < reply.body.size() && !m_stop; ++i) {
                    QThread::msleep(ulong(reply.trickleMs));
                    socket->write(reply.body.mid(i, 1));
                    if (!socket->waitForBytesWritten(2000) || socket->state() != QAbstractSocket::ConnectedState)
                        break;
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
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_scheme == Https ? "https" : "http").arg(m_port.load());
}

void LoopbackHttpServer::setReply(const QByteArray &target, const HttpReply &reply)
{
    QMutexLocker lock(&m_mutex);
    m_replies.insert(target, reply);
}

void LoopbackHttpServer::setJson(const QByteArray &target, const QByteArray &json, int status)
{
    // Same as setReply with a JSON content type declaring UTF-8.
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
    // Works on the copy returned by requests(), so the lock is not held while the list is built.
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
    // Binding port 0 picks a port that was free; once the probe closes, nothing listens there and
    // connections to it are refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

} // namespace testsupport

namespace testsupport {

// The stripped four bytes are the length qCompress puts before the zlib stream.
QByteArray deflateBody(const QByteArray &plain)
{
    // qCompress gives a zlib stream behind a four-byte length: the "deflate" coding of HTTP
    return qCompress(plain).mid(4);
}

QByteArray brotliBody(const QByteArray &plain)
{
    // One uncompressed meta-block and an empty last one; bits are packed from the lowest up.
    QByteArray out;
    quint32 bits = 0;
    int used = 0;
    auto put = [&](quint32 value, int count) {
        for (int k = 0; k < count; ++k) {
            bits |= ((value >> k) & 1u) << used;
            if (++used == 8) {
                out += char(bits);
                bits = 0;
                used = 0;
            }
        }
    };
    auto flush = [&] {
        if (used > 0)
            put(0, 8 - used);
    };
    // A single 0 bit selects the 16-bit window.
    put(0, 1); // window of 16 bits
    if (!plain.isEmpty()) {
        const quint32 lengthLess1 = quint32(plain.size() - 1);
        // The length minus one takes four, five or six nibbles: a 70000-byte body gives 69999,
        // which is at least 65536 but below 1048576, so five nibbles, written as 1 in two bits and
        // then 20 bits of length.
        const int nibbles = lengthLess1 < (1u << 16) ? 4 : lengthLess1 < (1u << 20) ? 5 : 6;
        put(0, 1);            // not last
        put(quint32(nibbles - 4), 2);
        put(lengthLess1, nibbles * 4);
        put(1, 1);            // uncompressed
        // Uncompressed data must start on a byte boundary, so the header bits are padded out
        // first.
        flush();
        out += plain;
    }
    // An empty input writes only the window bit and this empty last meta-block.
    put(1, 1); // last
    put(1, 1); // and empty
    flush();
    return out;
}

QByteArray zstdBody(const QByteArray &plain)
{
    // Writes v as n little-endian bytes.
    auto le = [](quint64 v, int n) {
        QByteArray b(n, 0);
        for (int i = 0; i < n; ++i)
            b[i] = char((v >> (8 * i)) & 0xFF);
        return b;
    };
    // One frame: single segment with a four-byte content size, then raw blocks of up to 128 KiB.
    QByteArray out = le(0xFD2FB528u, 4) + char(0xA0) + le(quint64(plain.size()), 4);
    const qsizetype block = 128 * 1024;
    qsizetype at = 0;
    // The do loop runs once even for an empty body, giving one empty last block; a 300000-byte
    // body gives blocks of 131072, 131072 and 37856 bytes, only the third flagged last.
    do {
        const qsizetype n = qMin(block, plain.size() - at);
        const bool last = at + n >= plain.size();
        // Each block header holds the size shifted left by three with the last flag in bit 0; the
        // block-type bits stay zero.
        out += le((quint64(n) << 3) | (last ? 1u : 0u), 3) + plain.mid(at, n);
        at += n;
    } while (at < plain.size());
    return out;
}

QByteArray gzipBody(const QByteArray &plain)
{
    const QByteArray zlib = deflateBody(plain);
    // Drops the two-byte zlib header and the four-byte Adler-32 trailer, leaving the raw deflate
    // data gzip carries.
    const QByteArray raw = zlib.mid(2, zlib.size() - 6); // without the zlib header and checksum
    quint32 crc = 0xFFFFFFFFu;
    // Bitwise CRC-32 over the plain bytes with the reflected polynomial, starting from and
    // finished with all ones, as the gzip trailer requires.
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
    // The trailer is the CRC and the input size modulo 2^32, both little-endian.
    return out + raw + le32(crc) + le32(quint32(plain.size()));
}

} // namespace testsupport
