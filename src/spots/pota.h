#pragma once
// The POTA spot list: fetches the activator spots and fills the grid that shows them (SGPota).

#include "jsonreader.h"
#include "spotrows.h"

#include <QDateTime>
#include <QString>
#include <memory>

class StringGrid;
class StringTable;

namespace platform {
class RadioGroup;
}

namespace potaapi {
class TPotaApi;
}

namespace pota {

// Lives for one refresh of the grid; notHeard marks the calls the link has not heard.
class TPotaSpots {
public:
    TPotaSpots(StringGrid &grid, spotrows::HeardCheck notHeard);
    ~TPotaSpots();
    TPotaSpots(const TPotaSpots &) = delete;
    TPotaSpots &operator=(const TPotaSpots &) = delete;

    // Fetches, fills the grid filtered by the group's item index and releases the list. Without a
    // connection, for a status other than 200 or a body that is not JSON the grid stays as it was.
    void LoadPOTASpots(platform::RadioGroup *RadioGroup);
    // Fills the grid from the list, filtered by the group's item index; nothing for no list.
    void ProcessSpotDataWithAges(const platform::JsonValue *SpotData, platform::RadioGroup *RadioGroup);

private:
    std::unique_ptr<potaapi::TPotaApi> FPotaApi;
    StringGrid &FGrid;
    spotrows::HeardCheck FNotHeard;
    int FSelectedRow = 0;
};

// The fill over a plain table; throws platform::JsonError for a list that is not an array of spot
// objects with the keys read, and std::runtime_error for a frequency that is not a number.
void FillPotaSpotTable(StringTable &table, const platform::JsonValue &SpotData, int modeFilter,
                       const QDateTime &utcNow, const spotrows::HeardCheck &notHeard);

// A frequency in kHz as text ("14074", "7144.5") in MHz with six decimals ("14.074000"), cut and
// not rounded, whatever the user's locale; throws std::runtime_error when it is no number.
QString KhzToMhzText(const QString &khz);

} // namespace pota
