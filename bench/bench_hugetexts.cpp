// Huge texts from a service: repainting a Nuvora grid row and filling and painting the alerts list
// when a comment is 10 MB long.

#include "nuvgrid.h"
#include "formnuvora.h"
#include "stringgrid.h"
#include "windowbench.h"

#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

// About ten million characters, built once at startup and shared by both benchmarks.
const QString kHugeComment = QStringLiteral("QRT at the hour ") + QString(10'000'000, QLatin1Char('c'));

void BM_PaintGridWithHugeComment(benchmark::State &state)
{
    StringGrid grid;
    nuvgrid::nuvgrid_initializeStringgridsports(&grid);
    // Cells are drawn by the program's spot-grid cell painter, with an empty string as its last
    // argument.
    grid.setPainter([](const StringTable &t, int col, int row) {
        return nuvgrid::Nuvgrid_StringGridSpotsDrawCell(t, col, row, QString());
    });
    grid.resize(1200, 200);
    grid.setRowCount(6);
    // Rows 1 to 5 are filled, and only row 1 carries the huge comment, so one huge cell is painted
    // among ordinary ones.
    for (int r = 1; r < 6; ++r) {
        grid.setCell(nuvgrid::kCallsign, r, QStringLiteral("VK2ABC"));
        grid.setCell(nuvgrid::kComments, r, r == 1 ? kHugeComment : QStringLiteral("cq"));
    }
    // grab renders the whole widget into a pixmap, so each iteration pays for a full paint.
    for (auto _ : state)
        benchmark::DoNotOptimize(grid.grab());
}

void BM_AlertsListWithHugeComment(benchmark::State &state)
{
    // One alert whose Comments field is the huge text. It is built before the loop, so only
    // filling and painting are timed.
    const QString json = QStringLiteral(R"([{"alTime":"a","alDay":"b","CallSign":"VK2ABC","Location":"d",)"
                                        R"("Freq":1,"MODE":"e","Comments":"%1"}])")
                             .arg(kHugeComment);
    TformNuvora *f = nuvoraapiclient::formNuvora;
    f->ListViewAlerts->resize(1000, 200);
    for (auto _ : state) {
        f->PopulateAlertsList(json);
        benchmark::DoNotOptimize(f->ListViewAlerts->grab());
    }
}

} // namespace

BENCHMARK(BM_PaintGridWithHugeComment)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlertsListWithHugeComment)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchdata::runWithWindows(argc, argv);
}
