// What the two spot grids do for the operator: selecting a row, sorting by a title, double
// clicks, the grids' pop-up menus (captions rebuilt from the selected row each time one opens),
// row navigation and clearing.

#include "formnuvora.h"

#include "application.h"
#include "kytcommons.h"
#include "kytmisc.h"
#include "nuvgrid.h"
#include "udplink.h"
#include "widgets.h"

using namespace kytmisc;
using platform::addNamedAction;
using platform::addNamedMenu;
// An item whose command is not connected stays disabled, so it never looks usable.
using platform::hasCommand;
// Captions rebuilt from a row or the panel hold outside data.
using platform::setLiteralCaption;

namespace {

// Row 0 is the title row, so data rows run from 1 to rowCount() - 1. With rowCount() 3, rows 1 and
// 2 pass, while 0, 3 and the -1 left by a title-click sort fail. A stale index after the grid is
// cut back to its title row fails too.
bool isDataRow(const StringGrid *grid, int row)
{
    return row >= 1 && row < grid->rowCount();
}

// The cell of the selected row, or an empty text while no data row is selected.
QString selectedCell(const StringGrid *grid, int row, int col)
{
    // Menu captions are built from this text, so with no data row selected they come out with gaps
    // rather than failing. For example, "Copy " + "" + " " + "" + " to clipboard".
    return isDataRow(grid, row) ? grid->cell(col, row) : QString();
}

// Shared by the menu item texts and the captions rebuilt at pop-up time, so both name the service
// the same way.
const QString kQrzName = QStringLiteral("QRZ");

} // namespace

