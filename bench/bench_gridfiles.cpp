// The grid CSV writer and reader and the scraped hunter-log reader, on 1,000, 10,000 and 100,000
// rows: the cost per row should stay flat as the files grow.

#include "nuvgrid.h"
#include "stringgrid.h"

#include <benchmark/benchmark.h>

namespace {

StringTable potaLog(int rows)
{
    StringTable t(nuvgrid::COL_potalogMAX, rows + 1);
    for (int r = 1; r <= rows; ++r)
        t.setRow(r, {QStringLiteral("2024/01/15"), QStringLiteral("14:35"), QStringLiteral("K%1ABC").arg(r % 10),
                     QStringLiteral("K1ABC"), QStringLiteral("20m"), QStringLiteral("CW"), QStringLiteral("US-MA"),
                     QStringLiteral("K-%1").arg(r % 9999, 4, 10, QLatin1Char('0')),
                     QStringLiteral("Example \"State\" Park, North"), QStringLiteral("N0CALL")});
    return t;
}

QString scrapedLog(int records)
{
    QString text = QStringLiteral("Parks on the Air\r\nHunter\r\n");
    for (int i = 0; i < records; ++i)
        text += QStringLiteral("Hunter\r\n2024-01-15 14:35\r\nK%1ABC\tK1ABC\r\n"
                               "N0CALL\t20m\tCW (CW)\tUS-MA\tK-%2 Example State Park\r\n")
                    .arg(i % 10)
                    .arg(i % 9999);
    return text;
}

void BM_GridCsvWrite(benchmark::State &state)
{
    const StringTable t = potaLog(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(nuvgrid::GridCsvText(t).size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_GridCsvRead(benchmark::State &state)
{
    const QString text = nuvgrid::GridCsvText(potaLog(int(state.range(0))));
    for (auto _ : state) {
        nuvgrid::GridCsvReader reader(text);
        qsizetype fields = 0;
        while (!reader.atEnd())
            fields += reader.next(nuvgrid::COL_potalogMAX).size();
        benchmark::DoNotOptimize(fields);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ScrapedLogRead(benchmark::State &state)
{
    const QString text = scrapedLog(int(state.range(0)));
    for (auto _ : state) {
        StringTable t(nuvgrid::COL_potalogMAX, 2);
        nuvgrid::FillPOTALogTable(t, text);
        benchmark::DoNotOptimize(t.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_GridCsvWrite)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridCsvRead)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrapedLogRead)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
