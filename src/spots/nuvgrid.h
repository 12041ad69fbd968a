#pragma once
// The three grids: column layouts, set-up, painters and the selected-row globals.

#include "stringgrid.h"

#include <QString>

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

// Set-up of the three grids of the main window: columns, titles, default widths, row height, font.
void nuvgrid_initializeStringgridsports(StringGrid *grid);
void nuvgrid_InitializePOTAGrid(StringGrid *grid);
void nuvgrid_InitializePOTALogGrid(StringGrid *grid);

// In column ktoclear of every data row, a cell equal to Whattoclear becomes "-"; one repaint.
void nuvgrid_ClearDBclumn(StringGrid *grid, const QString &Whattoclear, int ktoclear);

// Grid CSV files: one line per row from the title row on, every column (hidden ones too) joined
// by ",", CR LF line ends, in the system code page. A cell holding a comma, a double quote, a CR or
// an LF is enclosed in double quotes with its double quotes doubled; every other cell is written
// as it stands.
//
// The save replaces the file; a file that cannot be created raises, a failed write is reported
// in the main window's trace memo and raises too, and leaves any former file as it was. A grid of
// more than kMaxGridCsvCells cells, or whose file would be larger than kMaxGridCsvBytes, is not
// saved (it raises, and leaves any former file as it was): what the save writes, the load reads
// back whole. The load replaces the grid's content, titles and column count by the file's; a file
// that cannot be opened (or is not an ordinary file, or is larger than kMaxGridCsvBytes, or holds
// more than kMaxGridCsvCells cells) raises and leaves the grid unchanged. A read that fails
// part-way keeps the lines read whole before it (and the grid's titles when not even the first
// line was read), is reported in the trace memo and raises.
void NUV_gridSavetofile(StringGrid *Grid, const QString &Filename);
void NUV_gridLoadfromfile(StringGrid *Grid, const QString &Filename);

constexpr qint64 kMaxGridCsvBytes = 32 * 1024 * 1024;
// The cells (title row included) a grid saves to a csv file and loads from one.
constexpr qint64 kMaxGridCsvCells = 4'000'000;
// Fields past this many in the first line are dropped, like fields past the last column.
constexpr int kMaxGridCsvColumns = 256;

// Filling a table of hundreds of thousands of rows apart from its grid: each row appended, the
// rows packed every so many (a row kept as strings costs several times its text); then the table
// put in the grid's place at once, keeping the widths of the grid's columns.
void appendPackedRow(StringTable &table, const QStringList &cells);
void putTable(StringGrid *grid, StringTable &&filled);

// The text of a grid CSV file, and its fields read back line by line.
QString GridCsvText(const StringTable &grid);
class GridCsvReader {
public:
    explicit GridCsvReader(const QString &text) : m_text(text) {}
    bool atEnd() const { return m_pos >= m_text.size(); }
    // The next line's fields; a quoted field may run over several lines of the file. Fields past
    // maxFields are read over and dropped.
    QStringList next(int maxFields);

private:
    const QString m_text; // shares the caller's text; const, so reading never copies it
    qsizetype m_pos = 0;
};

// Scrolling: the grid's top row for bringing TheRow into view, given the row count and the data
// rows the view shows; the last page starts at the row count minus the rows in view (at least 1).
int GridTopRowFor(int TheRow, int rowCount, int rowsInView);
// Scrolls the grid so that TheRow is in view, in its middle unless near either end.
void GridGotorecord(StringGrid *grid, int TheRow);
// Scrolls the grid to its last page.
void Gridgotolastrecord(StringGrid *grid);

constexpr qint64 kMaxScrapedLogBytes = 32 * 1024 * 1024;
// The contacts an import takes: as many as the grid saves to a csv file and loads back from it,
// title row included. Four times a prolific hunter's log; more is refused with the grid as it was.
constexpr int kMaxPOTALogContacts = int(kMaxGridCsvCells / COL_potalogMAX) - 1;
// Fills the POTA log grid from a hunter log copied from the POTA web pages into a text file:
// 10 columns, one row per "Hunter" record (a "Hunter" line and a date) after the preamble's
// "Hunter" line; a later "Hunter" line without a date after it is the title line of a second copy
// joined on, and begins no row. The file is read as platform::decodedText decodes it (one
// encoding for the whole file; a byte-order mark past the start is nothing), and LF, CR LF, CR
// and CR CR LF each end a line. A file that is not there ("File not found: " with the name),
// cannot be opened or read whole, is not an ordinary file, is larger than kMaxScrapedLogBytes,
// holds more than kMaxPOTALogContacts contacts or none ("No contacts found in " with the name)
// raises and leaves the grid as it was.
void LoadPOTALogToGrid(const QString &FileName, StringGrid *grid);
// The same over the file's text, into a table already set to 10 columns: the table keeps its
// title row and gets one row per contact after it, at most maxContacts + 1 of them (one more than
// maxContacts tells that the log holds more). Gives the number of rows added.
int FillPOTALogTable(StringTable &table, const QString &text, int maxContacts = kMaxPOTALogContacts);

// The painters' decisions for one cell of SGNuv, SGPota and sgPOTAlog, taken from the row's texts,
// the shared colour and age variables, the grid's selected-row global and (for the spot grids) the
// current-spot call. Row 0 gets the title look.
CellStyle Nuvgrid_StringGridSpotsDrawCell(const StringTable &grid, int ACol, int ARow, const QString &spotcall);
CellStyle nuvgrid_SGSPOTADrawCell(const StringTable &grid, int ACol, int ARow, const QString &spotcall);
CellStyle nuvgrid_SGSPOTALOgDrawCell(const StringTable &grid, int ACol, int ARow);

// The age of an Age text ("hh:mm", each part a whole number with an optional leading minus sign)
// in minutes; false when the text is not two such numbers around a colon.
bool ReadAgeMinutes(const QString &age, qint64 &minutes);

} // namespace nuvgrid
