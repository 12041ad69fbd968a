/*
 * Fetches a spot list from the service, turns its JSON into grid rows, and reacts when a new
 * activation reaches the panel. NUVAPI_GetSpots returns the raw text, and NUVAPI_processspots
 * passes it to NUVAPI_PopulateSpotsListAged. That function wraps FillNuvSpotTable in the grid's
 * begin and end update, so a throw still ends the update. Afterwards the top spot may be copied to
 * the panel, and currentActivationID is compared with the last ID this code reacted to. The flags
 * and both activation IDs are module state, and initialization returns them to their starting
 * values.
 */
#include "nuvapi.h"

#include "clock.h"
#include "http.h"
#include "jsonreader.h"
#include "kytdialog.h"
#include "kytmisc.h"
#include "kytsounds.h"
#include "nuvgrid.h"
#include "services.h"
#include "spotwindow.h"
#include "stringgrid.h"

#include <algorithm>
#include <vector>

using namespace nuvgrid;
using platform::JsonValue;

namespace nuvapi {

// Read on each refresh: when it differs from the ID last seen, the refresh tunes and plays the
// new-spot sound.
QString currentActivationID;
bool Flag_pausenuvrefreshtime = false;
bool Flag_pausepotarefreshtime = false;
bool FlagSoundALL = false;
bool FlagSoundSOTA = false;
bool FlagSoundWWFF = false;
bool FlagSoundPOTA = false;
bool FlagSoundSiOTA = false;
bool FlagSoundSiginlog = false;

namespace {

// The activation ID seen at the last refresh that noticed a change. It is updated even when QRT or
// QSY stopped the reaction.
QString Peviousactivationid;

const QString kNoInternet = QStringLiteral("No internet connection available");

using spotwindow::traceLine;

// Requests and answers are traced only when both the debug flag and the window's refresh tracing
// are on.
bool tracingRefreshes()
{
    return kytmisc::flag_debug && spotwindow::refreshesTraced();
}

// JsonObj points into the parsed array, so it is valid only while `parsed` lives in
// FillNuvSpotTable. The age is worked out once and then used both to sort and to display.
struct TSpotInfo {
    const JsonValue *JsonObj;
    int AgeInMinutes;
};

} // namespace

// With both IDs cleared, the first activation set afterwards counts as new.
void initialization()
{
    currentActivationID.clear();
    Peviousactivationid.clear();
    Flag_pausenuvrefreshtime = false;
    Flag_pausepotarefreshtime = false;
    FlagSoundALL = FlagSoundSOTA = FlagSoundWWFF = FlagSoundPOTA = FlagSoundSiOTA = false;
    kytmisc::Flagcopytocurentspot = false;
}

QString NUVAPI_GetSpots(const QString &ActivityType, bool *timedOut)
{
    // Cleared first, so it is also false on the no-connection path.
    if (timedOut)
        *timedOut = false;
    if (!kytmisc::MiSC_IsInternetAvailable()) {
        kytdialog::AskQuestion(QStringLiteral("Internet error"), kNoInternet, false, kytmisc::clError);
        return kNoInternet;
    }
    // The activity word is appended directly to the base address, e.g. base + "SOTA".
    const QString address = services::addresses().nuvoraApi + ActivityType;
    if (tracingRefreshes()) {
        traceLine(QStringLiteral("API request sent : ") + address);
        traceLine(QString());
    }
    // Any exception from creating the client or from the request becomes an empty text. Only an
    // HttpTimeout sets timedOut.
    try {
        const auto client = platform::createHttpClient();
        return client->get(address).text();
    } catch (const std::exception &e) {
        if (timedOut)
            *timedOut = dynamic_cast<const platform::HttpTimeout *>(&e) != nullptr;
        // a failed request reads as an empty answer
        if (kytmisc::flag_debug)
            traceLine(QStringLiteral("Returned data error"));
        return QString();
    }
}

bool FillNuvSpotTable(StringTable &table, const QString &JsonData, int modeFilter, const QDateTime &utcNow,
                      const spotrows::HeardCheck &notHeard)
{
    const std::optional<JsonValue> parsed = platform::parseJson(JsonData);
    if (!parsed)
        return false;
    // This throws before the table is written, so a JSON text of the wrong shape leaves the table
    // as it was.
    const JsonValue &spots = parsed->requireArray();
    const qint64 now = utcNow.toMSecsSinceEpoch();

    std::vector<TSpotInfo> FilteredSpots;
    FilteredSpots.reserve(spots.size());
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const JsonValue &spot = spots[i].requireObject();
        // Spots are dropped when they fail the mode filter, when their time cannot be read, or
        // when no age comes back for them.
        if (modeFilter != spotrows::mfAll && !spotrows::passesModeFilter(modeFilter, spot.stringAt("actMode")))
            continue;
        const auto time = spotrows::readStamp(spot.stringAt("actTime"));
        if (!time)
            continue;
        const auto age = spotrows::ageInMinutes(now, *time);
        if (!age)
            continue;
        FilteredSpots.push_back({&spot, *age});
    }
    // Newest first; spots of equal age keep the service's order.
    std::stable_sort(FilteredSpots.begin(), FilteredSpots.end(),
                     [](const TSpotInfo &a, const TSpotInfo &b) { return a.AgeInMinutes < b.AgeInMinutes; });

