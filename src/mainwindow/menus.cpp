// The main window's menu bar, the trace memo's pop-up menu, the debug switch and the web look-ups
// of the spot grids and the current-spot panel.

#include "formnuvora.h"

#include "application.h"
#include "inifile.h"
#include "kytdebug.h"
#include "kytdialog.h"
#include "kytmisc.h"
#include "kytsounds.h"
#include "nuvabout.h"
#include "nuvapi.h"
#include "nuvgrid.h"
#include "nuvini.h"
#include "services.h"
#include "settings.h"
#include "textfile.h"
#include "tracememo.h"
#include "udpinterface.h"
#include "widgets.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <stdexcept>

using namespace kytmisc;
using platform::connectGuarded;

namespace {

const QString kDebugSwitchText = QStringLiteral("Set debug to display messages");

void showWindow(QWidget *w)
{
    if (!w)
        return;
    w->show();
    w->raise();
    w->activateWindow();
}

// The text of a cell of the grid's selected row; empty when no data row is selected.
QString selectedCell(const StringGrid *grid, int selectedRow, int col)
{
    if (selectedRow < 1 || selectedRow >= grid->rowCount())
        return {};
    return grid->cell(col, selectedRow);
}

void openAddress(const QString &address)
{
    MSC_RunExternal(address, QString());
}

// The QRZ callsign page; the "/" of a call such as WW5/WW0WWW/P stay in the path. A call of dots
// alone would name the page above it: nothing opens.
void openQrzPage(const QString &call)
{
    if (services::isPathSegment(call))
        openAddress(services::addresses().qrz + QStringLiteral("/db/") + services::encodedPath(call));
}

// The SOTA summit page; the "/" of a reference such as W7A/AE-001 stay in the path.
void openSotaSummitPage(const QString &summit)
{
    if (services::isPathSegment(summit))
        openAddress(services::addresses().sota + QStringLiteral("/en/summit/") + services::encodedPath(summit));
}

void openPotaParkPage(const QString &park)
{
    openAddress(services::addresses().potaApp + QStringLiteral("/#/park/") + services::encoded(park));
}

// The memo dump of the trace memo: a fixed name in the data folder.
QString memoDumpFile()
{
    return Dirfiles + QStringLiteral("/URLAPI Response.txt");
}

// Refuses lines the memo would not keep whole, in the words of a save ("Cannot create file") or a
// load ("Cannot open file") of the memo dump.
void refuseMemoOverflow(const QStringList &lines, const char *cannot)
{
    if (const QString overflow = platform::traceMemoOverflow(lines); !overflow.isEmpty())
        throw std::runtime_error(
            platform::fileFailure(QLatin1String(cannot), memoDumpFile(), overflow).toStdString());
}

} // namespace

