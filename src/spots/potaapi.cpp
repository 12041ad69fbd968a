/*
 * Requests to the POTA API. Each public method builds a path under the configured base address and
 * passes it to getJson with the kind of JSON it needs: an array for lists, an object for single
 * records. getJson checks the connection, fetches with the client created in the constructor and
 * parses the body. A missing connection, a status other than 200 or a body that does not parse
 * gives a null pointer.
 */
#include "potaapi.h"

#include "http.h"
#include "kytdialog.h"
#include "kytmisc.h"
#include "services.h"
#include "trace.h"

namespace potaapi {

namespace {
// Arguments become one path segment each, whatever characters they hold.
QString withArgs(QString pattern, const QStringList &args)
{
    // Each argument replaces the first "%s" still left, so the arguments fill the pattern left to
    // right: SPOT_COMMENTS_URL takes the activator first and the park second.
    for (const QString &a : args)
        pattern.replace(pattern.indexOf(QLatin1String("%s")), 2, services::encoded(a));
    return pattern;
}
} // namespace

TPotaApi::TPotaApi(const QString &AVersion) : FHttpClient(platform::createHttpClient()), FVersion(AVersion) {}

TPotaApi::~TPotaApi() = default;

std::unique_ptr<platform::JsonValue> TPotaApi::getJson(const QString &path, Expect expect)
{
    if (!kytmisc::MiSC_IsInternetAvailable()) {
        kytdialog::AskQuestion(QStringLiteral("Internet error"), QStringLiteral("No internet connection available"),
                               false, kytmisc::clError);
        return nullptr;
    }
    const platform::HttpResponse response = FHttpClient->get(services::addresses().potaApi + path);
    if (response.status != 200)
        return nullptr;
    platform::trace::event("answer-fetched");
    std::optional<platform::JsonValue> parsed = platform::parseJson(response.utf8());
    platform::trace::event("answer-read");
    if (!parsed)
        return nullptr;
    // The kind check throws for JSON of the wrong kind, so callers see an exception here rather
    // than a null result.
    if (expect == Expect::Array)
        parsed->requireArray();
    else
        parsed->requireObject();
    return std::make_unique<platform::JsonValue>(std::move(*parsed));
}

std::unique_ptr<platform::JsonValue> TPotaApi::POTA_GetSpots()
{
    return getJson(SPOT_URL, Expect::Array);
}

std::unique_ptr<platform::JsonValue> TPotaApi::GetSpotComments(const QString &AActivator, const QString &APark)
{
    return getJson(withArgs(SPOT_COMMENTS_URL, {AActivator, APark}), Expect::Array);
}

std::unique_ptr<platform::JsonValue> TPotaApi::GetActivatorStats(const QString &AActivator)
{
    return getJson(withArgs(ACTIVATOR_URL, {kytmisc::MSC_getbasecall(AActivator)}), Expect::Object);
}

std::unique_ptr<platform::JsonValue> TPotaApi::GetPark(const QString &AParkRef)
{
    return getJson(withArgs(PARK_URL, {AParkRef}), Expect::Object);
}

std::unique_ptr<platform::JsonValue> TPotaApi::GetLocations()
{
    return getJson(LOCATIONS_URL, Expect::Array);
}

} // namespace potaapi