// PopupMenuNuv, PopUpMenuPOTA and PopupMenu1 start as nullptr and are dereferenced here, so they
// must exist before this runs. The same holds for SearchlogforpriorQSOsqqtihcall1 and
// Searchlogforpriorcontactswithclassactivation1, which are connected below but not created here.
void TformNuvora::setupGridCommands()
{
    // Nuvora grid menu, after its "Copy" submenu.
    PopupMenuNuv->addSeparator();
    Search1 = addNamedMenu(PopupMenuNuv, QStringLiteral("Search"), "Search1");
    Searchlogforcontactswithcall1 =
        addNamedAction(Search1, QStringLiteral("Search log for contacts with call"), "Searchlogforcontactswithcall1");
    SearchlogforcontactswithNuv =
        addNamedAction(Search1, QStringLiteral("Search log for contacts with ID"), "SearchlogforcontactswithNuv");
    PopupMenuNuv->addSeparator();
    Spotlist1 = addNamedMenu(PopupMenuNuv, QStringLiteral("Spot list"), "Spotlist1");
    Firstrow1 = addNamedAction(Spotlist1, QStringLiteral("Go to first row"), "Firstrow1");
    Lastrow1 = addNamedAction(Spotlist1, QStringLiteral("Go to last row"), "Lastrow1");
    Spotlist1->addSeparator();
    Loadfromcsvfile1 = addNamedAction(Spotlist1, QStringLiteral("Load from csv file"), "Loadfromcsvfile1");
    savelogas2 = addNamedAction(Spotlist1, QStringLiteral("Save to csv file"), "savelogas2");
    LookupcallonQRZ1 =
        addNamedAction(PopupMenuNuv, QStringLiteral("Look up call on ") + kQrzName, "LookupcallonQRZ1");
    Showparkdetails1 = addNamedAction(PopupMenuNuv, QStringLiteral("Look up park details"), "Showparkdetails1");
    PopupMenuNuv->addSeparator();
    Clearmenu1 = addNamedMenu(PopupMenuNuv, QStringLiteral("Clear"), "Clearmenu1");
    ClearWSJTheardinselectedrow1 = addNamedAction(Clearmenu1, QStringLiteral("Clear WSJT heard in selected row"),
                                                  "ClearWSJTheardinselectedrow1");
    Cleargrid1 = addNamedAction(Clearmenu1, QStringLiteral("Clear spot list"), "Cleargrid1");

    // POTA grid menu, after its "Copy" submenu.
    PopUpMenuPOTA->addSeparator();
    Search2 = addNamedMenu(PopUpMenuPOTA, QStringLiteral("Search"), "Search2");
    Searchlogforcontactwithcall1 =
        addNamedAction(Search2, QStringLiteral("Search log for contact with call"), "Searchlogforcontactwithcall1");
    SearchlogforcontactswithPOTA =
        addNamedAction(Search2, QStringLiteral("SearchlogforcontactswithPOTA"), "SearchlogforcontactswithPOTA");
    PopUpMenuPOTA->addSeparator();
    Spotlist2 = addNamedMenu(PopUpMenuPOTA, QStringLiteral("Spot list"), "Spotlist2");
    Loadgrid1 = addNamedAction(Spotlist2, QStringLiteral("Load from csv file"), "Loadgrid1");
    SaveGrid1 = addNamedAction(Spotlist2, QStringLiteral("Save to csv file"), "SaveGrid1");
    miOpenQRZ = addNamedAction(PopUpMenuPOTA, QStringLiteral("Look up call on ") + kQrzName, "miOpenQRZ");
    miOpenPotaApp = addNamedAction(PopUpMenuPOTA, QStringLiteral("Show park details"), "miOpenPotaApp");
    PopUpMenuPOTA->addSeparator();
    Clearmenu2 = addNamedMenu(PopUpMenuPOTA, QStringLiteral("Clear"), "Clearmenu2");
    ClearWSJTheardinselectedrow2 = addNamedAction(Clearmenu2, QStringLiteral("Clear WSJT heard in selected row"),
                                                  "ClearWSJTheardinselectedrow2");
    Clear2 = addNamedAction(Clearmenu2, QStringLiteral("Clear spot list"), "Clear2");

    using F = TformNuvora;
    // Only these items get a handler here. The load, save and look-up items created above are left
    // out, which is why the pop-up handlers enable them only when hasCommand reports a command.
    // The class-activation search reuses the handler of a double click on the site edit.
    const std::pair<QAction *, void (F::*)()> commands[] = {
        {Searchlogforcontactswithcall1, &F::Searchlogforcontactswithcall1Click},
        {SearchlogforcontactswithNuv, &F::SearchlogforcontactswithNuvClick},
        {Firstrow1, &F::Firstrow1Click},
        {Lastrow1, &F::Lastrow1Click},
        {ClearWSJTheardinselectedrow1, &F::ClearWSJTheardinselectedrow1Click},
        {Cleargrid1, &F::Cleargrid1Click},
        {Searchlogforcontactwithcall1, &F::Searchlogforcontactwithcall1Click},
        {SearchlogforcontactswithPOTA, &F::SearchlogforcontactswithPOTAClick},
        {ClearWSJTheardinselectedrow2, &F::ClearWSJTheardinselectedrow2Click},
        {Clear2, &F::Clear2Click},
        {SearchlogforpriorQSOsqqtihcall1, &F::SearchlogforpriorQSOsqqtihcall1Click},
        {Searchlogforpriorcontactswithclassactivation1, &F::editspotparkidDblClick}};
    for (const auto &[item, handler] : commands)
        platform::connectGuarded(item, &QAction::triggered, this, handler);

    // Captions are rebuilt on aboutToShow rather than once. This way each opening shows the row
    // selected at that moment and the current state of the link.
    platform::connectGuarded(PopupMenuNuv, &QMenu::aboutToShow, this, &F::PopupMenuNuvPopup);
    platform::connectGuarded(PopUpMenuPOTA, &QMenu::aboutToShow, this, &F::PopUpMenuPOTAPopup);
    platform::connectGuarded(PopupMenu1, &QMenu::aboutToShow, this, &F::PopupMenu1Popup);

    platform::connectGuarded(SGNuv, &StringGrid::cellSelected, this, &F::SGNuvSelectCell);
    platform::connectGuarded(SGPota, &StringGrid::cellSelected, this, &F::SGPotaSelectCell);
    // headerClicked carries only a column, so row 0, the title row, is passed as the row.
    platform::connectGuarded(SGNuv, &StringGrid::headerClicked, this,
                             [this](int col) { SGNuvFixedCellClick(col, 0); });
    platform::connectGuarded(SGPota, &StringGrid::headerClicked, this,
                             [this](int col) { SGPotaFixedCellClick(col, 0); });
    platform::connectGuarded(SGNuv, &QAbstractItemView::doubleClicked, this, &F::SGNuvDblClick);
    platform::connectGuarded(SGPota, &QAbstractItemView::doubleClicked, this, &F::SGPotaDblClick);
}

void TformNuvora::SGNuvSelectCell(int /*ACol*/, int ARow)
{
    // The index is kept in nuvgrid, where the pop-up captions, the clear commands and the double
    // click read it back. A click on row 0 is stored but copies nothing.
    nuvgrid::SGnuvselectedRow = ARow;
    // Without this repaint the old highlighted row would stay drawn until the next repaint.
    SGNuv->viewport()->update(); // the highlight follows the selection
    if (ARow >= 1 && Flagcopytocurentspot)
        Copyselectedrowentriestocurrentspotentries1Click();
}

void TformNuvora::SGPotaSelectCell(int /*ACol*/, int ARow)
{
    nuvgrid::SGpotaSelectedRow = ARow;
    SGPota->viewport()->update();
    if (ARow >= 1 && Flagcopytocurentspot)
        CopyPOTArowtoLoggingpanel1Click();
}

