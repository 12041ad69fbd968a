#include "startup.h"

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
#include "udpinterface.h"
#include "udplink.h"

namespace startup {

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
    nuvoraapiclient::formNuvora = new TformNuvora;
    kytsounds::FormSound = new kytsounds::TFormSound;
    kytdialog::createForm(nuvoraapiclient::formNuvora);
    // The link works without its window: the window only shows it.
    udplink::UDPLink = new udplink::TUDPLink;
    nuvoraapiclient::formNuvora->setupLink(udplink::UDPLink);
    udpinterface::FormUDPInterface = new udpinterface::TFormUDPInterface(udplink::UDPLink);
    settings::FormSettings = new settings::TFormSettings;
    kytdebug::FormDebug = new kytdebug::TFormDebug;
    nuvabout::AboutBox = new nuvabout::TAboutBox(nuvoraapiclient::formNuvora);
}

void destroyWindows()
{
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
    delete nuvoraapiclient::formNuvora;
    nuvoraapiclient::formNuvora = nullptr;
}

} // namespace startup
