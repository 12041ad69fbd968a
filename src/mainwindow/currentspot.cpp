// The current-spot panel of the main window: its fields, the row copies from the two spot grids,
// the report defaults and the panel's own commands.

#include "formnuvora.h"

#include "application.h"
#include "colors.h"
#include "kytmisc.h"
#include "widgets.h"
#include "nuvapi.h"
#include "nuvgrid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

using namespace kytmisc;
using namespace nuvoraapiclient;
using platform::addNamedAction;
using platform::addNamedMenu;
using platform::clWindow;

namespace {

// Pops the menu at the clicked point. The position arrives in the coordinates of mapFrom when one
// is given (the grids pass their viewport), otherwise of w itself; mapping from a different widget
// would open the menu away from the click.
void attachMenu(QWidget *w, QMenu *menu, QWidget *mapFrom = nullptr)
{
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the connection's context, so the connection ends when the menu is destroyed.
    platform::connectGuarded(w, &QWidget::customContextMenuRequested, menu, [menu, w, mapFrom](const QPoint &pos) {
        menu->popup((mapFrom ? mapFrom : w)->mapToGlobal(pos));
    });
}

// Row 0 is the grid's title row, so data rows run from 1 to rowCount() - 1. A grid holding only
// its title row has no data row, and a selection of -1 or 0 is refused.
bool isDataRow(const StringGrid *grid, int row)
{
    return row >= 1 && row < grid->rowCount();
}

} // namespace

// Palette colour and autoFillBackground are both needed for the group's background to be painted.
// The colour is also kept as a quint32 in the "kytColor" property, so it can be read back later.
void TformNuvora::setGroupColor(QWidget *group, TColor color)
{
    QPalette pal = group->palette();
    pal.setColor(QPalette::Window, platform::toQColor(color));
    group->setPalette(pal);
    group->setAutoFillBackground(true);
    group->setProperty("kytColor", QVariant::fromValue<quint32>(color));
}

