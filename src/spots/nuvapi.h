#pragma once
// The Nuvora spotting service: spot list, alerts fetch and the spot-list flags.

#include "spotrows.h"

#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>

class StringGrid;
class StringTable;

namespace spotwindow {
class NuvSpotList;
}

namespace nuvapi {

extern QString currentActivationID;
extern bool Flag_pausenuvrefreshtime;
extern bool Flag_pausepotarefreshtime;
extern bool FlagSoundALL;
extern bool FlagSoundSOTA;
extern bool FlagSoundWWFF;
extern bool FlagSoundPOTA;
extern bool FlagSoundSiOTA;
extern bool FlagSoundSiginlog;

void initialization();

// The service's answer for one activity word ("ALL", "SOTA", ..., "ALERTS"); the text
// "No internet connection available" without a connection; an empty text when the request fails.
// timedOut, when given, tells whether the request failed by running into its time limit.
QString NUVAPI_GetSpots(const QString &ActivityType, bool *timedOut = nullptr);
// One refresh of the window's list: trace, grid fill, top-row copy and the new-activation
// reaction; notHeard marks the calls the link has not heard.
void NUVAPI_processspots(const QString &SpotsJson, spotwindow::NuvSpotList &window,
                         const spotrows::HeardCheck &notHeard);
// Parses, filters by the mode filter, ages, sorts and fills the grid (SGNuv).
void NUVAPI_PopulateSpotsListAged(const QString &JsonData, StringGrid &grid, int modeFilter,
                                  const spotrows::HeardCheck &notHeard);
// Sends a spot to the service; true when it took it. The outcome goes to the API-messages memo.
bool NUVAPI_SubmitSpot(const nlohmann::ordered_json &SpotData);

// The list builder over a plain table: false (table untouched) when the text is not JSON; throws
// platform::JsonError for JSON that is not an array of spot objects with the keys read.
bool FillNuvSpotTable(StringTable &table, const QString &JsonData, int modeFilter, const QDateTime &utcNow,
                      const spotrows::HeardCheck &notHeard);


} // namespace nuvapi