void TformNuvora::setupMenus()
{
    connectGuarded(Settingsgeneral1, &QAction::triggered, this, &TformNuvora::Settingsgeneral1Click);
    connectGuarded(About1, &QAction::triggered, this, &TformNuvora::About1Click);
    connectGuarded(About2, &QAction::triggered, this, &TformNuvora::About2Click);
    connectGuarded(DisplayUDPinterface1, &QAction::triggered, this, &TformNuvora::DisplayUDPinterface1Click);
    connectGuarded(Displaydebugpanel1, &QAction::triggered, this, &TformNuvora::Displaydebugpanel1Click);
    connectGuarded(EditKYTnuviniNotepad1, &QAction::triggered, this, &TformNuvora::EditKYTnuviniNotepad1Click);
    connectGuarded(EditcsvfileNotepad1, &QAction::triggered, this, &TformNuvora::EditcsvfileNotepad1Click);
    connectGuarded(EdittxtfileNotepad1, &QAction::triggered, this, &TformNuvora::EdittxtfileNotepad1Click);

    // The hidden "Nuv Options" menu with its audio alerts.
    connectGuarded(Options1, &QMenu::aboutToShow, this, &TformNuvora::Options1Click);
    connectGuarded(Audioalerts2, &QMenu::aboutToShow, this, &TformNuvora::Audioalerts2Click);
    connectGuarded(ONAudio1, &QAction::triggered, this, &TformNuvora::ON1Click);
    connectGuarded(AllAudio1, &QAction::triggered, this, &TformNuvora::All1Click);
    connectGuarded(SiginlogAudio1, &QAction::triggered, this, &TformNuvora::Siginlog1Click);
    connectGuarded(POTAAudio1, &QAction::triggered, this, &TformNuvora::POTA1Click);
    connectGuarded(SOTAAudio1, &QAction::triggered, this, &TformNuvora::SOTA1Click);
    connectGuarded(SIOTAAudio1, &QAction::triggered, this, &TformNuvora::SIOTA1Click);
    connectGuarded(WWFFAudio1, &QAction::triggered, this, &TformNuvora::WWFF2Click);

    // The debug switch: an edit that acts as a button.
    platform::setWidgetColor(Edit1, platform::clRed);
    connectGuarded(Edit1, &platform::ClickEdit::clicked, this, &TformNuvora::Edit1Click);
    connectGuarded(Edit1, &QLineEdit::textChanged, this, [this](const QString &) { Edit1Change(); });

    // Pop-up menu of the trace memo.
    PopupMenuMemo1 = new QMenu(this);
    PopupMenuMemo1->setObjectName(QStringLiteral("PopupMenuMemo1"));
    Clear1 = platform::addNamedAction(PopupMenuMemo1, QStringLiteral("Clear"), "Clear1");
    InsertCRLFatcursorpoistion1 =
        platform::addNamedAction(PopupMenuMemo1, QStringLiteral("Insert CR/LF at cursor poistion"), "InsertCRLFatcursorpoistion1");
    PopupMenuMemo1->addSeparator();
    Savetofile1 = platform::addNamedAction(PopupMenuMemo1, QStringLiteral("Save to file"), "Savetofile1");
    Loadfromfile1 = platform::addNamedAction(PopupMenuMemo1, QStringLiteral("Load from file"), "Loadfromfile1");
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connectGuarded(Memo1, &QWidget::customContextMenuRequested, this,
                   [this](const QPoint &pos) { PopupMenuMemo1->popup(Memo1->viewport()->mapToGlobal(pos)); });
    connectGuarded(Clear1, &QAction::triggered, this, &TformNuvora::Clear1Click);
    connectGuarded(InsertCRLFatcursorpoistion1, &QAction::triggered, this,
                   &TformNuvora::InsertCRLFatcursorpoistion1Click);
    connectGuarded(Savetofile1, &QAction::triggered, this, &TformNuvora::Savetofile1Click);
    connectGuarded(Loadfromfile1, &QAction::triggered, this, &TformNuvora::Loadfromfile1Click);

    // The file and look-up items of the spot grids' and the current-spot panel's pop-up menus.
    using F = TformNuvora;
    const std::pair<QAction *, void (F::*)()> commands[] = {
        {Loadfromcsvfile1, &F::Loadfromcsvfile1Click}, {savelogas2, &F::savelogas2Click},
        {LookupcallonQRZ1, &F::LookupcallonQRZ1Click}, {Showparkdetails1, &F::Showparkdetails1Click},
        {Loadgrid1, &F::Loadgrid1Click},               {SaveGrid1, &F::SaveGrid1Click},
        {miOpenQRZ, &F::miOpenQRZClick},               {miOpenPotaApp, &F::miOpenPotaAppClick},
        {Lookupactivatorstatus1, &F::Lookupactivatorstatus1Click}};
    for (const auto &[item, handler] : commands)
        connectGuarded(item, &QAction::triggered, this, handler);
}

void TformNuvora::Settingsgeneral1Click()
{
    showWindow(settings::FormSettings);
}

void TformNuvora::About1Click()
{
    if (nuvabout::AboutBox)
        nuvabout::AboutBox->exec();
}

void TformNuvora::About2Click()
{
    // A help file named without a folder is the one beside the executable.
    const QString name = static_cast<platform::Application *>(QCoreApplication::instance())->helpFile();
    const QString path = QFileInfo(name).isRelative() ? QDir(DirApplication).filePath(name) : name;
    if (!name.isEmpty() && QFileInfo(path).isFile())
        openAddress(path);
    else
        kytdialog::AskQuestion(name, QStringLiteral("Not found"), false, clError);
}