// Each menu is built before it is attached to its widgets. Its actions are connected to their
// handlers only after all the menus exist.
void TformNuvora::setupCurrentSpotPanel()
{
    setGroupColor(GroupBox18, platform::clYellow);
    setGroupColor(GroupBox23, platform::clOlive);
    for (QLineEdit *edit : {editspotparkid, Editspotcall, EditSpotGrid})
        platform::makeUpperCaseOnly(edit);

    // Pop-up menu of the Nuvora grid with its "Copy" submenu.
    PopupMenuNuv = new QMenu(this);
    PopupMenuNuv->setObjectName(QStringLiteral("PopupMenuNuv"));
    QMenu *copyNuv = addNamedMenu(PopupMenuNuv, QStringLiteral("Copy"), "Copy1");
    Copyselectedrowentriestocurrentspotentries1 = addNamedAction(
        copyNuv, QStringLiteral("Copy selected row entries to current spot entries"),
        "Copyselectedrowentriestocurrentspotentries1");
    Copyaltclasssitetocurrentspotentries1 =
        addNamedAction(copyNuv, QStringLiteral("Copy selected row alt sig/site id to current spot entries"),
                       "Copyaltclasssitetocurrentspotentries1");
    copyNuv->addSeparator();
    Copysigandidtocomments1 = addNamedAction(copyNuv, QStringLiteral("Copy selected row sig and id to comments"),
                                             "Copysigandidtocomments1");
    Copycommentstolog1 = addNamedAction(
        copyNuv, QStringLiteral("Copy selected row comments to current spot comments"), "Copycommentstolog1");
    copyNuv->addSeparator();
    copysigandsiteittoclipboard1 = addNamedAction(
        copyNuv, QStringLiteral("copy selected row sig and site it to clipboard"), "copysigandsiteittoclipboard1");
    attachMenu(SGNuv, PopupMenuNuv, SGNuv->viewport());

    // Pop-up menu of the POTA grid with its "Copy" submenu.
    PopUpMenuPOTA = new QMenu(this);
    PopUpMenuPOTA->setObjectName(QStringLiteral("PopUpMenuPOTA"));
    QMenu *copyPota = addNamedMenu(PopUpMenuPOTA, QStringLiteral("Copy"), "Copy2");
    CopyPOTArowtoLoggingpanel1 = addNamedAction(
        copyPota, QStringLiteral("Copy selected row entries to current spot entries"), "CopyPOTArowtoLoggingpanel1");
    Copysigandsiginfotocomments1 = addNamedAction(
        copyPota, QStringLiteral("Copy seleced row sig and siginfo to comments"), "Copysigandsiginfotocomments1");
    copyPota->addSeparator();
    Copysigandsiginfotoclipboard1 =
        addNamedAction(copyPota, QStringLiteral("Copy selected row sig and sig info to clipboard"),
                       "Copysigandsiginfotoclipboard1");
    attachMenu(SGPota, PopUpMenuPOTA, SGPota->viewport());

    // The panel's pop-up menu, shared by its fields.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    AddPtocactivatorscall1 =
        addNamedAction(PopupMenu1, QStringLiteral("Add /P to activator's call"), "AddPtocactivatorscall1");
    // This item has never had a command; it stays as it is laid out.
    Copycurrentspotentriestonewspotentries1 =
        addNamedAction(PopupMenu1, QStringLiteral("Copy current spot entries to new spot entries"),
                       "Copycurrentspotentriestonewspotentries1");
    Switchsiginforandcomments1 =
        addNamedAction(PopupMenu1, QStringLiteral("Switch sig info and comments"), "Switchsiginforandcomments1");
    PopupMenu1->addSeparator();
    Search3 = addNamedMenu(PopupMenu1, QStringLiteral(" Search log"), "Search3");
    SearchlogforpriorQSOsqqtihcall1 = addNamedAction(Search3, QStringLiteral("Search log for prior QSOs qqtih call"),
                                                     "SearchlogforpriorQSOsqqtihcall1");
    Searchlogforpriorcontactswithclassactivation1 =
        addNamedAction(Search3, QStringLiteral("Search log for prior contacts activation of sigid"),
                       "Searchlogforpriorcontactswithclassactivation1");
    SearchPOTAlogforactivaorcall1 = addNamedAction(PopupMenu1, QStringLiteral("Search POTA log for activator call"),
                                                   "SearchPOTAlogforactivaorcall1");
    Lookupactivatorstatus1 =
        addNamedAction(PopupMenu1, QStringLiteral("Look up activator POTA status"), "Lookupactivatorstatus1");
    // QMenu hides action tool tips unless setToolTipsVisible(true) is set on the menu, as the next
    // line does.
    Lookupactivatorstatus1->setToolTip(QStringLiteral("Response is in API messages"));
    PopupMenu1->setToolTipsVisible(true);
    PopupMenu1->addSeparator();
    uneradiotocurrentspotfreq1 =
        addNamedAction(PopupMenu1, QStringLiteral("Tune radio to current spot freq"), "uneradiotocurrentspotfreq1");
    // These fields share one menu, which opens at the point clicked in whichever field was
    // clicked.
    for (QWidget *field : {static_cast<QWidget *>(editspotparkid), static_cast<QWidget *>(Editspotcall),
                           static_cast<QWidget *>(Editspotfrequency), static_cast<QWidget *>(Editlogcomments),
                           static_cast<QWidget *>(EditSpotGrid)})
        attachMenu(field, PopupMenu1);
    // The menu goes on the combo's line edit, which covers the combo's face and receives the right
    // click. A combo that is not editable has no line edit and gets no menu.
    for (QComboBox *report : {ComboBoxRX, ComboBoxTX})
        if (QLineEdit *edit = report->lineEdit())
            attachMenu(edit, PopupMenu1);

    platform::connectGuarded(Copyselectedrowentriestocurrentspotentries1, &QAction::triggered, this,
            &TformNuvora::Copyselectedrowentriestocurrentspotentries1Click);
    platform::connectGuarded(Copyaltclasssitetocurrentspotentries1, &QAction::triggered, this,
            &TformNuvora::Copyaltclasssitetocurrentspotentries1Click);
    platform::connectGuarded(Copysigandidtocomments1, &QAction::triggered, this,
            &TformNuvora::Copysigandidtocomments1Click);
    platform::connectGuarded(Copycommentstolog1, &QAction::triggered, this, &TformNuvora::Copycommentstolog1Click);
    platform::connectGuarded(copysigandsiteittoclipboard1, &QAction::triggered, this,
            &TformNuvora::copysigandsiteittoclipboard1Click);
    platform::connectGuarded(CopyPOTArowtoLoggingpanel1, &QAction::triggered, this,
            &TformNuvora::CopyPOTArowtoLoggingpanel1Click);
    platform::connectGuarded(Copysigandsiginfotocomments1, &QAction::triggered, this,
            &TformNuvora::Copysigandsiginfotocomments1Click);
    platform::connectGuarded(Copysigandsiginfotoclipboard1, &QAction::triggered, this,
            &TformNuvora::Copysigandsiginfotoclipboard1Click);
    platform::connectGuarded(AddPtocactivatorscall1, &QAction::triggered, this,
            &TformNuvora::AddPtocactivatorscall1Click);
    platform::connectGuarded(Switchsiginforandcomments1, &QAction::triggered, this,
            &TformNuvora::Switchsiginforandcomments1Click);
    platform::connectGuarded(uneradiotocurrentspotfreq1, &QAction::triggered, this,
            &TformNuvora::uneradiotocurrentspotfreq1Click);

    platform::connectGuarded(GroupBox23, &platform::ClickGroupBox::clicked, this, &TformNuvora::GroupBox23Click);
    platform::connectGuarded(Editspotcall, &QLineEdit::textChanged, this, &TformNuvora::EditspotcallChange);
    // Only the operator's changes recolour the Sig combo; commands that write it leave the colour.
    if (QLineEdit *sigEdit = ComboBoxClass->lineEdit())
        platform::connectGuarded(sigEdit, &QLineEdit::textEdited, this, &TformNuvora::ComboBoxClassChange);
    // ComboBoxClass's activated signal also runs ComboBoxClassClick, connected in connectHandlers,
    // so picking from the list both recolours the combo and stores favouritesig.
    platform::connectGuarded(ComboBoxClass, &QComboBox::activated, this, &TformNuvora::ComboBoxClassChange);
    // ComboBoxSiginLogClick is connected to the same signal in connectHandlers; both handlers set
    // SiginLog to the same index.
    platform::connectGuarded(ComboBoxSiginLog, &QComboBox::activated, this, &TformNuvora::ComboBoxSiginLogChange);
    platform::connectGuarded(ComboBoxnewMode, &QComboBox::activated, this, &TformNuvora::ComboBoxnewModeClick);
}

