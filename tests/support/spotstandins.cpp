/*
 * Points both spot-service addresses at one loopback server while a SpotServices object lives, and
 * builds spots in each service's JSON shape. The constructor starts from the defaults and the
 * destructor puts the defaults back. The setters change one address and keep the other. nuvSpot
 * and potaSpot fill every key and then pass their changes through applied().
 */
#include "spotstandins.h"

#include "services.h"

#include <QJsonDocument>

namespace testsupport {

SpotServices::SpotServices()
{
    services::Addresses a = services::defaults();
    a.nuvoraApi = server.baseUrl() + QStringLiteral("/api/");
    a.potaApi = server.baseUrl();
    services::setAddresses(a);
}

SpotServices::~SpotServices()
{
    services::setAddresses(services::defaults());
}

void SpotServices::setNuvoraApi(const QString &address)
{
    // Starts from the current addresses rather than the defaults, so a change already made to the
    // POTA address survives.
    services::Addresses a = services::addresses();
    a.nuvoraApi = address;
    services::setAddresses(a);
}

void SpotServices::setPotaApi(const QString &address)
{
    services::Addresses a = services::addresses();
    a.potaApi = address;
    services::setAddresses(a);
}

namespace {
QJsonObject applied(QJsonObject o, const QVariantMap &changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        // An invalid QVariant removes the key. For example, {"actMode", QVariant()} drops actMode,
        // while {"actFreq", "7.090"} replaces it.
        if (it.value().isValid())
            o.insert(it.key(), QJsonValue::fromVariant(it.value()));
        else
            o.remove(it.key());
    }
    return o;
}
} // namespace

QJsonObject nuvSpot(const QString &call, const QString &actTime, const QVariantMap &changes)
{
    QJsonObject o{{"actTime", actTime},        {"actClass", "SOTA"},       {"actSiteID", "VK2/HU-001"},
                  {"actCallsign", call},       {"actFreq", "14.310"},      {"actMode", "SSB"},
                  {"actSpoter", "VK2SPT"},     {"actLocation", "Mt Test"}, {"actComments", "calling cq"},
                  {"altClass", "WWFF"},        {"WWFFid", "VKFF-0001"},    {"actID", call + "-id"}};
    return applied(o, changes);
}

QJsonObject potaSpot(const QString &call, const QString &spotTime, const QVariantMap &changes)
{
    // parkName is JSON null here.
    QJsonObject o{{"spotId", 31000001},    {"activator", call},   {"frequency", "14074"}, {"mode", "FT8"},
                  {"reference", "US-0001"}, {"parkName", QJsonValue()}, {"spotTime", spotTime},
                  {"spotter", "W1AW"},      {"comments", "tnx"},  {"name", "Test Park"},  {"grid6", "FN31pr"}};
    return applied(o, changes);
}

QByteArray jsonText(const QJsonArray &spots)
{
    // Compact output has no whitespace between tokens.
    return QJsonDocument(spots).toJson(QJsonDocument::Compact);
}

} // namespace testsupport