void TformNuvora::SGNuvFixedCellClick(int ACol, int /*ARow*/)
{
    // Sorting reorders the rows, so the stored index would name a different spot afterwards. -1
    // makes isDataRow reject it until a row is picked again.
    nuvgrid::SGnuvselectedRow = -1;
    MSC_SortStringGrid(*SGNuv, ACol);
}

void TformNuvora::SGPotaFixedCellClick(int ACol, int ARow)
{
    // Reached from the header click with ARow 0, so the stored row becomes 0. isDataRow rejects
    // that just as it rejects -1.
    nuvgrid::SGpotaSelectedRow = ARow;
    MSC_SortStringGrid(*SGPota, ACol);
}

// The click that begins a double click has chosen the row, and with auto copy on it has copied the
// row already (with its log search and tuning): the double click then copies nothing more, so that
// one double click sends one search.
void TformNuvora::SGNuvDblClick()
{
    if (!Flagcopytocurentspot && isDataRow(SGNuv, nuvgrid::SGnuvselectedRow))
        Copyselectedrowentriestocurrentspotentries1Click();
}

void TformNuvora::SGPotaDblClick()
{
    if (!Flagcopytocurentspot && isDataRow(SGPota, nuvgrid::SGpotaSelectedRow))
        CopyPOTArowtoLoggingpanel1Click();
}

CellStyle TformNuvora::SGNuvDrawCell(const StringTable &grid, int ACol, int ARow) const
{
    // The call in the current-spot panel is passed with each cell, so a change to that edit can
    // change how any row is drawn on the next repaint.
    return nuvgrid::Nuvgrid_StringGridSpotsDrawCell(grid, ACol, ARow, Editspotcall->text());
}

CellStyle TformNuvora::SGPotaDrawCell(const StringTable &grid, int ACol, int ARow) const
{
    return nuvgrid::nuvgrid_SGSPOTADrawCell(grid, ACol, ARow, Editspotcall->text());
}

void TformNuvora::PopupMenuNuvPopup()
{
    // All captions below come from the row selected when the menu opens. If the selection changes
    // while the menu is closed, the captions follow at the next opening.
    const int row = nuvgrid::SGnuvselectedRow;
    const QString sig = selectedCell(SGNuv, row, nuvgrid::kClass);
    const QString sigInfo = selectedCell(SGNuv, row, nuvgrid::kID);
    const QString activator = selectedCell(SGNuv, row, nuvgrid::kCallsign);
    // Log searches need the log program's link state to be above zero. At zero or below, the whole
    // Search submenu is disabled.
    Search1->menuAction()->setEnabled(kytcommons::lanlinkLogstate > 0);
    setLiteralCaption(Copysigandidtocomments1, QStringLiteral("Copy ") + sig + QLatin1Char(' ') + sigInfo
                                                   + QStringLiteral(" to current spot comments"));
    setLiteralCaption(copysigandsiteittoclipboard1,
                      QStringLiteral("Copy ") + sig + QLatin1Char(' ') + sigInfo + QStringLiteral(" to clipboard"));
    setLiteralCaption(Searchlogforcontactswithcall1, QStringLiteral("Search log for contacts with ") + activator);
    setLiteralCaption(SearchlogforcontactswithNuv, QStringLiteral("Search log for prior contacts with ") + sigInfo);
    setLiteralCaption(LookupcallonQRZ1, kQrzName + QStringLiteral(" look up for ") + activator);
    setLiteralCaption(Showparkdetails1, QStringLiteral("Look up details of ") + sigInfo);
    setLiteralCaption(ClearWSJTheardinselectedrow1,
                      QStringLiteral("Clear WSJT heard for ") + activator + QStringLiteral(" at ") + sigInfo);
    // These four items are not connected in this file, so each is enabled only if some command was
    // attached to it.
    for (QAction *item : {Loadfromcsvfile1, savelogas2, LookupcallonQRZ1, Showparkdetails1})
        item->setEnabled(hasCommand(item));
}

void TformNuvora::PopUpMenuPOTAPopup()
{
    const int row = nuvgrid::SGpotaSelectedRow;
    const QString sigInfo = selectedCell(SGPota, row, nuvgrid::kpotaID);
    const QString activator = selectedCell(SGPota, row, nuvgrid::kpotaActivator);
    // Same rule as in the Nuvora menu, using the POTA grid's ID and activator columns.
    Search2->menuAction()->setEnabled(kytcommons::lanlinkLogstate > 0);
    setLiteralCaption(Copysigandsiginfotocomments1,
                      QStringLiteral("Copy POTA ") + sigInfo + QStringLiteral(" to comments"));
    setLiteralCaption(Copysigandsiginfotoclipboard1,
                      QStringLiteral("Copy POTA ") + sigInfo + QStringLiteral(" to clipboard"));
    setLiteralCaption(Searchlogforcontactwithcall1, QStringLiteral("Search log for contacts with ") + activator);
    setLiteralCaption(SearchlogforcontactswithPOTA, QStringLiteral("Search log for prior contacts with ") + sigInfo);
    setLiteralCaption(miOpenQRZ, kQrzName + QStringLiteral(" look up for ") + activator);
    setLiteralCaption(miOpenPotaApp, QStringLiteral("Look up details of ") + sigInfo);
    setLiteralCaption(ClearWSJTheardinselectedrow2,
                      QStringLiteral("Clear WSJT heard for ") + activator + QStringLiteral(" at ") + sigInfo);
    for (QAction *item : {Loadgrid1, SaveGrid1, miOpenQRZ, miOpenPotaApp})
        item->setEnabled(hasCommand(item));
}

