// The grid CSV loader over any file: it loads or raises its own error, and what it loaded saves and
// loads back to the same cells.

#include "fuzzprogram.h"
#include "nuvgrid.h"
#include "stringgrid.h"

#include <QFile>
#include <QCoreApplication>
#include <QScopeGuard>
#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzprogram::startApplication();
    static StringGrid *loaded = new StringGrid;
    static StringGrid *reloaded = new StringGrid;
    // What an input builds is given back before the next one: memory kept from one input into
    // the next reads to libFuzzer as a target that keeps its allocations, and it then stops
    // checking for leaks. So the grids let go of the input's cells, and the calls the grids queued
    // for themselves (a scroll bar's new range, queued by Qt) are delivered, which frees them: the
    // target runs no event loop that would.
    const auto giveBack = qScopeGuard([] {
        for (StringGrid *grid : {loaded, reloaded}) {
            grid->table() = StringTable();
            grid->tableChanged();
        }
        QCoreApplication::sendPostedEvents();
    });
    const QString path = fuzzprogram::scratchFile(QStringLiteral("grid.csv"));
    const QString again = fuzzprogram::scratchFile(QStringLiteral("again.csv"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    try {
        nuvgrid::NUV_gridLoadfromfile(loaded, path);
    } catch (const std::runtime_error &) {
        return 0;
    }
    nuvgrid::NUV_gridSavetofile(loaded, again);
    nuvgrid::NUV_gridLoadfromfile(reloaded, again);
    const StringTable &a = loaded->table();
    const StringTable &b = reloaded->table();
    if (a.colCount() != b.colCount() || a.rowCount() != b.rowCount())
        std::abort();
    for (int r = 0; r < a.rowCount(); ++r)
        for (int c = 0; c < a.colCount(); ++c)
            if (a.cell(c, r) != b.cell(c, r))
                std::abort();
    return 0;
}