// The panel is cleared first so no field of the previous spot survives. Setting Editspotcall fires
// EditspotcallChange, which resets the group colour and the log search boxes. The reports are set
// after the mode, so they follow the new mode. For a row that is not a data row, the decimal-point
// repair and setreports still run on whatever the panel already holds.
void TformNuvora::ExtractNuvRowToEdits(int Row)
{
    const StringGrid *g = SGNuv;
    if (isDataRow(g, Row)) {
        SpeedButtonclearClick();
        ComboBoxClass->setEditText(g->cell(nuvgrid::kClass, Row));
        editspotparkid->setText(g->cell(nuvgrid::kID, Row));
        Editspotcall->setText(g->cell(nuvgrid::kCallsign, Row));
        Editspotfrequency->setText(g->cell(nuvgrid::kFrequency, Row));
        ComboBoxnewMode->setEditText(g->cell(nuvgrid::kMode, Row));
        // Only Nuvora rows set the activation id; a POTA row leaves the previous value in place.
        nuvapi::currentActivationID = g->cell(nuvgrid::kactID, Row);
        setreports();
        // setEditText does not emit textEdited, so the Sig colour rule must be applied here by
        // hand.
        ComboBoxClassChange();
    }
    // Some spots arrive with a doubled decimal point.
    Editspotfrequency->setText(Editspotfrequency->text().replace(QStringLiteral(".."), QStringLiteral(".")));
    setreports();
    setGroupColor(GroupBox18, clWindow);
}

