// A busy WSJT band: the two spot-list fills of 1,000 spots against an empty and a 10,000-call
// heard list, and a flood of distinct "Wsjt" datagrams from the dispatcher to the painted grid.

#include "appfixture.h"
#include "jsonreader.h"
#include "nuvapi.h"
#include "formnuvora.h"
#include "pota.h"
#include "spotlistdata.h"
#include "udplink.h"
#include "windowbench.h"

#include <benchmark/benchmark.h>

namespace {

// Spot activators: W0, W20, W40, ... so that half of 1,000 spots fall among the calls W0 to W9999.
QString spotCall(int i)
{
    return QStringLiteral("W%1").arg(i * 20);
}

QString heardCall(int i)
{
    return QStringLiteral("W%1").arg(i);
}

TformNuvora *form()
{
    return nuvoraapiclient::formNuvora;
}

// The Nuvora fill of a refresh: SGNuv through its mode filter, marked by the heard list.
void fillNuvora(const QString &text)
{
    nuvapi::NUVAPI_PopulateSpotsListAged(text, *form()->SGNuv, form()->RadioGroupNuv->itemIndex(),
                                         nuvoraapiclient::callNotHeard);
}

void fillHeardList(int calls)
{
    QStringList list;
    for (int i = 0; i < calls; ++i)
        list << heardCall(i);
    list.sort(Qt::CaseInsensitive);
    udplink::UDPLink->setHeardCalls(list);
}

void BM_NuvoraFillWithHeardCalls(benchmark::State &state)
{
    fillHeardList(int(state.range(0)));
    const QString text = benchdata::nuvoraList(1000, spotCall);
    for (auto _ : state)
        fillNuvora(text);
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_PotaFillWithHeardCalls(benchmark::State &state)
{
    fillHeardList(int(state.range(0)));
    const auto spots = platform::parseJson(benchdata::potaList(1000, spotCall));
    pota::TPotaSpots loader(*form()->SGPota, nuvoraapiclient::callNotHeard);
    for (auto _ : state)
        loader.ProcessSpotDataWithAges(&*spots, form()->RadioGroupPOTA);
    state.SetItemsProcessed(state.iterations() * 1000);
}

// Each pass starts a new band, then hands the dispatcher one distinct heard call per datagram and
// lets the window paint between datagrams, as the event loop does.
void BM_WsjtFlood(benchmark::State &state)
{
    TformNuvora *f = form();
    fillNuvora(benchdata::nuvoraList(1000, spotCall));
    const int n = int(state.range(0));
    int pass = 0;
    for (auto _ : state) {
        ++pass;
        for (int i = 0; i < n; ++i) {
            f->Processmessage(QStringLiteral("KYTLink,KYTNuv,Wsjt,%1,%2").arg(pass).arg(heardCall(i)));
            QCoreApplication::processEvents();
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_NuvoraFillWithHeardCalls)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PotaFillWithHeardCalls)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WsjtFlood)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The fills of the first runs pay for growing the heap; they would make whichever case runs first
// look slower.
void warmUp()
{
    fillHeardList(10000);
    const QString nuvora = benchdata::nuvoraList(1000, spotCall);
    const auto pota = platform::parseJson(benchdata::potaList(1000, spotCall));
    pota::TPotaSpots loader(*form()->SGPota, nuvoraapiclient::callNotHeard);
    for (int i = 0; i < 30; ++i) {
        fillNuvora(nuvora);
        loader.ProcessSpotDataWithAges(&*pota, form()->RadioGroupPOTA);
    }
}

} // namespace

int main(int argc, char **argv)
{
    return benchdata::runWithWindows(argc, argv, [] {
        testsupport::showMainWindow();
        nuvoraapiclient::formNuvora->Timer1->stop(); // no refreshes while measuring
        nuvoraapiclient::formNuvora->PageControl1->setCurrentIndex(0);
        warmUp();
    });
}
