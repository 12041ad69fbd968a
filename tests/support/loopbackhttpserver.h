#pragma once
// A small HTTP server on 127.0.0.1 for tests of the web clients. It runs in its own thread (the
// clients block the test's thread), serves set answers by path and records every request.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QThread>
#include <atomic>

namespace testsupport {

struct HttpReply {
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers; // sent as they stand
    int trickleMs = 0; // above 0: the body goes out one byte at a time, this far apart
};

struct HttpRequest {
    QByteArray method;
    QByteArray target; // path and query as requested
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QList<QPair<QByteArray, QByteArray>> headerLines; // as sent, in their order
    QByteArray body;
    qint64 receivedAtMs = 0; // QDateTime::currentMSecsSinceEpoch() when the request had arrived
};

class LoopbackHttpServer {
public:
    enum Scheme { Http, Https };
    explicit LoopbackHttpServer(Scheme scheme = Http);
    ~LoopbackHttpServer();

    // "http://127.0.0.1:port" or "https://127.0.0.1:port"
    QString baseUrl() const;
    // The PEM file of the certificate the https server presents (its own authority).
    static QString certificateFile();
    // The answer for a request target; targets without one get 404.
    void setReply(const QByteArray &target, const HttpReply &reply);
    void setJson(const QByteArray &target, const QByteArray &json, int status = 200);

    QList<HttpRequest> requests() const;
    QList<QByteArray> targets() const;
    void clearRequests();

    // An address on 127.0.0.1 where nothing listens (connections are refused).
    static QString refusingUrl();

private:
    void serve();
    HttpReply replyFor(const QByteArray &target) const;

    mutable QMutex m_mutex;
    QMap<QByteArray, HttpReply> m_replies;
    QList<HttpRequest> m_requests;
    Scheme m_scheme;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_port{0};
    QThread *m_thread = nullptr;
};

} // namespace testsupport

namespace testsupport {

// Bodies for answers with Content-Encoding gzip, deflate, br and zstd (the last two stored
// without compression, which every decoder must read).
QByteArray gzipBody(const QByteArray &plain);
QByteArray deflateBody(const QByteArray &plain);
QByteArray brotliBody(const QByteArray &plain);
QByteArray zstdBody(const QByteArray &plain);

} // namespace testsupport
