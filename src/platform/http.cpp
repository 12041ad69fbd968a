/*
 * Performs HTTP GET and POST through libcurl behind the HttpClient interface. Each CurlHttpClient
 * owns one easy handle and reuses it for every hop. performOnce resets and configures the handle,
 * runs one transfer whose callbacks fill a Transfer, and returns the status. request checks each
 * redirect target and follows it by hand under one deadline. HttpResponse decodes the collected
 * body by the charset in its content type, and a process-wide atomic holds the default time limit.
 */
#include "http.h"

#include <QStringDecoder>
#include <QUrl>

#include <atomic>
#include <curl/curl.h>
#include <mutex>

namespace platform {

namespace {

// At most five redirects are followed; a sixth redirect answer throws.
constexpr int kMaxRedirects = 5;

void ensureCurlInitialised()
{
    static std::once_flag once;
    // Runs the library's global setup once per process, even when clients are created from several
    // threads.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What one transfer collects. The library's callbacks must not throw, so they record what went
// wrong here and stop the transfer instead.
struct Transfer {
    QByteArray body;
    QByteArray contentType;
    // Static message text, set by a callback that stopped the transfer; null when none did.
    const char *failure = nullptr;
};

constexpr const char *kTooLarge = "answer larger than 32 MiB";
constexpr const char *kNotStored = "the answer could not be stored";

size_t collectBody(char *data, size_t size, size_t count, void *userdata) noexcept
{
    auto *t = static_cast<Transfer *>(userdata);
    const size_t n = size * count;
    // Compared against the room left rather than summed, so a huge n cannot overflow; a chunk that
    // would push the body past kMaxAnswerBytes fails the transfer with kTooLarge.
    if (n > size_t(kMaxAnswerBytes - t->body.size())) {
        t->failure = kTooLarge;
        return 0; // anything but n stops the transfer
    }
    try {
        // An allocation failure is caught here because no exception may cross into libcurl.
        t->body.append(data, qsizetype(n));
    } catch (...) {
        t->failure = kNotStored;
        return 0;
    }
    return n;
}

size_t collectHeader(char *data, size_t size, size_t count, void *userdata) noexcept
{
    auto *t = static_cast<Transfer *>(userdata);
    const size_t n = size * count;
    try {
        // Each call brings one header line with its line ending, which trimmed removes; the name
        // is lower-cased before comparison, so "Content-Type:" matches over its 13 characters.
        const QByteArray line = QByteArray(data, qsizetype(n)).trimmed();
        // An interim answer starts a new header block; the last block wins.
        if (line.startsWith("HTTP/"))
            t->contentType.clear();
        else if (line.left(13).toLower() == "content-type:")
            t->contentType = line.mid(13).trimmed();
    } catch (...) {
        t->failure = kNotStored;
        return 0;
    }
    return n;
}

// Only http and https addresses with a host are requested; anything else fails like a request
// without a response.
QUrl checkedAddress(const QString &url)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    const QString scheme = parsed.scheme().toLower();
    if (url.trimmed().isEmpty() || !parsed.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || parsed.host().isEmpty())
        throw HttpError((QStringLiteral("Invalid address: \"") + url + QStringLiteral("\"")).toStdString());
    return parsed;
}

template <typename Error = HttpError>
Error requestFailed(const QString &url, const QString &why)
{
    return Error((QStringLiteral("Request to ") + url + QStringLiteral(" failed: ") + why).toStdString());
}

bool isFollowedRedirect(long status)
{
    // Statuses 300 and 304 are returned as ordinary answers, as is any of these without a
    // Location.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

class HeaderList {
public:
    explicit HeaderList(const HttpHeaders &headers)
    {
        for (const auto &h : headers)
            append(h.first + ": " + h.second);
        // no "Expect: 100-continue" round trip before a body
        append("Expect:");
    }
    ~HeaderList() { curl_slist_free_all(m_list); }
    HeaderList(const HeaderList &) = delete;
    HeaderList &operator=(const HeaderList &) = delete;
    curl_slist *get() const { return m_list; }

private:
    void append(const QByteArray &line)
    {
        curl_slist *next = curl_slist_append(m_list, line.constData());
        // A failed append returns null, so m_list is replaced only on success.
        if (!next)
            throw HttpError("The request headers could not be stored");
        m_list = next;
    }
    curl_slist *m_list = nullptr;
};

class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient()
    {
        ensureCurlInitialised();
        m_curl = curl_easy_init();
        if (!m_curl)
            throw HttpError("The HTTP library could not be started");
    }
    ~CurlHttpClient() override { curl_easy_cleanup(m_curl); }
    CurlHttpClient(const CurlHttpClient &) = delete;
    CurlHttpClient &operator=(const CurlHttpClient &) = delete;

    HttpResponse get(const QString &url) override { return request(url, nullptr, nullptr); }

    HttpResponse post(const QString &url, const HttpHeaders &headers, const QByteArray &body) override
    {
        return request(url, &headers, &body);
    }

private:
    // Follows redirects itself, so that each hop is checked before it is requested and the time
    // limit covers them all. A POST turned into a GET by a redirect sends no body and no headers
    // of its own.
    HttpResponse request(const QString &url, const HttpHeaders *headers, const QByteArray *body)
    {
        using Clock = std::chrono::steady_clock;
        // One deadline covers all hops: each performOnce gets only the time that is left.
        const Clock::time_point deadline = Clock::now() + requestLimit();
        QUrl address = checkedAddress(url);

        for (int redirects = 0;; ++redirects) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // When earlier hops have used up the whole limit, this fails as a timeout before
            // another transfer starts.
            if (left.count() <= 0)
                throw requestFailed<HttpTimeout>(url, QStringLiteral("no answer within %1 ms").arg(requestLimit().count()));
            Transfer transfer;
            const long status = performOnce(url, address, headers, body, left, transfer);

            char *location = nullptr;
            // CURLINFO_REDIRECT_URL gives the absolute target libcurl would have followed, even
            // with following turned off.
            curl_easy_getinfo(m_curl, CURLINFO_REDIRECT_URL, &location);
            if (!isFollowedRedirect(status) || !location) {
                HttpResponse response;
                response.status = int(status);
                response.body = std::move(transfer.body);
                response.contentType = std::move(transfer.contentType);
                return response;
            }
            // Example: redirects is 0 for the first answer; after five followed hops it is 5, so a
            // sixth redirect throws here.
            if (redirects == kMaxRedirects)
                throw requestFailed(url, QStringLiteral("more than %1 redirects").arg(kMaxRedirects));
            const QString target = QString::fromUtf8(location);
            const QUrl next = checkedAddress(target);
            // Leaving https for plain http is refused; any other pair, including http to https, is
            // allowed.
            if (address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
                && next.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
                throw requestFailed(url, QStringLiteral("redirect from https to plain http refused (") + target
                                             + QLatin1Char(')'));
            // After 301, 302 or 303 a POST continues as a GET with no body or headers; 307 and 308
            // resend both.
            if (body && (status == 303 || status == 301 || status == 302)) {
                headers = nullptr;
                body = nullptr;
            }
            address = next;
        }
    }

    long performOnce(const QString &url, const QUrl &address, const HttpHeaders *headers, const QByteArray *body,
                     std::chrono::milliseconds left, Transfer &transfer)
    {
        const QByteArray encoded = address.toEncoded();
        const QByteArray caFile = trustedCertificates().toLocal8Bit();
        std::unique_ptr<HeaderList> headerList;
        char errorText[CURL_ERROR_SIZE] = {};

        // The reset clears every option left from the previous hop, so a GET after a redirected
        // POST carries none of that POST's body or headers.
        curl_easy_reset(m_curl);
        curl_easy_setopt(m_curl, CURLOPT_URL, encoded.constData());
        curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // libcurl never follows redirects itself here; request does.
        curl_easy_setopt(m_curl, CURLOPT_FOLLOWLOCATION, 0L);
        // No signals are used for timeouts, as required when handles run on several threads.
        curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT_MS, long(kConnectLimit.count()));
        // This hop's total time is capped by what remains of the request's deadline.
        curl_easy_setopt(m_curl, CURLOPT_TIMEOUT_MS, long(left.count()));
        curl_easy_setopt(m_curl, CURLOPT_ACCEPT_ENCODING, ""); // every encoding the library decodes
        curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYHOST, 2L);
        // An empty certificate path keeps libcurl's default CA store, or on Windows the system
        // store.
        if (!caFile.isEmpty()) {
            curl_easy_setopt(m_curl, CURLOPT_CAINFO, caFile.constData());
            curl_easy_setopt(m_curl, CURLOPT_CAPATH, nullptr);
        }
#ifdef _WIN32
        else {
            curl_easy_setopt(m_curl, CURLOPT_SSL_OPTIONS, long(CURLSSLOPT_NATIVE_CA));
        }
#endif
        curl_easy_setopt(m_curl, CURLOPT_USERAGENT, "KYTNuv");
        curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, collectBody);
        curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, collectHeader);
        curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, &transfer);
        if (body) {
            // Headers are built only when there is a body; *headers must then be non-null, and
            // both are passed or cleared together.
            headerList = std::make_unique<HeaderList>(*headers);
            curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, headerList->get());
            curl_easy_setopt(m_curl, CURLOPT_POST, 1L);
            curl_easy_setopt(m_curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body->size()));
            // POSTFIELDS points at body without copying it, so body must outlive
            // curl_easy_perform.
            curl_easy_setopt(m_curl, CURLOPT_POSTFIELDS, body->constData());
        } else {
            curl_easy_setopt(m_curl, CURLOPT_HTTPGET, 1L);
        }

        const CURLcode rc = curl_easy_perform(m_curl);
        // the handle keeps no pointer into this frame
        curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, nullptr);
        curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, nullptr);
        if (rc != CURLE_OK) {
            // The reason prefers a callback's own message, then libcurl's error buffer, then the
            // generic text for the code.
            QString detail;
            if (transfer.failure)
                detail = QString::fromUtf8(transfer.failure);
            else
                detail = errorText[0] ? QString::fromUtf8(errorText) : QString::fromUtf8(curl_easy_strerror(rc));
            // Only libcurl's timeout becomes HttpTimeout; a body over the limit or a connection
            // failure is an HttpError.
            if (rc == CURLE_OPERATION_TIMEDOUT)
                throw requestFailed<HttpTimeout>(url, detail);
            throw requestFailed(url, detail);
        }
        long status = 0;
        curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status);
        return status;
    }

    CURL *m_curl = nullptr;
};

} // namespace

