#pragma once
// The three grids: column layouts, set-up, painters and the selected-row globals.

namespace nuvgrid {

// Nuvora spot grid SGNuv.
constexpr int Knuvdate = 0;
constexpr int Knuvtime = 1;
constexpr int knuvage = 2;
constexpr int kClass = 3;
constexpr int kID = 4;
constexpr int kCallsign = 5;
constexpr int kFrequency = 6;
constexpr int kMode = 7;
constexpr int kspoter = 8;
constexpr int kLocation = 9;
constexpr int kComments = 10;
constexpr int kaltClass = 11;
constexpr int KWWFFid = 12;
constexpr int kactID = 13;
constexpr int kdb = 14;
constexpr int Kcolmax = 15;

// POTA spot grid SGPota.
constexpr int kpotadate = 0;
constexpr int kpotatime = 1;
constexpr int kpotaage = 2;
constexpr int kpotaID = 3;
constexpr int kpotaActivator = 4;
constexpr int kpotaFrequency = 5;
constexpr int kpotaMode = 6;
constexpr int kpotaspotter = 7;
constexpr int kpotagrid6 = 8;
constexpr int kpotaparkname = 9;
constexpr int kpotacomments = 10;
constexpr int kpotaActivationID = 11;
constexpr int kpotaDB = 12;
constexpr int kpotamaxcol = 13;

// POTA log grid sgPOTAlog.
constexpr int COL_potalogDATE = 0;
constexpr int COL_potalogTIME = 1;
constexpr int COL_potalogSTATION = 2;
constexpr int COL_potalogOPERATOR = 3;
constexpr int COL_potalogBAND = 4;
constexpr int COL_potalogMODE = 5;
constexpr int COL_potalogLOCATION = 6;
constexpr int COL_potalogSIGID = 7;
constexpr int COL_potalogNAME = 8;
constexpr int COL_potalogMYCALL = 9;
constexpr int COL_potalogMAX = 10;

// Selected data row of each grid; a value outside the data rows means none.
extern int SGnuvselectedRow;
extern int SGpotaSelectedRow;
extern int sgpotaLogSelectedrow;

void initialization();

} // namespace nuvgrid
