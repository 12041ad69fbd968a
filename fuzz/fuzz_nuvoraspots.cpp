// The Nuvora spot-list builder: the first byte picks the mode filter, the rest is the service's
// answer. A wrong answer may only end in the reader's own error.

#include "fuzzprogram.h"
#include "jsonreader.h"
#include "nuvapi.h"
#include "nuvgrid.h"
#include "stringgrid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int modeFilter = data[0] % 8;
    const QString answer = QString::fromUtf8(fuzzprogram::bytes(data + 1, size - 1));
    static const QDateTime now = QDateTime::fromString(QStringLiteral("2024-05-01T14:30:40Z"), Qt::ISODate);
    StringTable table(nuvgrid::Kcolmax, 1);
    try {
        nuvapi::FillNuvSpotTable(table, answer, modeFilter, now, [](const QString &call) { return call.size() % 2 == 0; });
    } catch (const std::runtime_error &) {
        // the reader's own error for JSON of the wrong shape
    }
    return 0;
}