QString HttpResponse::text() const
{
    // The charset is found case-insensitively and read up to the next ';'; for example, text/html;
    // charset="ISO-8859-1" yields ISO-8859-1 once its quotes are dropped.
    const qsizetype at = contentType.toLower().indexOf("charset=");
    if (at >= 0) {
        QByteArray name = contentType.mid(at + 8);
        const qsizetype end = name.indexOf(';');
        if (end >= 0)
            name.truncate(end);
        name = name.trimmed();
        if (name.size() >= 2 && (name.startsWith('"') || name.startsWith('\'')))
            name = name.mid(1, name.size() - 2);
        QStringDecoder decoder(name.constData());
        // An unknown charset name falls back to UTF-8 rather than failing.
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return QString::fromUtf8(body);
}

QByteArray HttpResponse::utf8() const
{
    // Without a declared charset, valid UTF-8 is returned as it is, minus a leading byte-order
    // mark, which avoids a decode and re-encode.
    if (!contentType.toLower().contains("charset=") && body.isValidUtf8())
        return body.startsWith("\xef\xbb\xbf") ? body.mid(3) : body; // decoding drops a byte-order mark
    // Otherwise text() decodes the body and the result is re-encoded, so invalid bytes become
    // replacement characters.
    return text().toUtf8();
}

namespace {
// Atomic so the limit can be read and set from different threads without a lock.
std::atomic<std::chrono::milliseconds::rep> g_defaultRequestLimit{kDefaultRequestLimit.count()};
} // namespace

void setDefaultRequestLimit(std::chrono::milliseconds limit)
{
    // Zero or a negative limit restores kDefaultRequestLimit.
    g_defaultRequestLimit = limit.count() > 0 ? limit.count() : kDefaultRequestLimit.count();
}

std::chrono::milliseconds defaultRequestLimit()
{
    return std::chrono::milliseconds(g_defaultRequestLimit.load());
}

std::unique_ptr<HttpClient> createHttpClient()
{
    return std::make_unique<CurlHttpClient>();
}

} // namespace platform
