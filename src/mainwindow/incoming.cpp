// The main window's side of the incoming datagrams: the dispatcher, the answer of a log search,
// and the link lamps.

#include "formnuvora.h"

#include "application.h"
#include "colors.h"
#include "datagram.h"
#include "kytcommons.h"
#include "kytlanlink.h"
#include "kytmisc.h"
#include "settings.h"
#include "udpinterface.h"

using namespace kytmisc;

void TformNuvora::setupLinkLamps()
{
    for (QLineEdit *lamp : {Editkytcluster, Editkytlog, Editkytlink, Editkytradio, EditKYTContest})
        platform::setWidgetColor(lamp, platform::clRed);
    platform::setWidgetColor(EditKYTNuv, platform::clLime);
    platform::connectGuarded(EditKYTNuv, &QLineEdit::textChanged, this, &TformNuvora::EditKYTNuvChange);
}

void TformNuvora::EditKYTNuvChange()
{
    EditKYTNuv->setText(QStringLiteral("P"));
}

void TformNuvora::Processmessage(const QString &Messagerx)
{
    auto *udp = udpinterface::FormUDPInterface;
    if (udp)
        udp->showdebugline(QString(), Messagerx);

    const datagram::IncomingLine in = datagram::splitIncoming(Messagerx);
    if (!datagram::isAddressedTo(in.target, QStringLiteral("KYTNuv")))
        return;

    if (in.command == QLatin1String("0")) {
        if (datagram::isHello(in.arguments)) {
            kytlanlink::synclanlink(in.sender);
        } else {
            kytlanlink::showlanlinkstatus(in.sender, datagram::noticeState(in.sender, in.arguments));
        }
        synckytlogparameters();
    } else if (in.command == QLatin1String("Mode and Power")) {
        // Sets the text only: picking no item keeps the reports as they are.
        ComboBoxnewMode->setEditText(datagram::beforeComma(in.arguments));
        mypower = datagram::afterComma(in.arguments);
        if (settings::FormSettings)
            settings::FormSettings->Editpower->setText(mypower);
    } else if (in.command == QLatin1String("Search_Result")) {
        const datagram::SearchAnswer a = datagram::parseSearchResult(in.arguments);
        Showlogsearchresult(a.site, a.band, a.mode);
    } else if (in.command == QLatin1String("Wsjt")) {
        if (udp) {
            udp->ProcessWsjtReceivedband(datagram::beforeComma(in.arguments));
            udp->ProcessWsjtReceivedcall(datagram::afterComma(in.arguments));
        }
    } else if (in.command == QLatin1String("Set Band")) {
        Editspotfrequency->setText(MISC_BandtoFrequency(in.arguments));
    }
}

void TformNuvora::Showlogsearchresult(bool siteWorked, bool bandWorked, bool modeWorked)
{
    const auto show = [](QLineEdit *box, bool worked, const QString &what) {
        platform::setWidgetColor(box, worked ? clsigworked : clsignotworked);
        box->setText(what + (worked ? QStringLiteral(" worked") : QStringLiteral(" not worked")));
    };
    show(EditSig, siteWorked, QStringLiteral("Sig"));
    show(EditBand, bandWorked, QStringLiteral("Band"));
    show(EditMode, modeWorked, QStringLiteral("Mode"));
    setGroupColor(GroupBox31, siteWorked && bandWorked && modeWorked ? clsigworked : clsignotworked);
    setGroupColor(GroupBox18, platform::widgetColor(GroupBox31));
}
