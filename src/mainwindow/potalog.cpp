// The POTA log tab of the main window: import of a scraped hunter log, CSV files, the ADIF export,
// and the grid's pop-up menu with its searches and the park-reference copy.

#include "formnuvora.h"

#include "application.h"
#include "kytcommons.h"
#include "kytmisc.h"
#include "logrequests.h"
#include "nuvgrid.h"
#include "nuvpotaadif.h"
#include "savedialog.h"
#include "udplink.h"
#include "widgets.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace kytmisc;
using namespace nuvgrid;
using platform::addNamedAction;
using platform::addNamedMenu;
using platform::connectGuarded;
using platform::setLiteralCaption;

namespace {

// The cell of the selected row, or an empty text while no data row is selected.
QString selectedLogCell(const StringGrid *grid, int col)
{
    // Reads the shared sgpotaLogSelectedrow rather than the grid's own current cell. A row below 1
    // or past the end gives empty text.
    const int row = sgpotaLogSelectedrow;
    return row >= 1 && row < grid->rowCount() ? grid->cell(col, row) : QString();
}

} // namespace

// Builds the POTA log's pop-up menu in code: a Search submenu with two items, a copy item, then
// the file items.
void TformNuvora::setupPOTAlog()
{
    PopupMenuPOTAlog = new QMenu(this);
    PopupMenuPOTAlog->setObjectName(QStringLiteral("PopupMenuPOTAlog"));
    Search4 = addNamedMenu(PopupMenuPOTAlog, QStringLiteral("Search"), "Search4");
    Searchforqsoinlog1 =
        addNamedAction(Search4, QStringLiteral("Search for QSO in log"), "Searchforqsoinlog1");
    SearchforactivatorcallinPOTAlog1 = addNamedAction(
        Search4, QStringLiteral("Search for activator call in POTA log"), "SearchforactivatorcallinPOTAlog1");
    CopytoSigIDclipboard1 =
        addNamedAction(PopupMenuPOTAlog, QStringLiteral("Copy to SigID clipboard"), "CopytoSigIDclipboard1");
    PopupMenuPOTAlog->addSeparator();
    LoadfromCSVfile2 =
        addNamedAction(PopupMenuPOTAlog, QStringLiteral("Load from csv file"), "LoadfromCSVfile2");
    SavePOTAlogtocsvfile1 =
        addNamedAction(PopupMenuPOTAlog, QStringLiteral("Save to csv file"), "SavePOTAlogtocsvfile1");
    SaveasADIFlogfile1 =
        addNamedAction(PopupMenuPOTAlog, QStringLiteral("Save as ADIF log file"), "SaveasADIFlogfile1");

    sgPOTAlog->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the receiver here, so this connection ends with the menu.
    connectGuarded(sgPOTAlog, &QWidget::customContextMenuRequested, PopupMenuPOTAlog, [this](const QPoint &pos) {
        PopupMenuPOTAlog->popup(sgPOTAlog->viewport()->mapToGlobal(pos));
    });
    // Before each showing, PopupMenuPOTAlogPopup rewrites the captions and enabled states from the
    // current selection and current-spot call.
    connectGuarded(PopupMenuPOTAlog, &QMenu::aboutToShow, this, &TformNuvora::PopupMenuPOTAlogPopup);
    connectGuarded(Searchforqsoinlog1, &QAction::triggered, this, &TformNuvora::Searchforqsoinlog1Click);
    connectGuarded(SearchforactivatorcallinPOTAlog1, &QAction::triggered, this,
                   &TformNuvora::SearchforactivatorcallinPOTAlog1Click);
    connectGuarded(CopytoSigIDclipboard1, &QAction::triggered, this, &TformNuvora::CopytoSigIDclipboard1Click);
    connectGuarded(LoadfromCSVfile2, &QAction::triggered, this, &TformNuvora::LoadfromCSVfile2Click);
    connectGuarded(SavePOTAlogtocsvfile1, &QAction::triggered, this, &TformNuvora::SavePOTAlogtocsvfile1Click);
    connectGuarded(SaveasADIFlogfile1, &QAction::triggered, this, &TformNuvora::SaveasADIFlogfile1Click);
    // The current-spot panel's menu carries the same search.
    connectGuarded(SearchPOTAlogforactivaorcall1, &QAction::triggered, this,
                   &TformNuvora::SearchPOTAlogforactivaorcall1Click);

    connectGuarded(Button1, &QPushButton::clicked, this, &TformNuvora::Button1Click);
    connectGuarded(Button2, &QPushButton::clicked, this, &TformNuvora::Button2Click);
    // A header click sorts by that column; the row is given as 0.
    connectGuarded(sgPOTAlog, &StringGrid::headerClicked, this,
                   [this](int col) { sgPOTAlogFixedCellClick(col, 0); });
    // The cell-selection handler goes through attachPOTAlogSelectCell so that loads can detach it.
    attachPOTAlogSelectCell(true);
}

