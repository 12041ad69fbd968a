#pragma once
// Blocking HTTP requests. A request runs to its end on the calling thread (no event loop turns
// meanwhile, so no timer tick runs inside it), so every request is bounded: connecting may take
// 10 s and the whole request, redirects included, 20 s unless the client is given another limit;
// a decoded answer larger than 32 MiB fails the request. At most 5 redirects are followed and
// none from https to plain http. TLS certificates are checked against the system's store, and
// answers compressed with gzip, deflate, br or zstd are decoded.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <chrono>
#include <memory>
#include <stdexcept>

namespace platform {

// A request that ended without a response: no route, refused, name look-up, TLS, a broken
// transfer, an answer over the size limit, the time limit (HttpTimeout), a refused redirect, or
// an address that is empty or malformed.
class HttpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A request that ran into its time limit (connecting or the whole request): the other end took
// the connection, or never refused it, and kept silent.
class HttpTimeout : public HttpError {
public:
    using HttpError::HttpError;
};

struct HttpResponse {
    int status = 0;
    QByteArray body;         // decoded from any content encoding
    QByteArray contentType;  // the Content-Type header as sent, empty when absent

    // The body as text in the character set the response declares (UTF-8 when it declares none
    // or one that is unknown).
    QString text() const;
    // text() as UTF-8. An answer that declares no character set and is valid UTF-8 is returned as
    // it stands, so a large list is not decoded and encoded again on its way to the JSON reader.
    QByteArray utf8() const;
};

// Request headers, sent in this order after the Host line.
using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

constexpr qsizetype kMaxAnswerBytes = qsizetype(32) * 1024 * 1024;
constexpr std::chrono::milliseconds kDefaultRequestLimit{20000};
constexpr std::chrono::milliseconds kConnectLimit{10000};

// The request limit that new clients start with; tests shorten it. A limit of zero or less
// restores kDefaultRequestLimit.
void setDefaultRequestLimit(std::chrono::milliseconds limit);
std::chrono::milliseconds defaultRequestLimit();

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // GET of an http or https address. Throws HttpError when no response arrives.
    virtual HttpResponse get(const QString &url) = 0;
    // POST of a body with the given headers. Throws HttpError when no response arrives.
    virtual HttpResponse post(const QString &url, const HttpHeaders &headers, const QByteArray &body) = 0;

    // The longest time one request may take from its start to its last byte.
    void setRequestLimit(std::chrono::milliseconds limit) { m_requestLimit = limit; }
    std::chrono::milliseconds requestLimit() const { return m_requestLimit; }
    // Trusts only the certificates in this PEM file instead of the system's store (a private
    // authority); empty restores the system's store.
    void setTrustedCertificates(const QString &pemFile) { m_trustedCertificates = pemFile; }
    QString trustedCertificates() const { return m_trustedCertificates; }

private:
    std::chrono::milliseconds m_requestLimit = defaultRequestLimit();
    QString m_trustedCertificates;
};

// The client over the system's HTTP library.
std::unique_ptr<HttpClient> createHttpClient();

} // namespace platform
