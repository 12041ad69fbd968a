/*
 * Turns the POTA activator spot list into the rows of a grid table. TPotaSpots fetches the list
 * through its own TPotaApi, and ProcessSpotDataWithAges hands it to FillPotaSpotTable inside one
 * grid update, together with the radio group's mode filter and the current UTC time. The fill
 * keeps the spots whose mode passes and whose time stamp gives an age, sorts them youngest first
 * and writes one row per spot. readDecimal and generalText turn each frequency from kHz into MHz
 * text. The JSON list must outlive the fill, because the kept entries point into it.
 */
#include "pota.h"

#include "clock.h"
#include "kytdialog.h"
#include "kytmisc.h"
#include "nuvgrid.h"
#include "potaapi.h"
#include "spotwindow.h"
#include "stringgrid.h"
#include "trace.h"
#include "widgets.h"

#include <QVarLengthArray>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace nuvgrid;
using platform::JsonValue;

namespace pota {

namespace {

// One spot kept for the grid: a pointer into the spot array, valid only while that array lives,
// and its age computed once, so the sort and the Age column use the same number.
struct TSpotInfo {
    const JsonValue *Spot;
    int AgeInMinutes;
};

// A decimal number with "." as separator: blanks around it, a sign, digits with an optional
// fraction, an optional exponent.
bool readDecimal(const QString &text, double &value)
{
    // Only ASCII takes part: anything else makes the text no number.
    const QStringView trimmed = kytmisc::TrimView(text);
    // Each UTF-16 unit becomes one char, and a non-ASCII unit becomes '?', which no branch below
    // accepts, so such text always fails at the p != end check.
    QVarLengthArray<char, 32> t(trimmed.size());
    for (qsizetype i = 0; i < trimmed.size(); ++i)
        t[i] = trimmed[i].unicode() < 0x80 ? char(trimmed[i].unicode()) : '?';
    const char *p = t.constData();
    const char *end = p + t.size();
    const char *start = p;
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    // from_chars takes no leading '+', so parsing starts after the sign and a minus is put back at
    // the end: " -7144.5 " reads 7144.5 and then becomes -7144.5.
    const char *digits = p;
    bool any = false;
    while (p < end && *p >= '0' && *p <= '9') {
        ++p;
        any = true;
    }
    if (p < end && *p == '.') {
        ++p;
        while (p < end && *p >= '0' && *p <= '9') {
            ++p;
            any = true;
        }
    }
    // At least one digit before or after the point is needed: "." and "-" fail, while ".5" and
    // "5." pass this check.
    if (!any)
        return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        const char *exp = p;
        while (p < end && *p >= '0' && *p <= '9')
            ++p;
        // An exponent mark with no digits after it, as in "1e" or "1e+", makes the text no number.
        if (p == exp)
            return false;
    }
    if (p != end)
        return false;
    const auto res = std::from_chars(digits, end, value, std::chars_format::general);
    // An exponent beyond double's range gives an error code, so "1e999" fails here rather than
    // becoming infinity.
    if (res.ec != std::errc() || res.ptr != end || !std::isfinite(value))
        return false;
    if (*start == '-')
        value = -value;
    return true;
}

// The shortest decimal text of up to 15 significant digits, "." as separator; scientific
// ("1.5E-6") below 0.00001 and from 10^15 on.
QString generalText(double v)
{
    if (v == 0)
        return QStringLiteral("0");
    char buf[64];
    // Scientific with 14 decimals is 15 significant digits, rounded: 0.1 + 0.2 gives
    // "3.00000000000000e-01", whose digits strip to "3" with exponent -1, so the output is "0.3".
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    const std::string s(buf, res.ptr);
    const std::size_t e = s.find('e');
    const bool negative = s[0] == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (s[i] != '.')
            digits += s[i];
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int exponent = std::stoi(s.substr(e + 1));

    std::string out = negative ? "-" : "";
    // The exponent picks the layout. 14.074 (digits "14074", exponent 1) gives "14.074", and 0.05
    // (digits "5", exponent -2) gives "0.05". 14 (digits "14", exponent 1) needs no padding zeros
    // and gives "14". 1.5e-6 (exponent -6) gives "1.5E-6".
    if (exponent < -5 || exponent >= 15) {
        out += digits[0];
        if (digits.size() > 1)
            out += '.' + digits.substr(1);
        out += 'E' + std::to_string(exponent);
    } else if (exponent < 0) {
        out += "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    } else if (std::size_t(exponent) + 1 >= digits.size()) {
        out += digits + std::string(std::size_t(exponent) + 1 - digits.size(), '0');
    } else {
        out += digits.substr(0, std::size_t(exponent) + 1) + '.' + digits.substr(std::size_t(exponent) + 1);
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

} // namespace

QString KhzToMhzText(const QString &khz)
{
    double value = 0;
    if (!readDecimal(khz, value))
        throw std::runtime_error((QStringLiteral("Frequency \"") + khz + QStringLiteral("\" is not a number")).toStdString());
    // The kHz value is divided by 1000 before formatting: "7144.5" becomes 7.1445, whose text
    // "7.1445" goes on to MSC_FormatFrequency.
    return kytmisc::MSC_FormatFrequency(generalText(value / 1000));
}

void FillPotaSpotTable(StringTable &table, const JsonValue &SpotData, int modeFilter, const QDateTime &utcNow,
                       const spotrows::HeardCheck &notHeard)
{
    const JsonValue &spots = SpotData.requireArray();
    const qint64 now = utcNow.toMSecsSinceEpoch();

    std::vector<TSpotInfo> kept;
    kept.reserve(spots.size());
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const JsonValue &spot = spots[i].requireObject();
        // A filter of mfAll or below lets every mode through.
        if (modeFilter > spotrows::mfAll && !spotrows::passesModeFilter(modeFilter, spot.stringAt("mode")))
            continue;
        // A spot whose time does not read, or whose age cannot be computed, is dropped quietly
        // instead of failing the whole list.
        const auto time = spotrows::readStamp(spot.stringAt("spotTime"));
        if (!time)
            continue;
        const auto age = spotrows::ageInMinutes(now, *time);
        if (!age)
            continue;
        kept.push_back({&spot, *age});
    }

    // Exchange sort by age: each position takes the smallest age after it, swapping as it goes
    // (spots of equal age may change their order, and the order they take is the one shown).
    for (std::size_t i = 0; i + 1 < kept.size(); ++i)
        for (std::size_t j = i + 1; j < kept.size(); ++j)
            if (kept[i].AgeInMinutes > kept[j].AgeInMinutes)
                std::swap(kept[i], kept[j]);

    // Rows past the list are cut away; the rows that stay keep their cells in columns the list
    // does not write, and come back with them when the list grows again.
    if (kept.empty()) {
        // With no spot kept, the table still has one data row under the titles, emptied.
        table.setRowCount(2);
        table.clearRow(1);
        return;
    }
    // Row r holds kept[r - 1]; row 0 stays the title row.
    table.setRowCount(int(kept.size()) + 1);
    int r = 1;
    try {
        for (; std::size_t(r) <= kept.size(); ++r) {
            const JsonValue &spot = *kept[std::size_t(r) - 1].Spot;
            const QString stamp = spot.stringAt("spotTime");
            const QString age = spotrows::ageText(kept[std::size_t(r) - 1].AgeInMinutes);
            // Stamp, age and frequency are all computed before any cell of the row is written, so
            // a frequency that is no number throws before row r is changed.
            const QString freq = KhzToMhzText(spot.stringAt("frequency"));
            table.setCell(kpotadate, r, spotrows::stampDate(stamp));
            table.setCell(kpotatime, r, spotrows::stampTime(stamp));
            table.setCell(kpotaActivator, r, spot.stringAt("activator"));
            table.setCell(kpotaFrequency, r, freq);
            table.setCell(kpotaMode, r, spot.stringAt("mode"));
            table.setCell(kpotaID, r, spot.stringAt("reference"));
            table.setCell(kpotaspotter, r, spot.stringAt("spotter"));
            table.setCell(kpotacomments, r, spot.stringAt("comments"));
            table.setCell(kpotaparkname, r, spot.stringAt("name"));
            table.setCell(kpotaActivationID, r, spot.stringAt("spotId"));
            table.setCell(kpotagrid6, r, spot.stringAt("grid6"));
            table.setCell(kpotaage, r, age);
            // The heard check reads back the activator cell just written, so it tests the same
            // text the row shows.
            table.setCell(kpotaDB, r, spotrows::dbMark(notHeard(table.cell(kpotaActivator, r))));
        }
    } catch (...) {
        table.setRowCount(r + 1); // a spot that cannot be shown ends the list there
        throw;
    }
}

// Each TPotaSpots creates its own API client with version text "1.0"; notHeard is moved in and
// used for the DB column of every fill.
TPotaSpots::TPotaSpots(StringGrid &grid, spotrows::HeardCheck notHeard)
    : FPotaApi(std::make_unique<potaapi::TPotaApi>(QStringLiteral("1.0"))), FGrid(grid), FNotHeard(std::move(notHeard))
{
    (void)FSelectedRow;
}

TPotaSpots::~TPotaSpots() = default;

void TPotaSpots::LoadPOTASpots(platform::RadioGroup *RadioGroup)
{
    if (!kytmisc::MiSC_IsInternetAvailable()) {
        kytdialog::AskQuestion(QStringLiteral("Internet error"), QStringLiteral("No internet connection available"),
                               false, kytmisc::clError);
        return;
    }
    // The list is owned here and released when the method returns, after the fill that points into
    // it.
    const std::unique_ptr<JsonValue> spots = FPotaApi->POTA_GetSpots();
    // A null list (no connection, no 200 status, or a body that is not JSON) leaves the grid as it
    // was.
    if (!spots)
        return;
    ProcessSpotDataWithAges(spots.get(), RadioGroup);
}

void TPotaSpots::ProcessSpotDataWithAges(const JsonValue *SpotData, platform::RadioGroup *RadioGroup)
{
    if (!SpotData)
        return;
    // With the debug flag and refresh tracing both on, the whole list is dumped as one trace line.
    if (kytmisc::flag_debug && spotwindow::refreshesTraced())
        spotwindow::traceLine(QString::fromStdString(SpotData->dump()));
    // beginUpdate is matched by endUpdate on both the normal and the throwing path, so a list that
    // fails to fill does not leave the grid's update open.
    FGrid.beginUpdate();
    try {
        // The radio group's item index is the mode filter, so RadioGroup must not be null here.
        FillPotaSpotTable(FGrid.table(), *SpotData, RadioGroup->itemIndex(), platform::utcNow(), FNotHeard);
    } catch (...) {
        FGrid.endUpdate();
        throw;
    }
    FGrid.endUpdate();
    // Reached only when the fill succeeded.
    platform::trace::event("pota-filled");
}

} // namespace pota
