#include "http.h"

#include <QStringDecoder>
#include <QUrl>

#include <curl/curl.h>
#include <mutex>

namespace platform {

namespace {

constexpr long kConnectTimeoutSeconds = 60;
constexpr long kStallTimeoutSeconds = 30;

void ensureCurlInitialised()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t collectBody(char *data, size_t size, size_t count, void *userdata)
{
    static_cast<QByteArray *>(userdata)->append(data, qsizetype(size * count));
    return size * count;
}

size_t collectHeader(char *data, size_t size, size_t count, void *userdata)
{
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    // A redirect or an interim answer starts a new header block; the last block wins.
    if (line.startsWith("HTTP/"))
        static_cast<QByteArray *>(userdata)->clear();
    else if (line.left(13).toLower() == "content-type:")
        *static_cast<QByteArray *>(userdata) = line.mid(13).trimmed();
    return size * count;
}

// Only http and https addresses with a host are requested; anything else fails like a request
// without a response.
QByteArray checkedAddress(const QString &url)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    const QString scheme = parsed.scheme().toLower();
    if (url.trimmed().isEmpty() || !parsed.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || parsed.host().isEmpty())
        throw HttpError((QStringLiteral("Invalid address: \"") + url + QStringLiteral("\"")).toStdString());
    return parsed.toEncoded();
}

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

    HttpResponse get(const QString &url) override
    {
        const QByteArray address = checkedAddress(url);
        HttpResponse response;
        char errorText[CURL_ERROR_SIZE] = {};

        curl_easy_reset(m_curl);
        curl_easy_setopt(m_curl, CURLOPT_URL, address.constData());
        curl_easy_setopt(m_curl, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(m_curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(m_curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(m_curl, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
        // less than one byte a second for 30 seconds: the transfer has stalled
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, kStallTimeoutSeconds);
        curl_easy_setopt(m_curl, CURLOPT_ACCEPT_ENCODING, ""); // every encoding the library decodes
        curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYHOST, 2L);
#ifdef _WIN32
        curl_easy_setopt(m_curl, CURLOPT_SSL_OPTIONS, long(CURLSSLOPT_NATIVE_CA));
#endif
        curl_easy_setopt(m_curl, CURLOPT_USERAGENT, "KYTNuv");
        curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, collectBody);
        curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &response.body);
        curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, collectHeader);
        curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, &response.contentType);

        const CURLcode rc = curl_easy_perform(m_curl);
        if (rc != CURLE_OK) {
            const QString detail = errorText[0] ? QString::fromUtf8(errorText) : QString::fromUtf8(curl_easy_strerror(rc));
            throw HttpError((QStringLiteral("Request to ") + url + QStringLiteral(" failed: ") + detail).toStdString());
        }
        long status = 0;
        curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status);
        response.status = int(status);
        return response;
    }

private:
    CURL *m_curl = nullptr;
};

} // namespace

QString HttpResponse::text() const
{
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
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return QString::fromUtf8(body);
}

std::unique_ptr<HttpClient> createHttpClient()
{
    return std::make_unique<CurlHttpClient>();
}

} // namespace platform