// The old connection is always dropped first, so attaching twice never leaves two handlers. The
// stored handle is cleared when detaching.
void TformNuvora::attachPOTAlogSelectCell(bool attach)
{
    QObject::disconnect(sgPOTAlogSelectCellConnection);
    sgPOTAlogSelectCellConnection = {};
    if (attach)
        sgPOTAlogSelectCellConnection =
            connectGuarded(sgPOTAlog, &StringGrid::cellSelected, this, &TformNuvora::sgPOTAlogSelectCell);
}

// On an exception the handler is reattached before the exception is rethrown, so a failed load
// never leaves the grid without its selection tracking.
void TformNuvora::loadPOTAlogDetached(const std::function<void()> &load)
{
    // The selection moves that a load makes are not the operator's choice of row.
    attachPOTAlogSelectCell(false);
    try {
        load();
    } catch (...) {
        attachPOTAlogSelectCell(true);
        throw;
    }
    attachPOTAlogSelectCell(true);
}

void TformNuvora::Button1Click()
{
    // The suggested name is the call-based file-name prefix plus " potascraped.txt", with filter
    // index 2.
    const QString chosen = OpenDialog1.choose(QStringLiteral("Select POTA scraped file"),
                                              mycallForFileName() + QStringLiteral(" potascraped.txt"), Dirfiles, 2);
    if (chosen.isEmpty())
        return;
    loadPOTAlogDetached([&] { LoadPOTALogToGrid(chosen, sgPOTAlog); });
    // The file is remembered only if the load returned without throwing; Button2 then opens this
    // file.
    POTAscraprefile = chosen;
}

void TformNuvora::Button2Click()
{
    // With no file remembered yet, the operator picks any text file instead.
    if (POTAscraprefile.isEmpty())
        EdittxtfileNotepad1Click(); // lets the operator choose the file
    else
        MSC_RunExternal(Notepadeditor, POTAscraprefile);
}

void TformNuvora::LoadfromCSVfile2Click()
{
    const QString chosen = OpenDialog1.choose(QStringLiteral("Select Pota log csv File"), QString(), Dirfiles, 0);
    if (chosen.isEmpty())
        return;
    loadPOTAlogDetached([&] { NUV_gridLoadfromfile(sgPOTAlog, chosen); });
}

void TformNuvora::SavePOTAlogtocsvfile1Click()
{
    // The suggested name is "POTAlog " plus the date string with '-' separators plus ".csv".
    const QString chosen = SaveDialog1.choose(QStringLiteral("Save POTA log data"),
                                              QStringLiteral("POTAlog ") + Msc_makedatestring(QLatin1Char('-'))
                                                  + QStringLiteral(".csv"),
                                              Dirfiles, 4);
    if (!chosen.isEmpty())
        NUV_gridSavetofile(sgPOTAlog, chosen);
}

void TformNuvora::SaveasADIFlogfile1Click()
{
    const QString chosen = SaveDialog1.choose(QStringLiteral("Save POTA data as ADIF logfile"),
                                              mycallForFileName() + QStringLiteral(" POTA log")
                                                  + Msc_makedatestring(QLatin1Char('-'))
                                                  + QStringLiteral(".adi"),
                                              Dirfiles, 2);
    // The export is handed the grid, the chosen path and the current text of ComboBoxSiginLog.
    if (!chosen.isEmpty())
        nuvpotaadif::Writelogtofile(sgPOTAlog, chosen, ComboBoxSiginLog->currentText());
}

