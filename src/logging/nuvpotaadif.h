#pragma once
// The POTA log grid's rows, and their ADIF export: three header lines, then one record line per
// data row, for other logging programs to import.

#include "stringgrid.h"

#include <QString>

namespace nuvpotaadif {

// The band cell as the record wants it: trimmed, and a trailing unit ("20m", "70cm ") dropped,
// because the record adds its own "M".
QString bandWithoutUnit(const QString &band);

// The export file's text with CR LF line ends; its lengths count the bytes Writelogtofile writes.
// A site goes into SIG and SIG_INFO when sigInLog is exactly "POTA", into the comment otherwise;
// created is the header's "yyyy/mm/dd at hh:mm:ss".
QString POTAlogADIFText(const StringTable &grid, const QString &sigInLog, const QString &created);

// Writes the export of the grid to the file, replacing it, with the given "Sig in log" choice and
// the UTC clock. A file that cannot be written raises; no half file is left behind.
void Writelogtofile(StringGrid *grid, const QString &filename, const QString &sigInLog);

// The cell of the row, or an empty text when it is no data row.
QString logCell(const StringGrid *grid, int row, int col);

// The first data row whose station is exactly the call; 0 when there is none.
int stationRow(const StringGrid *grid, const QString &call);

// The operator's call as the start of a proposed file name: a "/" (WW9REV/P) would make the part
// before it a folder.
QString callForFileName(const QString &call);

} // namespace nuvpotaadif