void TformNuvora::DisplayUDPinterface1Click()
{
    showWindow(udpinterface::FormUDPInterface);
}

void TformNuvora::Displaydebugpanel1Click()
{
    showWindow(kytdebug::FormDebug);
}

void TformNuvora::EditKYTnuviniNotepad1Click()
{
    // The settings file in use, wherever the program was started from. Before the first save
    // there is none yet: the settings in use are written first, so the editor has a file to open.
    const QString file = platform::settingsFilePath();
    if (!QFileInfo::exists(file)) {
        nuvini::WritenuvNIData();
        if (!QFileInfo::exists(file))
            return; // the save has shown its box
    }
    MSC_RunExternal(Notepadeditor, QDir::toNativeSeparators(file));
}

void TformNuvora::EditcsvfileNotepad1Click()
{
    editChosenFile(QStringLiteral("Select Nuvora csv File"), 0);
}

void TformNuvora::EdittxtfileNotepad1Click()
{
    editChosenFile(QStringLiteral("Select text file"), 2);
}

void TformNuvora::editChosenFile(const QString &title, int filterIndex)
{
    const QString chosen = OpenDialog1.choose(title, QString(), Dirfiles, filterIndex);
    if (!chosen.isEmpty())
        MSC_RunExternal(Notepadeditor, chosen);
}

void TformNuvora::Options1Click()
{
    ONAudio1->setChecked(kytsounds::Flag_sound);
}

void TformNuvora::Audioalerts2Click()
{
    ONAudio1->setChecked(kytsounds::Flag_sound);
    AllAudio1->setChecked(nuvapi::FlagSoundALL);
    SiginlogAudio1->setChecked(nuvapi::FlagSoundSiginlog);
    POTAAudio1->setChecked(nuvapi::FlagSoundPOTA);
    SOTAAudio1->setChecked(nuvapi::FlagSoundSOTA);
    SIOTAAudio1->setChecked(nuvapi::FlagSoundSiOTA);
    WWFFAudio1->setChecked(nuvapi::FlagSoundWWFF);
}

// The audio items are check items: choosing one has already flipped its mark.
void TformNuvora::ON1Click()
{
    kytsounds::Flag_sound = ONAudio1->isChecked();
}

void TformNuvora::All1Click()
{
    nuvapi::FlagSoundALL = AllAudio1->isChecked();
    if (!nuvapi::FlagSoundALL)
        return;
    for (QAction *item : {SiginlogAudio1, POTAAudio1, SOTAAudio1, SIOTAAudio1, WWFFAudio1})
        item->setChecked(true);
    nuvapi::FlagSoundSiginlog = true;
    nuvapi::FlagSoundPOTA = true;
    nuvapi::FlagSoundSOTA = true;
    nuvapi::FlagSoundSiOTA = true;
    nuvapi::FlagSoundWWFF = true;
}

void TformNuvora::Siginlog1Click()
{
    nuvapi::FlagSoundSiginlog = SiginlogAudio1->isChecked();
}

void TformNuvora::POTA1Click()
{
    nuvapi::FlagSoundPOTA = POTAAudio1->isChecked();
}

void TformNuvora::SOTA1Click()
{
    nuvapi::FlagSoundSOTA = SOTAAudio1->isChecked();
}

void TformNuvora::SIOTA1Click()
{
    nuvapi::FlagSoundSiOTA = SIOTAAudio1->isChecked();
}

void TformNuvora::WWFF2Click()
{
    nuvapi::FlagSoundWWFF = WWFFAudio1->isChecked();
}

void TformNuvora::Edit1Change()
{
    if (Edit1->text() != kDebugSwitchText)
        Edit1->setText(kDebugSwitchText);
}

void TformNuvora::Edit1Click()
{
    flag_debug = !flag_debug;
    Edit1->setEnabled(!flag_debug);
}

void TformNuvora::Clear1Click()
{
    Memo1->clear();
}

void TformNuvora::InsertCRLFatcursorpoistion1Click()
{
    Memo1->textCursor().insertText(QStringLiteral("\r\n"));
}