void TformNuvora::Searchforqsoinlog1Click()
{
    // Station, date, time, mode and band of the selected row. With no row selected, all five are
    // empty and the search still goes out.
    const QString search = logrequests::qsoSearch(
        {selectedLogCell(sgPOTAlog, COL_potalogSTATION), selectedLogCell(sgPOTAlog, COL_potalogDATE),
         selectedLogCell(sgPOTAlog, COL_potalogTIME), selectedLogCell(sgPOTAlog, COL_potalogMODE),
         selectedLogCell(sgPOTAlog, COL_potalogBAND)});
    // The link state decides whether it goes out; a dropped request is traced in the UDP window.
    if (auto *udp = udplink::UDPLink)
        udp->SendUDPMessage(kytcommons::portLog, search);
}

// Jumps to the first row whose station equals the current-spot call exactly. If nothing matches,
// the selection stays as it was. An empty call matches only a row with an empty station cell.
void TformNuvora::SearchforactivatorcallinPOTAlog1Click()
{
    const QString call = Editspotcall->text();
    for (int r = 1; r < sgPOTAlog->rowCount(); ++r) {
        if (sgPOTAlog->cell(COL_potalogSTATION, r) == call) {
            // The shared selected row is set before the jump so the repaint shows the new
            // highlight.
            sgpotaLogSelectedrow = r;
            GridGotorecord(sgPOTAlog, r);
            sgPOTAlog->viewport()->update();
            return;
        }
    }
}

void TformNuvora::SearchPOTAlogforactivaorcall1Click()
{
    SearchforactivatorcallinPOTAlog1Click();
}

void TformNuvora::CopytoSigIDclipboard1Click()
{
    // With no row selected, the clipboard gets "POTA " alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("POTA ") + selectedLogCell(sgPOTAlog, COL_potalogSIGID));
}

void TformNuvora::PopupMenuPOTAlogPopup()
{
    const QString call = Editspotcall->text();
    // The QSO search is enabled only while the log link state is above 0, the same test
    // synckytlogparameters uses.
    Searchforqsoinlog1->setEnabled(kytcommons::lanlinkLogstate > 0);
    setLiteralCaption(Searchforqsoinlog1, QStringLiteral("Search for QSO with ")
                                              + selectedLogCell(sgPOTAlog, COL_potalogSTATION) + QStringLiteral(" on ")
                                              + selectedLogCell(sgPOTAlog, COL_potalogDATE));
    setLiteralCaption(CopytoSigIDclipboard1, QStringLiteral("Copy ") + selectedLogCell(sgPOTAlog, COL_potalogSIGID)
                                                 + QStringLiteral(" to clipboard"));
    // The activator search needs a current-spot call; its caption shows the call it will look for.
    SearchforactivatorcallinPOTAlog1->setEnabled(!call.isEmpty());
    setLiteralCaption(SearchforactivatorcallinPOTAlog1,
                      QStringLiteral("Search for ") + call + QStringLiteral(" in POTA log"));
    // The Search submenu is disabled only when both of its items are.
    Search4->menuAction()->setEnabled(Searchforqsoinlog1->isEnabled() || SearchforactivatorcallinPOTAlog1->isEnabled());
}

void TformNuvora::sgPOTAlogFixedCellClick(int ACol, int ARow)
{
    Q_UNUSED(ARow);
    // Sorts the whole grid in place by the clicked column.
    MSC_SortStringGrid(*sgPOTAlog, ACol);
}

void TformNuvora::sgPOTAlogSelectCell(int ACol, int ARow)
{
    Q_UNUSED(ACol);
    // Only the row is kept; the repaint moves the highlight to it.
    sgpotaLogSelectedrow = ARow;
    sgPOTAlog->viewport()->update();
}
