// The two spot-list builders from response text to filled table, for lists of 100, 1,000 and
// 10,000 spots.

#include "jsonreader.h"
#include "nuvapi.h"
#include "nuvgrid.h"
#include "pota.h"
#include "spotlistdata.h"
#include "stringgrid.h"

#include <benchmark/benchmark.h>

namespace {

using benchdata::kNow;
using benchdata::nuvoraList;
using benchdata::potaList;

// Answers true for every callsign, so the builders' per-call check gives each spot the same answer
// and the timing does not depend on which calls appear.
bool notHeard(const QString &)
{
    return true;
}

void BM_NuvoraList(benchmark::State &state)
{
    // Built once, outside the timed loop, so only building the table is measured.
    const QString text = nuvoraList(int(state.range(0)));
    for (auto _ : state) {
        // A fresh one-row table on each iteration, so every run starts from the same state instead
        // of a table the previous run filled.
        StringTable table(nuvgrid::Kcolmax, 1);
        benchmark::DoNotOptimize(nuvapi::FillNuvSpotTable(table, text, 0, kNow, notHeard));
    }
    // Counts spots, range(0) per iteration, so the report gives spots per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PotaList(benchmark::State &state)
{
    const QString text = potaList(int(state.range(0)));
    for (auto _ : state) {
        StringTable table(nuvgrid::kpotamaxcol, 1);
        // Parsing sits inside the loop because this builder takes a parsed value, so both timings
        // span text to table.
        const auto spots = platform::parseJson(text);
        pota::FillPotaSpotTable(table, *spots, 0, kNow, notHeard);
        // The row count is kept alive so the fill cannot be dropped as unused.
        benchmark::DoNotOptimize(table.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_NuvoraList)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PotaList)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
