#pragma once
// The POTA API client: the activator spot list and four look-ups.

#include "jsonreader.h"

#include <QString>
#include <memory>
#include <nlohmann/json.hpp>

namespace platform {
class HttpClient;
}

namespace potaapi {

// Paths under the POTA API base address; each %s stands for an argument.
inline const QString SPOT_URL = QStringLiteral("/spot/activator");
inline const QString SPOT_COMMENTS_URL = QStringLiteral("/spot/comments/%s/%s");
inline const QString ACTIVATOR_URL = QStringLiteral("/stats/user/%s");
inline const QString PARK_URL = QStringLiteral("/park/%s");
inline const QString LOCATIONS_URL = QStringLiteral("/programs/locations/");
inline const QString POST_SPOT_URL = QStringLiteral("/spot/");

// Sends a spot to the POTA API; true when it took it. The outcome goes to the API-messages memo.
bool POTAapi_SubmitSpot(const nlohmann::ordered_json &SpotData);

// Each request returns nothing without a connection (after the "Internet error" box), for a
// status other than 200 and for a body that is not JSON. JSON of the wrong kind throws
// platform::JsonError; a request that gets no response throws platform::HttpError.
class TPotaApi {
public:
    explicit TPotaApi(const QString &AVersion);
    ~TPotaApi();
    TPotaApi(const TPotaApi &) = delete;
    TPotaApi &operator=(const TPotaApi &) = delete;

    std::unique_ptr<platform::JsonValue> POTA_GetSpots();
    std::unique_ptr<platform::JsonValue> GetSpotComments(const QString &AActivator, const QString &APark);
    std::unique_ptr<platform::JsonValue> GetActivatorStats(const QString &AActivator);
    std::unique_ptr<platform::JsonValue> GetPark(const QString &AParkRef);
    std::unique_ptr<platform::JsonValue> GetLocations();

private:
    enum class Expect { Array, Object };
    std::unique_ptr<platform::JsonValue> getJson(const QString &path, Expect expect);

    std::unique_ptr<platform::HttpClient> FHttpClient;
    QString FVersion;
};

} // namespace potaapi
