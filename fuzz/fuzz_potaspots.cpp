// The POTA spot-list builder: the first byte picks the mode filter, the rest is the API's answer.
// A wrong answer may only end in the reader's error or the frequency conversion's error.

#include "fuzzprogram.h"
#include "jsonreader.h"
#include "nuvgrid.h"
#include "pota.h"
#include "stringgrid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int modeFilter = data[0] % 8;
    const std::optional<platform::JsonValue> answer = platform::parseJson(fuzzprogram::bytes(data + 1, size - 1));
    if (!answer)
        return 0;
    static const QDateTime now = QDateTime::fromString(QStringLiteral("2026-12-12T15:00:00Z"), Qt::ISODate);
    StringTable table(nuvgrid::kpotamaxcol, 1);
    try {
        pota::FillPotaSpotTable(table, *answer, modeFilter, now, [](const QString &call) { return call.size() % 2 == 0; });
    } catch (const std::runtime_error &) {
        // JSON of the wrong shape, or a frequency that is no number
    }
    return 0;
}
