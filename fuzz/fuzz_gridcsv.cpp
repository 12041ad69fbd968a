// The grid CSV loader over any file: it loads or raises its own error, and what it loaded saves and
// loads back to the same cells.

#include "fuzzprogram.h"
#include "nuvgrid.h"
#include "stringgrid.h"

#include <QFile>
#include <QHeaderView>
#include <QScopeGuard>
#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzprogram::startApplication();
    static StringGrid *loaded = new StringGrid;
    static StringGrid *reloaded = new StringGrid;
    // Shown headers measure the file's titles, and every character not met before makes Qt look up
    // and keep a fallback font for it: memory kept from one input into the next, which libFuzzer
    // takes as a target that keeps its allocations and stops checking for leaks. The loader is the
    // same without them.
    for (StringGrid *grid : {loaded, reloaded}) {
        grid->horizontalHeader()->hide();
        grid->verticalHeader()->hide();
    }
    // The grids give back what the input put in them before the next input, for the same reason.
    const auto empty = qScopeGuard([] {
        for (StringGrid *grid : {loaded, reloaded}) {
            grid->table() = StringTable();
            grid->tableChanged();
        }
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