// Unlike the Nuvora copy, an invalid row changes nothing. The Sig is always "POTA", and the grid
// square is filled from the row.
void TformNuvora::ExtractPOTARowToEdits(int Row)
{
    const StringGrid *g = SGPota;
    if (!isDataRow(g, Row))
        return;
    SpeedButtonclearClick();
    EditSpotGrid->setText(g->cell(nuvgrid::kpotagrid6, Row));
    editspotparkid->setText(g->cell(nuvgrid::kpotaID, Row));
    Editspotcall->setText(g->cell(nuvgrid::kpotaActivator, Row));
    Editspotfrequency->setText(g->cell(nuvgrid::kpotaFrequency, Row));
    ComboBoxnewMode->setEditText(g->cell(nuvgrid::kpotaMode, Row));
    ComboBoxClass->setEditText(QStringLiteral("POTA"));
    setreports();
    ComboBoxClassChange();
    setGroupColor(GroupBox18, clWindow);
}

// The report depends on the mode text, compared exactly and case-sensitively. "SSB", "FM" and "AM"
// give "59"; "FT8", "FT4" and "JT65" give an empty report; any other mode, "CW", "ssb" or an empty
// mode alike, gives "599". The same report goes into RX and TX.
void TformNuvora::setreports()
{
    const QString mode = ComboBoxnewMode->currentText();
    QString report = QStringLiteral("599");
    if (mode == QLatin1String("SSB") || mode == QLatin1String("FM") || mode == QLatin1String("AM"))
        report = QStringLiteral("59");
    else if (mode == QLatin1String("FT8") || mode == QLatin1String("FT4") || mode == QLatin1String("JT65"))
        report.clear();
    ComboBoxRX->setEditText(report);
    ComboBoxTX->setEditText(report);
}

// Only the text fields are emptied; the Sig, mode and report combos keep their values.
void TformNuvora::SpeedButtonclearClick()
{
    editspotparkid->clear();
    Editspotcall->clear();
    Editspotfrequency->clear();
    Editlogcomments->clear();
    EditSpotGrid->clear();
    EditSpotName->clear();
}

void TformNuvora::GroupBox23Click()
{
    SpeedButtonclearClick();
}

// For example, Sig "WWFF" with Sig in log "POTA" turns the combo to cldifference; equal texts
// restore the window colour.
void TformNuvora::ComboBoxClassChange()
{
    platform::setWidgetColor(ComboBoxClass,
                             ComboBoxClass->currentText() == ComboBoxSiginLog->currentText() ? clWindow : cldifference);
}

// Stores the combo's index, not its text.
void TformNuvora::ComboBoxClassClick()
{
    favouritesig = ComboBoxClass->currentIndex();
}

void TformNuvora::ComboBoxnewModeClick()
{
    setreports();
}

void TformNuvora::ComboBoxSiginLogChange()
{
    SiginLog = ComboBoxSiginLog->currentIndex();
    ComboBoxClassChange();
}

void TformNuvora::ComboBoxSiginLogClick()
{
    SiginLog = ComboBoxSiginLog->currentIndex();
}

// Runs on every change of the call's text, including the setText calls made by the row copies.
void TformNuvora::EditspotcallChange()
{
    setGroupColor(GroupBox18, clWindow);
    resetLogSearchBoxes();
}

void TformNuvora::CheckBoxcopytocurrentspotClick()
{
    Flagcopytocurentspot = CheckBoxcopytocurrentspot->isChecked();
}

void TformNuvora::CheckBoxautosearchlogClick()
{
    flag_autosearch = CheckBoxautosearchlog->isChecked();
}

// The test is case-sensitive and looks anywhere in the call: "ABC/P" and "ABC/PM" are both left as
// they are, while an empty call becomes "/P".
void TformNuvora::AddPtocactivatorscall1Click()
{
    if (!Editspotcall->text().contains(QLatin1String("/P")))
        Editspotcall->setText(Editspotcall->text() + QStringLiteral("/P"));
}

// The comments become "Sig ID". The old comments are then split at their first blank: "SOTA
// AB/CD-001 x" gives Sig "SOTA" and ID "AB/CD-001 x". Comments with no blank go wholly into Sig,
// and the ID is cleared.
void TformNuvora::Switchsiginforandcomments1Click()
{
    const QString kept = Editlogcomments->text();
    Editlogcomments->setText(ComboBoxClass->currentText() + QLatin1Char(' ') + editspotparkid->text());
    const qsizetype blank = kept.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        ComboBoxClass->setEditText(kept);
        editspotparkid->clear();
    } else {
        ComboBoxClass->setEditText(kept.left(blank));
        editspotparkid->setText(kept.mid(blank + 1));
    }
}