void TformNuvora::Savetofile1Click()
{
    // What the load would refuse is not written (a paste may give the memo one line longer than
    // it keeps).
    const QStringList lines = platform::memoLines(Memo1);
    refuseMemoOverflow(lines, "Cannot create file");
    platform::saveLinesToFile(memoDumpFile(), lines);
}

void TformNuvora::Loadfromfile1Click()
{
    // A file with more than the memo keeps is refused before the memo is touched: the memo would
    // drop its first lines unasked.
    const QStringList lines = platform::loadLinesFromFile(memoDumpFile(), platform::kTraceMemoFileMaxBytes);
    refuseMemoOverflow(lines, "Cannot open file");
    platform::setMemoLines(Memo1, lines);
}

void TformNuvora::loadGridFromCsv(StringGrid *grid, const QString &title)
{
    const QString chosen = OpenDialog1.choose(title, QString(), Dirfiles, 0);
    if (!chosen.isEmpty())
        nuvgrid::NUV_gridLoadfromfile(grid, chosen);
}

void TformNuvora::saveGridToCsv(StringGrid *grid, const QString &title, const QString &namePrefix)
{
    const QString chosen = SaveDialog1.choose(
        title, namePrefix + Msc_makedatestring(QLatin1Char('-')) + QStringLiteral(".csv"), Dirfiles, 4);
    if (!chosen.isEmpty())
        nuvgrid::NUV_gridSavetofile(grid, chosen);
}

void TformNuvora::Loadfromcsvfile1Click()
{
    loadGridFromCsv(SGNuv, QStringLiteral("Select Nuvora csv File"));
}

void TformNuvora::savelogas2Click()
{
    saveGridToCsv(SGNuv, QStringLiteral("Save Nuvora data"), QStringLiteral("nuvoraspots "));
}

void TformNuvora::Loadgrid1Click()
{
    loadGridFromCsv(SGPota, QStringLiteral("Select Pota csv File"));
}

void TformNuvora::SaveGrid1Click()
{
    saveGridToCsv(SGPota, QStringLiteral("Save POTA data"), QStringLiteral("POTAspots "));
}

void TformNuvora::LookupcallonQRZ1Click()
{
    const QString call = selectedCell(SGNuv, nuvgrid::SGnuvselectedRow, nuvgrid::kCallsign);
    if (!call.isEmpty())
        openQrzPage(call);
}

void TformNuvora::miOpenQRZClick()
{
    const QString call = selectedCell(SGPota, nuvgrid::SGpotaSelectedRow, nuvgrid::kpotaActivator);
    if (!call.isEmpty())
        openQrzPage(call);
}

void TformNuvora::miOpenPotaAppClick()
{
    const QString park = selectedCell(SGPota, nuvgrid::SGpotaSelectedRow, nuvgrid::kpotaID);
    if (!park.isEmpty())
        openPotaParkPage(park);
}

void TformNuvora::Showparkdetails1Click()
{
    const QString site = selectedCell(SGNuv, nuvgrid::SGnuvselectedRow, nuvgrid::kID);
    if (site.isEmpty())
        return;
    const QString sig = selectedCell(SGNuv, nuvgrid::SGnuvselectedRow, nuvgrid::kClass);
    const services::Addresses &a = services::addresses();
    if (sig == QLatin1String("POTA"))
        openPotaParkPage(site);
    else if (sig == QLatin1String("WWFF"))
        openAddress(a.nuvoraWeb + QStringLiteral("/getPark.php?actPark=") + services::encoded(site));
    else if (sig == QLatin1String("SOTA"))
        openSotaSummitPage(site);
    else
        kytdialog::AskQuestion(STR_Version, QStringLiteral("Sorry only POTA, SOTA and WWFF"), false,
                               platform::clWindow);
}

void TformNuvora::Lookupactivatorstatus1Click()
{
    const QString baseCall = MSC_getbasecall(Editspotcall->text());
    if (services::isPathSegment(baseCall))
        openAddress(services::addresses().potaApi + QStringLiteral("/stats/user/") + services::encoded(baseCall));
}
