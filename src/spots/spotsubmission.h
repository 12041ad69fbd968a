#pragma once
// Re-spotting the activation in the current-spot panel to either service: the request both
// services take, the comment rule, and the one POST routine both submissions share.

#include "http.h"

#include <QString>
#include <nlohmann/json.hpp>

namespace spotsubmission {

// The headers of a spot submission, in the order they are sent.
platform::HttpHeaders spotHeaders();

// The tab's comment as sent: trimmed, at most 110 characters, then the program's tag when the
// tag option is on.
QString spotComment(const QString &typed);

// Sends the spot object to the address and writes the outcome into the API-messages memo. True
// when the service took it: status 200 without "Failure" (or with "Success") in the answer.
bool submitSpot(const QString &address, const nlohmann::ordered_json &SpotData);

} // namespace spotsubmission