// Unlike the grid menus, this menu takes its captions from the current-spot panel's edits, not
// from a grid row.
void TformNuvora::PopupMenu1Popup()
{
    const QString call = Editspotcall->text();
    const QString site = editspotparkid->text();
    const QString frequency = Editspotfrequency->text();
    setLiteralCaption(AddPtocactivatorscall1, QStringLiteral("Add \"/P\" to ") + call);
    Search3->menuAction()->setEnabled(kytcommons::lanlinkLogstate > 0);
    setLiteralCaption(Searchlogforpriorcontactswithclassactivation1,
                      QStringLiteral("Search log for all contacts with activation of ") + site);
    setLiteralCaption(SearchPOTAlogforactivaorcall1,
                      QStringLiteral("Search for ") + call + QStringLiteral(" in POTA log"));
    // This needs a call and more than two POTA log rows. With rowCount() 3 it is enabled; with 2
    // it is not.
    SearchPOTAlogforactivaorcall1->setEnabled(!call.isEmpty() && sgPOTAlog->rowCount() > 2
                                              && hasCommand(SearchPOTAlogforactivaorcall1));
    Lookupactivatorstatus1->setEnabled(!call.isEmpty() && hasCommand(Lookupactivatorstatus1));
    setLiteralCaption(uneradiotocurrentspotfreq1,
                      QStringLiteral("Tune radio to ") + frequency + QStringLiteral(" MHz"));
    // Tuning asks only for a frequency and a contest link state above zero. It is not gated by
    // hasCommand.
    uneradiotocurrentspotfreq1->setEnabled(!frequency.isEmpty() && kytcommons::LanLinkcontestState > 0);
}

void TformNuvora::ClearWSJTheardinselectedrow1Click()
{
    const int row = nuvgrid::SGnuvselectedRow;
    if (!isDataRow(SGNuv, row))
        return;
    // "-" replaces the heard mark in this row only. Other rows with the same call keep theirs.
    SGNuv->setCell(nuvgrid::kdb, row, QStringLiteral("-"));
    const QString activator = SGNuv->cell(nuvgrid::kCallsign, row);
    SGNuv->viewport()->update();
    // With no link, only the grid changes. With a link, the call is also dropped from the link's
    // heard calls.
    if (auto *link = udplink::UDPLink)
        link->UDPDeleteCall(activator);
}

void TformNuvora::ClearWSJTheardinselectedrow2Click()
{
    const int row = nuvgrid::SGpotaSelectedRow;
    if (!isDataRow(SGPota, row))
        return;
    // POTA grid columns have their own indices (kpotaDB, kpotaActivator), which differ from the
    // Nuvora grid's.
    SGPota->setCell(nuvgrid::kpotaDB, row, QStringLiteral("-"));
    const QString activator = SGPota->cell(nuvgrid::kpotaActivator, row);
    SGPota->viewport()->update();
    if (auto *link = udplink::UDPLink)
        link->UDPDeleteCall(activator);
}

void TformNuvora::Cleargrid1Click()
{
    // Only the title row stays. The stored selected row is not reset, but isDataRow rejects it
    // from now on. For example, a stored 5 fails 5 < 1.
    SGNuv->setRowCount(1);
}

void TformNuvora::Clear2Click()
{
    SGPota->setRowCount(1);
}

// Moving the current row reports it as a selection (with its auto copy) and scrolls it into view.
void TformNuvora::Firstrow1Click()
{
    // With fewer than 2 rows only the title row is left, so there is no data row to move to.
    if (SGNuv->rowCount() < 2)
        return;
    SGNuv->setCurrentRow(1);
    // The index is read back from the grid rather than set to 1, so it matches whatever row the
    // grid actually made current.
    nuvgrid::SGnuvselectedRow = SGNuv->currentRow();
}

void TformNuvora::Lastrow1Click()
{
    if (SGNuv->rowCount() < 2)
        return;
    // The last data row is rowCount() - 1. With 10 rows it is row 9.
    SGNuv->setCurrentRow(SGNuv->rowCount() - 1);
    nuvgrid::SGnuvselectedRow = SGNuv->currentRow();
}