    // Row 0 holds the titles and is kept. With no spots left, only the title row remains.
    table.setRowCount(int(FilteredSpots.size()) + 1);
    for (std::size_t k = 0; k < FilteredSpots.size(); ++k) {
        const int r = int(k) + 1;
        const JsonValue &spot = *FilteredSpots[k].JsonObj;
        // Cleared first, so any column not set below keeps no text from the previous refresh.
        table.clearRow(r);
        const QString stamp = spot.stringAt("actTime");
        table.setCell(Knuvdate, r, spotrows::stampDate(stamp));
        table.setCell(Knuvtime, r, spotrows::stampTime(stamp));
        table.setCell(knuvage, r, spotrows::ageText(FilteredSpots[k].AgeInMinutes));
        table.setCell(kClass, r, spot.stringAt("actClass"));
        table.setCell(kID, r, spot.stringAt("actSiteID"));
        table.setCell(kCallsign, r, spot.stringAt("actCallsign"));
        const QString freq = spot.stringAt("actFreq");
        // An empty frequency stays empty and is not formatted.
        table.setCell(kFrequency, r, freq.isEmpty() ? freq : kytmisc::MSC_FormatFrequency(freq));
        table.setCell(kMode, r, spot.stringAt("actMode"));
        table.setCell(kspoter, r, spot.stringAt("actSpoter"));
        table.setCell(kLocation, r, spot.stringAt("actLocation"));
        table.setCell(kaltClass, r, spot.stringAt("altClass"));
        table.setCell(KWWFFid, r, spot.stringAt("WWFFid"));
        table.setCell(kactID, r, spot.stringAt("actID"));
        table.setCell(kComments, r, spot.stringAt("actComments"));
        // Reads back the callsign just written, so the DB mark and the shown call always agree.
        table.setCell(kdb, r, spotrows::dbMark(notHeard(table.cell(kCallsign, r))));
    }
    return true;
}

void NUVAPI_PopulateSpotsListAged(const QString &JsonData, StringGrid &grid, int modeFilter,
                                  const spotrows::HeardCheck &notHeard)
{
    // Every beginUpdate needs its endUpdate, so the catch ends the update before rethrowing.
    grid.beginUpdate();
    bool parsed = false;
    try {
        parsed = FillNuvSpotTable(grid.table(), JsonData, modeFilter, platform::utcNow(), notHeard);
    } catch (...) {
        grid.endUpdate();
        throw;
    }
    grid.endUpdate();
    // A text that is not JSON leaves the grid unchanged and is only traced.
    if (!parsed && kytmisc::flag_debug)
        traceLine(QStringLiteral("JSON failed to parse JSON data"));
}

void NUVAPI_processspots(const QString &SpotsJson, spotwindow::NuvSpotList &window,
                         const spotrows::HeardCheck &notHeard)
{
    if (tracingRefreshes()) {
        traceLine(QStringLiteral("UTC :") + kytmisc::STR_system_time);
        traceLine(QString());
        traceLine(SpotsJson);
        traceLine(QString());
    }
    NUVAPI_PopulateSpotsListAged(SpotsJson, window.nuvGrid(), window.nuvModeFilter(), notHeard);

    if (kytmisc::Flagcopytocurentspot) {
        window.copyTopSpotToPanel();
    }

    // A new activation in the panel since the last reaction: tune to it and sound the alert,
    // unless the top spot says the activator has gone (QRT) or moved (QSY).
    if (currentActivationID != Peviousactivationid) {
        // Updated before the QRT/QSY check, so an activation whose reaction was suppressed is not
        // reacted to on a later refresh either.
        Peviousactivationid = currentActivationID;
        // Row 1 is the newest spot after the sort.
        const QString comments = window.nuvGrid().cell(kComments, 1).toUpper();
        if (!comments.contains(QLatin1String("QRT")) && !comments.contains(QLatin1String("QSY"))) {
            if (kytmisc::FlagAutoTune)
                window.tuneToPanelSpot();
            if (kytsounds::FormSound)
                kytsounds::FormSound->PlaySoundFile(kytsounds::SoundFiles[kytsounds::sound_newnuv]);
        }
    }
}

} // namespace nuvapi
