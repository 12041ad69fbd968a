#pragma once
// Reading a grid's texts in tests.

#include "stringgrid.h"

#include <QStringList>

namespace testsupport {

// The texts of one column in the data rows (row 1 on).
inline QStringList gridColumn(const StringGrid *grid, int col)
{
    QStringList out;
    for (int r = 1; r < grid->rowCount(); ++r)
        out << grid->cell(col, r);
    return out;
}

} // namespace testsupport
