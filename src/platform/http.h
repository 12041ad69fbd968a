#pragma once
// Blocking HTTP requests. A request runs to its end on the calling thread (no event loop turns
// meanwhile, so no timer tick runs inside it). Connecting may take 60 s; a transfer that receives
// nothing for 30 s fails. TLS certificates are checked against the system's store, and answers
// compressed with gzip, deflate, br or zstd are decoded.

#include <QByteArray>
#include <QString>
#include <memory>
#include <stdexcept>

namespace platform {

// A request that ended without a response: no route, refused, name look-up, TLS, a broken
// transfer, or an address that is empty or malformed.
class HttpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct HttpResponse {
    int status = 0;
    QByteArray body;         // decoded from any content encoding
    QByteArray contentType;  // the Content-Type header as sent, empty when absent

    // The body as text in the character set the response declares (UTF-8 when it declares none
    // or one that is unknown).
    QString text() const;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // GET of an http or https address. Throws HttpError when no response arrives.
    virtual HttpResponse get(const QString &url) = 0;
};

// The client over the system's HTTP library.
std::unique_ptr<HttpClient> createHttpClient();

} // namespace platform
