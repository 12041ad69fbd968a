#pragma once
// The settings file beside the executable: the operator's settings, the windows' bounds, the
// main window's page and the width of every grid and alerts-list column. Both routines report
// their own failure in the error box and never raise to their caller.

#include "services.h"

#include <QString>

namespace nuvini {

// Reads the settings file into the shared variables, the windows and the columns. A missing key
// or an unreadable value leaves its target as it was.
void LoadnuvINIData();
// The same reading with the report left to the caller: false when a value could not be applied
// (the rows after it were not read). ReportnuvINILoadFailure() then shows what LoadnuvINIData
// shows.
bool ReadnuvINIData();
void ReportnuvINILoadFailure();
// Writes the values in use into the settings file, keeping what else the file holds. The file is
// replaced as a whole: a save that fails leaves the old file as it was.
void WritenuvNIData();

// The outside services' addresses of the section [Services]: read at start only, never written.
services::Addresses ReadServiceAddresses(const QString &fileName);
// Puts the settings file's service addresses in use.
void initialization();

} // namespace nuvini
