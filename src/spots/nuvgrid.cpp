/*
 * Sets up three grids (two spot lists and a log) with their titles, column widths and look. It
 * also decides each cell's background, strike-out and alignment when the cell is drawn. Both spot
 * grids go through paintSpotCell, which applies its colour rules in a fixed order so that later
 * rules override earlier ones: base colour, age grade, selected row, matching calls, then the W
 * mark in the DB column. The three selected-row globals are read at draw time, and -1 means no row
 * is selected.
 */
#include "nuvgrid.h"

#include "kytmisc.h"

#include <QFont>

namespace nuvgrid {

// Row indices start at 0, so -1 never matches a drawn row.
int SGnuvselectedRow = -1;
int SGpotaSelectedRow = -1;
int sgpotaLogSelectedrow = -1;

void initialization()
{
    SGnuvselectedRow = -1;
    SGpotaSelectedRow = -1;
    sgpotaLogSelectedrow = -1;
}

namespace {

// Used as the width of the date, time, activation-ID and DB columns.
constexpr int kHidden = -1;
constexpr TColor clSelectedRow = platform::clSilver;

void setTitles(StringGrid *grid, const QStringList &titles)
{
    for (int c = 0; c < titles.size(); ++c)
        grid->table().setCell(c, 0, titles[c]);
}

void commonLook(StringGrid *grid)
{
    grid->setDefaultRowHeight(14);
    grid->setFont(QFont(QStringLiteral("Tahoma"), 8));
    grid->setShowGrid(true); // grid lines one pixel wide
}

// Parses a whole number with an optional leading minus sign and nothing else.
bool readWhole(const QString &text, qint64 &value)
{
    // At most 15 digits after an optional '-'. This bounds the value near 1e15, so hours * 60 in
    // ReadAgeMinutes stays far below the qint64 limit. An empty text, a lone "-", a '+' sign and
    // spaces are all rejected.
    qsizetype i = 0;
    if (text.startsWith(QLatin1Char('-')))
        i = 1;
    if (i >= text.size() || text.size() - i > 15)
        return false;
    for (qsizetype k = i; k < text.size(); ++k)
        if (text[k] < QLatin1Char('0') || text[k] > QLatin1Char('9'))
            return false;
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok;
}

TColor ageGrade(qint64 age)
{
    using namespace kytmisc;
    // Bounds are checked from the lowest up, and the first one the age is at or under wins. An age
    // exactly equal to minhot counts as hot, and a negative age is hot too.
    if (age <= minhot)
        return clhot;
    if (age <= minwarm)
        return clwarm;
    if (age <= mincold)
        return clcold;
    if (age <= minfaded)
        return clfaded;
    return cldead;
}

// Which columns of a spot grid take part in the steps after the base colour.
struct SpotColumns {
    // Column indices within the drawn grid. A cell matches a rule only when its column equals one
    // of these.
    int age;
    int activator;
    int spotter;
    int db;
    int siteId;
    int comments;
    QList<int> centred;
    QList<int> right;
};

Qt::Alignment alignmentOf(int col, const QList<int> &centred, const QList<int> &right)
{
    // A column listed in both lists is centred.
    if (centred.contains(col))
        return Qt::AlignHCenter;
    if (right.contains(col))
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

bool struckOut(const StringTable &grid, int commentsCol, int row)
{
    // Case-insensitive, anywhere in the text, so "qsy 14.062" is struck out.
    const QString comments = shownText(grid.cell(commentsCol, row)).toUpper();
    return comments.contains(QLatin1String("QRT")) || comments.contains(QLatin1String("QSY"));
}

// Steps 3 to 7 and the strike-out, shared by both spot grids; base is the colour of steps 1 and 2.
CellStyle paintSpotCell(const StringTable &grid, int col, int row, TColor base, int selectedRow,
                        const QString &spotcall, const SpotColumns &cols)
{
    // Each step overwrites the one before. An age that does not parse as H:MM keeps the base
    // colour.
    CellStyle style;
    style.background = base;

    if (col == cols.age) {
        const QString age = shownText(grid.cell(col, row));
        qint64 minutes = 0;
        if (!age.isEmpty() && ReadAgeMinutes(age, minutes))
            style.background = ageGrade(minutes);
    }
    if (selectedRow == row)
        style.background = clSelectedRow;
    // Exact, case-sensitive comparisons. Both the activator and spotter rules use the same colour.
    if (col == cols.activator && grid.cell(col, row) == spotcall)
        style.background = kytmisc::clactivatorcall;
    if (col == cols.spotter && grid.cell(col, row) == kytmisc::mycall)
        style.background = kytmisc::clactivatorcall;
    // Comes last, so a W in the DB column overrides every earlier colour on the site, activator
    // and DB cells.
    if (grid.cell(cols.db, row) == QLatin1String("W") && (col == cols.siteId || col == cols.activator || col == cols.db))
        style.background = kytmisc::clwsjt;

    style.strikeOut = struckOut(grid, cols.comments, row);
    style.alignment = alignmentOf(col, cols.centred, cols.right);
    return style;
}

TColor programmeColour(const QString &sig)
{
    using namespace kytmisc;
    // An empty or unknown word gives the plain window colour.
    const QString word = shownText(sig).toUpper();
    if (word == QLatin1String("SOTA"))
        return COLOR_SOTA;
    if (word == QLatin1String("WWFF"))
        return COLOR_WWFF;
    if (word == QLatin1String("POTA"))
        return COLOR_POTA;
    if (word == QLatin1String("SIOTA"))
        return COLOR_SIOTA;
    if (word == QLatin1String("SHIRES"))
        return COLOR_SHIRES;
    if (word == QLatin1String("SANPCPA"))
        return COLOR_SANPCPA;
    if (word == QLatin1String("KRMNPA"))
        return COLOR_KRMNPA;
    return platform::clWindow;
}

} // namespace

bool ReadAgeMinutes(const QString &age, qint64 &minutes)
{
    // The text is split at the first colon. A later colon lands in the minutes part and fails
    // readWhole, e.g. "1:2:3".
    const qsizetype colon = age.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    qint64 hours = 0;
    qint64 mins = 0;
    if (!readWhole(age.left(colon), hours) || !readWhole(age.mid(colon + 1), mins))
        return false;
    // e.g. "2:05" gives 2 * 60 + 5 = 125.
    minutes = hours * 60 + mins;
    return true;
}

void nuvgrid_initializeStringgridsports(StringGrid *grid)
{
    grid->beginUpdate();
    grid->setColCount(Kcolmax);
    commonLook(grid);
    setTitles(grid, {QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Age"), QStringLiteral("Sig"),
                     QStringLiteral("Sig Info"), QStringLiteral("Activator"), QStringLiteral("Frequency"),
                     QStringLiteral("Mode"), QStringLiteral("Spotter"), QStringLiteral("Location"),
                     QStringLiteral("Comments"), QStringLiteral("Alt sig"), QStringLiteral("Alt WWFF"),
                     QStringLiteral("Activation ID"), QStringLiteral("DB")});
    StringTable &t = grid->table();
    t.setColWidth(Knuvdate, kHidden);
    t.setColWidth(Knuvtime, kHidden);
    t.setColWidth(kClass, 50);
    t.setColWidth(kID, 85);
    t.setColWidth(kCallsign, 70);
    t.setColWidth(kFrequency, 50);
    t.setColWidth(kMode, 80);
    t.setColWidth(kLocation, 210);
    t.setColWidth(kspoter, 70);
    t.setColWidth(kComments, 205);
    // the alternative programme columns follow the widths of the first ones
    t.setColWidth(kaltClass, t.colWidth(kClass));
    t.setColWidth(KWWFFid, t.colWidth(kID));
    t.setColWidth(knuvage, 60);
    t.setColWidth(kactID, kHidden);
    t.setColWidth(kdb, kHidden);
    grid->endUpdate();
}

void nuvgrid_InitializePOTAGrid(StringGrid *grid)
{
    grid->beginUpdate();
    grid->setColCount(kpotamaxcol);
    commonLook(grid);
    setTitles(grid, {QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Age"), QStringLiteral("Sig Info"),
                     QStringLiteral("Activator"), QStringLiteral("Frequency"), QStringLiteral("Mode"),
                     QStringLiteral("Spotter"), QStringLiteral("Grid"), QStringLiteral("Location"),
                     QStringLiteral("Comments"), QStringLiteral("Activation ID"), QStringLiteral("DB")});
    // One width per column, in column order.
    const int widths[kpotamaxcol] = {kHidden, kHidden, 60, 80, 100, 80, 60, 100, 80, 200, 200, kHidden, kHidden};
    for (int c = 0; c < kpotamaxcol; ++c)
        grid->table().setColWidth(c, widths[c]);
    grid->endUpdate();
}

void nuvgrid_InitializePOTALogGrid(StringGrid *grid)
{
    grid->beginUpdate();
    grid->setColCount(COL_potalogMAX);
    // Title row plus one data row, which setCurrentRow(1) selects once the update has ended.
    grid->setRowCount(2); // one empty data row
    commonLook(grid);
    setTitles(grid, {QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Activator"),
                     QStringLiteral("Operator"), QStringLiteral("Band"), QStringLiteral("Mode"),
                     QStringLiteral("Location"), QStringLiteral("SigID"), QStringLiteral("Name"),
                     QStringLiteral("MyCall")});
    const int widths[COL_potalogMAX] = {100, 80, 100, 100, 50, 50, 100, 50, 200, 100};
    for (int c = 0; c < COL_potalogMAX; ++c)
        grid->table().setColWidth(c, widths[c]);
    grid->endUpdate();
    grid->setCurrentRow(1);
}

CellStyle Nuvgrid_StringGridSpotsDrawCell(const StringTable &grid, int ACol, int ARow, const QString &spotcall)
{
    if (ARow == 0)
        return titleCellStyle();
    // Built once on the first draw and reused for every cell.
    static const SpotColumns cols{knuvage, kCallsign, kspoter, kdb, kID, kComments,
                                  {Knuvdate, Knuvtime, kClass, kMode, kaltClass}, {kFrequency}};
    // The base colour follows the programme word in the row's Sig column.
    return paintSpotCell(grid, ACol, ARow, programmeColour(grid.cell(kClass, ARow)), SGnuvselectedRow, spotcall,
                         cols);
}

CellStyle nuvgrid_SGSPOTADrawCell(const StringTable &grid, int ACol, int ARow, const QString &spotcall)
{
    if (ARow == 0)
        return titleCellStyle();
    static const SpotColumns cols{kpotaage, kpotaActivator, kpotaspotter, kpotaDB, kpotaID, kpotacomments,
                                  {kpotadate, kpotatime, kpotaMode, kpotagrid6}, {kpotaFrequency}};
    // Every POTA row starts from the POTA colour.
    return paintSpotCell(grid, ACol, ARow, kytmisc::COLOR_POTA, SGpotaSelectedRow, spotcall, cols);
}

CellStyle nuvgrid_SGSPOTALOgDrawCell(const StringTable &grid, int ACol, int ARow)
{
    if (ARow == 0)
        return titleCellStyle();
    Q_UNUSED(grid);
    CellStyle style;
    // Cell text plays no part: only the selection changes the colour, and no strike-out is
    // applied.
    style.background = sgpotaLogSelectedrow == ARow ? clSelectedRow : kytmisc::COLOR_POTA;
    style.alignment = alignmentOf(ACol, {COL_potalogDATE, COL_potalogTIME}, {});
    return style;
}

void nuvgrid_ClearDBclumn(StringGrid *grid, const QString &Whattoclear, int ktoclear)
{
    // Cells exactly equal to Whattoclear in the given column, titles excepted, become "-". The
    // view is told once, after the loop.
    if (!grid)
        return;
    for (int r = 1; r < grid->rowCount(); ++r)
        if (grid->cell(ktoclear, r) == Whattoclear)
            grid->table().setCell(ktoclear, r, QStringLiteral("-"));
    grid->tableChanged();
}

} // namespace nuvgrid
