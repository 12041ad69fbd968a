// The POTA refresh as the GUI thread lives it: 1,000 spots fetched from a loopback stand-in, read,
// filled into SGPota on the shown page and painted; and each of those shares on its own. Two lists
// take turns, so every refresh changes what the grid shows, as a busy band does. And a refresh of
// 10,000 spots with "Spots received" tracing off and on: its block, and the memory it leaves behind
// over many refreshes once the trace memo is full.

#include "appfixture.h"
#include "clock.h"
#include "http.h"
#include "jsonreader.h"
#include "kytmisc.h"
#include "memoryrelease.h"
#include "formnuvora.h"
#include "paintcounter.h"
#include "pota.h"
#include "spotlistdata.h"
#include "spotstandins.h"
#include "stringgrid.h"
#include "windowbench.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPaintEvent>
#include <benchmark/benchmark.h>
#include <memory>
#include <optional>

namespace {

constexpr int kSpots = 1000;
constexpr int kManySpots = 10000;

std::unique_ptr<testsupport::SpotServices> standIns;
QByteArray lists[2];
QByteArray manyLists[2];

TformNuvora *form()
{
    return nuvoraapiclient::formNuvora;
}

void serveList(int which, const QByteArray (&from)[2] = lists)
{
    standIns->server.setJson("/spot/activator", from[which]);
}

// Resident memory of this process, in MiB, once the freed heap has been given back as the program
// does a moment after each refresh.
double residentMiB()
{
    platform::releaseFreedMemory();
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

// What the event loop does after a refresh: the posted repaint, up to the finished frame, and a
// second round for what a zero timer started then (a view laying itself out again repaints).
void paintPending()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void BM_PotaRefreshToPaintedGrid(benchmark::State &state)
{
    auto *counter = new testsupport::PaintCounter(form()->SGPota->viewport());
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        serveList(turn ^= 1);
        state.ResumeTiming();
        form()->SpeedButtonRefrechPOTAspotsClick();
        paintPending();
    }
    state.counters["grid paints per refresh"] = double(counter->paints) / double(state.iterations());
    delete counter;
}

void BM_PotaFetch(benchmark::State &state)
{
    serveList(0);
    const auto client = platform::createHttpClient();
    const QString url = standIns->server.baseUrl() + QStringLiteral("/spot/activator");
    for (auto _ : state)
        benchmark::DoNotOptimize(client->get(url).status);
}

void BM_PotaRead(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::parseJson(lists[0]));
}

void BM_PotaFree(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<platform::JsonValue>(*platform::parseJson(lists[0]));
        state.ResumeTiming();
        doc.reset();
    }
}

void BM_PotaFill(benchmark::State &state)
{
    const std::optional<platform::JsonValue> spots[2] = {platform::parseJson(lists[0]), platform::parseJson(lists[1])};
    pota::TPotaSpots loader(*form()->SGPota, nuvoraapiclient::callNotHeard);
    int turn = 0;
    for (auto _ : state) {
        loader.ProcessSpotDataWithAges(&*spots[turn ^= 1], form()->RadioGroupPOTA);
        state.PauseTiming();
        paintPending();
        state.ResumeTiming();
    }
}

void BM_PotaRepaint(benchmark::State &state)
{
    const std::optional<platform::JsonValue> spots[2] = {platform::parseJson(lists[0]), platform::parseJson(lists[1])};
    pota::TPotaSpots loader(*form()->SGPota, nuvoraapiclient::callNotHeard);
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        loader.ProcessSpotDataWithAges(&*spots[turn ^= 1], form()->RadioGroupPOTA);
        state.ResumeTiming();
        paintPending();
    }
}

// Argument 1 traces every received list into the API-messages memo ("Spots received" ticked with
// debug on), 0 does not; 2 traces with the memo's page shown instead of the POTA grid's. The memo starts empty and is full after about 16 refreshes (each traced
// list is cut to its first 256 Ki characters); the memory after a third of the refreshes and
// after all of them shows whether it stays flat once full.
void BM_PotaRefresh10kTracing(benchmark::State &state)
{
    const bool tracing = state.range(0) != 0;
    if (state.range(0) == 2)
        form()->PageControl1->setCurrentWidget(form()->TabSheet3);
    kytmisc::flag_debug = tracing;
    form()->CB_Refreshes->setChecked(tracing);
    form()->Memo1->clear();
    int turn = 0;
    benchmark::IterationCount done = 0;
    double rssThird = 0;
    const double rssBefore = residentMiB();
    for (auto _ : state) {
        state.PauseTiming();
        serveList(turn ^= 1, manyLists);
        if (done++ == state.max_iterations / 3)
            rssThird = residentMiB();
        state.ResumeTiming();
        form()->SpeedButtonRefrechPOTAspotsClick();
        paintPending();
    }
    state.counters["RSS MiB before"] = rssBefore;
    state.counters["RSS MiB after a third"] = rssThird;
    state.counters["RSS MiB after"] = residentMiB();
    state.counters["memo lines"] = form()->Memo1->document()->blockCount();
    state.counters["memo chars"] = form()->Memo1->document()->characterCount();
    kytmisc::flag_debug = false;
    form()->CB_Refreshes->setChecked(false);
    form()->PageControl1->setCurrentIndex(1);
}

BENCHMARK(BM_PotaRefreshToPaintedGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PotaRefresh10kTracing)->Arg(0)->Arg(1)->Arg(2)->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PotaFetch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PotaRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PotaFree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PotaFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PotaRepaint)->Unit(benchmark::kMillisecond);

QString otherCall(int i)
{
    return QStringLiteral("N%1POT").arg(i % 10);
}

} // namespace

int main(int argc, char **argv)
{
    return benchdata::runWithWindows(argc, argv, [] {
        standIns = std::make_unique<testsupport::SpotServices>();
        lists[0] = benchdata::potaList(kSpots).toUtf8();
        lists[1] = benchdata::potaList(kSpots, otherCall).toUtf8();
        manyLists[0] = benchdata::potaList(kManySpots).toUtf8();
        manyLists[1] = benchdata::potaList(kManySpots, otherCall).toUtf8();
        platform::setClock([] { return benchdata::kNow; });
        kytmisc::Flagpotaspots = true;
        testsupport::showMainWindow();
        form()->Timer1->stop(); // no refreshes but ours
        form()->resize(1200, 800);
        form()->PageControl1->setCurrentIndex(1);
        serveList(0);
        for (int i = 0; i < 10; ++i) { // the first refreshes pay for growing the heap
            form()->SpeedButtonRefrechPOTAspotsClick();
            paintPending();
        }
    }, [] { standIns.reset(); });
}
