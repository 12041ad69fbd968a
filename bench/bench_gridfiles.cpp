// The grid CSV writer and reader and the scraped hunter-log reader, on 1,000, 10,000 and 100,000
// rows: the cost per row should stay flat as the files grow. The loads at the bound (a csv file
// and a hunter log of as many contacts as the POTA log grid saves and loads back) are for their
// memory: run one of them alone and read the process's peak (e.g. /usr/bin/time -v
// bench_gridfiles --benchmark_filter=CsvLoadAtBound); it should stay within a few hundred MiB.
// Last, the csv file at the bound read whole again and again in one process, each read followed by
// a pass over its bytes, as every reader makes one: the read should cost about what copying the
// bytes costs, on a second read as on the first.

#include "nuvgrid.h"
#include "stringgrid.h"
#include "textfile.h"

#include <QApplication>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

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

// A file in a temporary folder, removed with it.
struct BoundFile {
    explicit BoundFile(const QByteArray &bytes)
    {
        QFile f(path());
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            std::abort();
    }
    QString path() const { return dir.filePath(QStringLiteral("bound")); }
    QTemporaryDir dir;
};

// The POTA log grid's csv file at both bounds: kMaxPOTALogContacts rows of short cells after the
// titles, just under kMaxGridCsvBytes. Short cells cost the most memory for their bytes.
QByteArray csvAtBound()
{
    QByteArray bytes("Date,Time,Activator,Operator,Band,Mode,Location,Park,Name,My call\r\n");
    for (int r = 0; r < nuvgrid::kMaxPOTALogContacts; ++r)
        bytes += QStringLiteral("2024/01/15,14:35,K%1ABC,K1ABC,20m,CW,US-MA,K-%2,Example State Park #%3,N0CALL\r\n")
                     .arg(r % 10)
                     .arg(r % 9999, 4, 10, QLatin1Char('0'))
                     .arg(r % 1000)
                     .toLatin1();
    if (bytes.size() > nuvgrid::kMaxGridCsvBytes)
        std::abort();
    return bytes;
}

void BM_GridCsvLoadAtBound(benchmark::State &state)
{
    const BoundFile file(csvAtBound()); // the bytes go with the temporary
    for (auto _ : state) {
        StringGrid grid;
        nuvgrid::NUV_gridLoadfromfile(&grid, file.path());
        if (grid.rowCount() != nuvgrid::kMaxPOTALogContacts + 1)
            std::abort();
    }
    state.counters["file_MiB"] = double(QFile(file.path()).size()) / (1 << 20);
}

// A hunter log of kMaxPOTALogContacts contacts, just under kMaxScrapedLogBytes, imported into
// the grid: as UTF-8 with CR LF (0); as Latin-1 with CR CR LF (1), a park name with an accented
// letter in every contact, so the whole file is looked over as UTF-8 before it is read as
// Latin-1; as UTF-16 with its mark (2); and as UTF-8 with a U+FEFF before every line (3), each
// of which the reading drops; as many contacts as fit under the bound.
QByteArray encodedLog(const QString &text, int encoding)
{
    switch (encoding) {
    case 1:
        return text.toLatin1();
    case 2: {
        QStringEncoder utf16(QStringEncoder::Utf16LE);
        return QByteArray("\xFF\xFE") + QByteArray(utf16.encode(text));
    }
    default:
        return text.toUtf8();
    }
}

void BM_ScrapedLogImportAtBound(benchmark::State &state)
{
    const int encoding = int(state.range(0));
    const QString eol = encoding == 1   ? QStringLiteral("\r\r\n")
                        : encoding == 3 ? QStringLiteral("\r\n\uFEFF")
                                        : QStringLiteral("\r\n");
    const QString name = encoding == 1 ? QStringLiteral("P\u00E4rk") : QStringLiteral("Park");
    QByteArray log = encodedLog(QStringLiteral("Parks on the Air%1Hunter%1").arg(eol), encoding);
    int contacts = 0;
    for (; contacts < nuvgrid::kMaxPOTALogContacts; ++contacts) {
        const QString text = QStringLiteral("Hunter") + eol + QStringLiteral("2024-01-15 14:35") + eol
                             + QStringLiteral("K%1ABC\tK1ABC").arg(contacts % 10) + eol
                             + QStringLiteral("N0CALL\t20m\tCW (CW)\tUS-MA\tK-%1 ").arg(contacts % 9999) + name + eol;
        QByteArray contact = encodedLog(text, encoding);
        if (encoding == 2)
            contact.remove(0, 2); // the mark stands once, at the start
        if (log.size() + contact.size() > nuvgrid::kMaxScrapedLogBytes)
            break;
        log += contact;
    }
    const BoundFile file(log);
    log.clear();
    for (auto _ : state) {
        StringGrid grid;
        nuvgrid::LoadPOTALogToGrid(file.path(), &grid);
        if (grid.rowCount() != contacts + 1
            || grid.cell(nuvgrid::COL_potalogNAME, contacts) != name)
            std::abort();
    }
    state.counters["file_MiB"] = double(QFile(file.path()).size()) / (1 << 20);
    state.counters["contacts"] = contacts;
}

void BM_ReadWholeFileAgain(benchmark::State &state)
{
    const BoundFile file(csvAtBound());
    const qint64 lines = nuvgrid::kMaxPOTALogContacts + 1;
    for (auto _ : state) {
        const platform::WholeFile whole = platform::readWholeFile(file.path(), nuvgrid::kMaxGridCsvBytes);
        if (!whole || whole.bytes.count('\n') != lines)
            std::abort();
    }
    const qint64 bytes = QFile(file.path()).size();
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["file_MiB"] = double(bytes) / (1 << 20);
}

} // namespace

BENCHMARK(BM_GridCsvWrite)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridCsvRead)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrapedLogRead)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_GridCsvLoadAtBound)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ScrapedLogImportAtBound)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadWholeFileAgain)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The loads fill a grid, which is a widget.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
