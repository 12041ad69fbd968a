// The two spot-list builders from response text to filled table, for lists of 100, 1,000 and
// 10,000 spots.

#include "jsonreader.h"
#include "nuvapi.h"
#include "nuvgrid.h"
#include "pota.h"
#include "stringgrid.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>

namespace {

const QDateTime kNow = QDateTime::fromString(QStringLiteral("2024-05-01T15:00:00Z"), Qt::ISODate);

QString stamp(int i, QChar sep)
{
    // spots spread over the last 200 minutes, in no particular order
    const QDateTime t = kNow.addSecs(-60 * ((i * 37) % 200) - (i % 60));
    return t.toString(QStringLiteral("yyyy-MM-dd")) + sep + t.toString(QStringLiteral("HH:mm:ss"));
}

QString nuvoraList(int n)
{
    QJsonArray a;
    for (int i = 0; i < n; ++i)
        a.append(QJsonObject{{"actTime", stamp(i, ' ')},
                             {"actClass", "SOTA"},
                             {"actSiteID", QStringLiteral("VK2/HU-%1").arg(i % 999, 3, 10, QLatin1Char('0'))},
                             {"actCallsign", QStringLiteral("VK%1ABC").arg(i % 10)},
                             {"actFreq", "14.3105"},
                             {"actMode", i % 3 ? "SSB" : "CW"},
                             {"actSpoter", "VK2SPT"},
                             {"actLocation", "Mount Somewhere"},
                             {"actComments", "calling cq on the hour"},
                             {"altClass", "WWFF"},
                             {"WWFFid", "VKFF-0001"},
                             {"actID", QString::number(100000 + i)}});
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

QString potaList(int n)
{
    QJsonArray a;
    for (int i = 0; i < n; ++i)
        a.append(QJsonObject{{"spotId", 31000000 + i},
                             {"activator", QStringLiteral("K%1TST").arg(i % 10)},
                             {"frequency", i % 2 ? "14074" : "7144.5"},
                             {"mode", i % 3 ? "FT8" : "SSB"},
                             {"reference", QStringLiteral("US-%1").arg(i % 9999, 4, 10, QLatin1Char('0'))},
                             {"parkName", QJsonValue()},
                             {"spotTime", stamp(i, 'T')},
                             {"spotter", "W1AW"},
                             {"comments", "tnx for the contact"},
                             {"source", "App"},
                             {"invalid", QJsonValue()},
                             {"name", "Blue Ridge Parkway National Park"},
                             {"locationDesc", "US-VA"},
                             {"grid4", "FM17"},
                             {"grid6", "FM17ab"},
                             {"latitude", 41.6558},
                             {"longitude", -74.5148},
                             {"count", 14},
                             {"expire", 176}});
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

bool notHeard(const QString &)
{
    return true;
}

void BM_NuvoraList(benchmark::State &state)
{
    const QString text = nuvoraList(int(state.range(0)));
    for (auto _ : state) {
        StringTable table(nuvgrid::Kcolmax, 1);
        benchmark::DoNotOptimize(nuvapi::FillNuvSpotTable(table, text, 0, kNow, notHeard));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PotaList(benchmark::State &state)
{
    const QString text = potaList(int(state.range(0)));
    for (auto _ : state) {
        StringTable table(nuvgrid::kpotamaxcol, 1);
        const auto spots = platform::parseJson(text);
        pota::FillPotaSpotTable(table, *spots, 0, kNow, notHeard);
        benchmark::DoNotOptimize(table.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_NuvoraList)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PotaList)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
