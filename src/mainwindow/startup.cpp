/*
 * Brings the program up and down: initializeUnits runs each unit's initialization in a fixed
 * sequence, createWindows builds the main window, the dialogs and the UDP link and wires them
 * together, and destroyWindows deletes them. Each window and the link lives in a namespace-level
 * pointer of its unit, which creation sets and deletion resets to null.
 */
#include "startup.h"

#include "application.h"
#include "kytadif.h"
#include "kytcommons.h"
#include "kytdebug.h"
#include "kytdialog.h"
#include "kytlanlink.h"
#include "kytmisc.h"
#include "kytsounds.h"
#include "nuvabout.h"
#include "nuvapi.h"
#include "nuvgrid.h"
#include "nuvini.h"
#include "formnuvora.h"
#include "services.h"
#include "settings.h"
#include "spotwindow.h"
#include "udpinterface.h"
#include "udplink.h"

namespace startup {

namespace {

// The windows and controls the settings file keeps the bounds and widths of, the grids' repaint
// when the settings dialog closes, and the UDP window's port edits after its "Load".
void connectSettings(TformNuvora *main)
{
    // Needs the settings, UDP and debug windows to exist already, which is why connectSettings
    // runs last in createWindows.
    nuvini::setWindows({main, main->PageControl1, [main](int index) { main->selectPageQuietly(index); },
                        main->SGNuv, main->SGPota, main->sgPOTAlog, main->ListViewAlerts, settings::FormSettings,
                        settings::FormSettings->CheckBoxAPIkey, udpinterface::FormUDPInterface, kytdebug::FormDebug});
    // Closing the settings dialog repaints both grids so that they draw with whatever the dialog
    // changed.
    QObject::connect(settings::FormSettings, &settings::TFormSettings::closeClicked, main, [main] {
        main->SGNuv->viewport()->update();
        main->SGPota->viewport()->update();
    });
    // Guarded: an exception thrown in SetEditboxes goes to the default error box.
    platform::connectGuarded(settings::FormSettings, &settings::TFormSettings::loaded, udpinterface::FormUDPInterface,
                             &udpinterface::TFormUDPInterface::SetEditboxes);
}

} // namespace

void initializeUnits(const QString &applicationDir)
{
    kytmisc::initialization(applicationDir);
    kytadif::initialization();
    kytcommons::initialization();
    nuvapi::initialization();
    services::initialization();
    nuvini::initialization();
    nuvgrid::initialization();
    kytsounds::initialization();
    kytlanlink::initialization();
}

void createWindows()
{
    // The main window comes first because the trace memo, the user dialog and the about box all
    // take it, and it sets up the link.
    nuvoraapiclient::formNuvora = new TformNuvora;
    spotwindow::setTraceMemo(nuvoraapiclient::formNuvora);
    kytsounds::FormSound = new kytsounds::TFormSound;
    kytdialog::createForm(nuvoraapiclient::formNuvora);
    // The link works without its window: the window only shows it.
    udplink::UDPLink = new udplink::TUDPLink;
    nuvoraapiclient::formNuvora->setupLink(udplink::UDPLink);
    udpinterface::FormUDPInterface = new udpinterface::TFormUDPInterface(udplink::UDPLink);
    // Opened once the UDP window follows the link, so its memo starts with the listener's status.
    udplink::UDPLink->openOwnListener();
    settings::FormSettings = new settings::TFormSettings;
    kytdebug::FormDebug = new kytdebug::TFormDebug;
    QObject::connect(kytdebug::FormDebug, &kytdebug::TFormDebug::settingsRequested, kytdebug::FormDebug, [] {
        // Tests for null because destroyWindows resets the pointer; with the debug window as
        // context, the connection ends when that window is deleted.
        if (QWidget *dialog = settings::FormSettings) {
            dialog->show();
            dialog->raise();
            dialog->activateWindow();
        }
    });
    nuvabout::AboutBox = new nuvabout::TAboutBox(nuvoraapiclient::formNuvora);
    connectSettings(nuvoraapiclient::formNuvora);
}

void destroyWindows()
{
    // Cleared first so that nuvini holds no pointers to the widgets deleted below.
    nuvini::setWindows({});
    delete nuvabout::AboutBox;
    nuvabout::AboutBox = nullptr;
    delete kytdebug::FormDebug;
    kytdebug::FormDebug = nullptr;
    delete settings::FormSettings;
    settings::FormSettings = nullptr;
    delete udpinterface::FormUDPInterface;
    udpinterface::FormUDPInterface = nullptr;
    delete udplink::UDPLink;
    udplink::UDPLink = nullptr;
    delete kytdialog::FormUserdialog;
    kytdialog::FormUserdialog = nullptr;
    delete kytsounds::FormSound;
    kytsounds::FormSound = nullptr;
    // Detached before the main window, which goes last because the other windows were handed it.
    spotwindow::setTraceMemo(nullptr);
    delete nuvoraapiclient::formNuvora;
    nuvoraapiclient::formNuvora = nullptr;
}

} // namespace startup
