#pragma once
// Re-spotting the activation in the current-spot panel to either service: the checks of the
// panel's fields, the request both services take, the comment rule, and the one POST routine both
// submissions share.

#include "http.h"

#include <QString>
#include <nlohmann/json.hpp>

namespace spotsubmission {

// The current-spot panel's fields as typed, with the comment of the service's own tab.
struct PanelSpot {
    QString spotClass; // the Nuvora class; the POTA spot has none
    QString callsign;
    QString siteID;
    QString frequency;
    QString mode;
    QString comments;
};

// Send the panel's spot (as the user in kytmisc::mycall) when every field the service needs is
// there; otherwise the first one missing is named in a box and nothing is sent. The answer goes to
// the API-messages memo.
void submitNuvoraSpot(const PanelSpot &panel, const QString &ApiKey);
void submitPotaSpot(const PanelSpot &panel);

// The headers of a spot submission, in the order they are sent.
platform::HttpHeaders spotHeaders();

// The tab's comment as sent: trimmed, at most 110 characters, then the program's tag when the
// tag option is on.
QString spotComment(const QString &typed);

// Sends the spot object to the address and writes the outcome into the API-messages memo. True
// when the service took it: status 200 without "Failure" (or with "Success") in the answer.
bool submitSpot(const QString &address, const nlohmann::ordered_json &SpotData);

} // namespace spotsubmission
