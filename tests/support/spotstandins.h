#pragma once
// Stand-ins for the two spot services: one loopback HTTP server that both the spotting service's
// API ("/api/...") and the POTA API ("/spot/...") addresses point at, and spot objects in each
// service's shape.

#include "loopbackhttpserver.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVariantMap>

namespace testsupport {

class SpotServices {
public:
    SpotServices();
    ~SpotServices();
    LoopbackHttpServer server;
    // Points the spotting service's API at another address (refused, empty, malformed...).
    void setNuvoraApi(const QString &address);
    void setPotaApi(const QString &address);
};

// A Nuvora spot with every key the list reads; entries of changes replace or (with an invalid
// QVariant) remove keys.
QJsonObject nuvSpot(const QString &call, const QString &actTime, const QVariantMap &changes = {});
// A POTA spot in the public API's shape.
QJsonObject potaSpot(const QString &call, const QString &spotTime, const QVariantMap &changes = {});
QByteArray jsonText(const QJsonArray &spots);

} // namespace testsupport