// Copy commands of the two grids' pop-up menus.

void TformNuvora::Copyselectedrowentriestocurrentspotentries1Click()
{
    // The row is the one stored in nuvgrid::SGnuvselectedRow. The log search runs only for a data
    // row, but auto-tune runs whenever it is enabled, with whatever frequency and mode the panel
    // then holds.
    const int row = nuvgrid::SGnuvselectedRow;
    ExtractNuvRowToEdits(row);
    SGNuv->viewport()->update(); // the activator highlight follows the panel's call
    if (flag_autosearch && isDataRow(SGNuv, row))
        SearchlogforcontactswithNuvClick();
    if (FlagAutoTune)
        TuneRadioviaKYTCluster(Editspotfrequency->text(), ComboBoxnewMode->currentText());
}

// The current Sig and ID are moved into the comments before they are overwritten with the row's
// alternative Sig and WWFF id. Swapping these steps would put the new values into the comments.
void TformNuvora::Copyaltclasssitetocurrentspotentries1Click()
{
    const int row = nuvgrid::SGnuvselectedRow;
    if (!isDataRow(SGNuv, row))
        return;
    Editlogcomments->setText(ComboBoxClass->currentText() + QLatin1Char(' ') + editspotparkid->text());
    ComboBoxClass->setEditText(SGNuv->cell(nuvgrid::kaltClass, row));
    editspotparkid->setText(SGNuv->cell(nuvgrid::KWWFFid, row));
}

// The comments are replaced, not appended to, e.g. "WWFF" and "ID1" give "WWFF ID1".
void TformNuvora::Copysigandidtocomments1Click()
{
    const int row = nuvgrid::SGnuvselectedRow;
    if (isDataRow(SGNuv, row))
        Editlogcomments->setText(SGNuv->cell(nuvgrid::kClass, row) + QLatin1Char(' ') + SGNuv->cell(nuvgrid::kID, row));
}

void TformNuvora::Copycommentstolog1Click()
{
    const int row = nuvgrid::SGnuvselectedRow;
    if (isDataRow(SGNuv, row))
        Editlogcomments->setText(SGNuv->cell(nuvgrid::kComments, row));
}

// Puts the same "Sig ID" text as the comments command on the clipboard instead.
void TformNuvora::copysigandsiteittoclipboard1Click()
{
    const int row = nuvgrid::SGnuvselectedRow;
    if (isDataRow(SGNuv, row))
        QGuiApplication::clipboard()->setText(SGNuv->cell(nuvgrid::kClass, row) + QLatin1Char(' ')
                                              + SGNuv->cell(nuvgrid::kID, row));
}

// Works like the Nuvora copy, but uses the POTA grid's selected row and the POTA log search.
void TformNuvora::CopyPOTArowtoLoggingpanel1Click()
{
    const int row = nuvgrid::SGpotaSelectedRow;
    ExtractPOTARowToEdits(row);
    SGPota->viewport()->update();
    if (flag_autosearch && isDataRow(SGPota, row))
        SearchlogforcontactswithPOTAClick();
    if (FlagAutoTune)
        TuneRadioviaKYTCluster(Editspotfrequency->text(), ComboBoxnewMode->currentText());
}

// POTA rows carry no Sig column, so "POTA " is put before the row's park id.
void TformNuvora::Copysigandsiginfotocomments1Click()
{
    const int row = nuvgrid::SGpotaSelectedRow;
    if (isDataRow(SGPota, row))
        Editlogcomments->setText(QStringLiteral("POTA ") + SGPota->cell(nuvgrid::kpotaID, row));
}

void TformNuvora::Copysigandsiginfotoclipboard1Click()
{
    const int row = nuvgrid::SGpotaSelectedRow;
    if (isDataRow(SGPota, row))
        QGuiApplication::clipboard()->setText(QStringLiteral("POTA ") + SGPota->cell(nuvgrid::kpotaID, row));
}

