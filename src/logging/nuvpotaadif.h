#pragma once
// The ADIF export of the POTA log grid: three header lines, then one record line per data row,
// for other logging programs to import.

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

} // namespace nuvpotaadif
