// The main window's side of the link: the dispatcher of incoming datagrams, the answer of a log
// search, the link lamps and the grids' marks of the calls heard on WSJT.

#include "formnuvora.h"

#include "application.h"
#include "colors.h"
#include "datagram.h"
#include "kytcommons.h"
#include "kytlanlink.h"
#include "kytmisc.h"
#include "nuvgrid.h"
#include "settings.h"
#include "spotrows.h"
#include "udplink.h"

#include <exception>

using namespace kytmisc;

namespace {

// The mark written into the db column of a heard activator's row; the band-change handler clears
// this same text, so setting and clearing always agree.
const QString kHeardMark = spotrows::dbMark(false);

// Marks the rows whose activator is the call. Only rows whose mark changed are repainted, so a
// busy band does not repaint the grids for every call it hears.
void markHeardRows(StringGrid *grid, int callColumn, int dbColumn, const QString &call)
{
    // Row 0 is skipped: elsewhere in these grids rows below 1 are not data rows.
    StringTable &table = grid->table();
    for (int r = 1; r < table.rowCount(); ++r) {
        // Every row with the call is marked, not just the first. A row that already carries the
        // mark is left alone, so hearing the same call again on a busy band costs no repaint.
        if (table.cell(callColumn, r) == call && table.cell(dbColumn, r) != kHeardMark) {
            table.setCell(dbColumn, r, kHeardMark);
            grid->updateRow(r);
        }
    }
}

} // namespace

// Wires the link's four signals to this window: a received line goes to Processmessage, a heard
// call marks both grids, a band change clears those marks, and a lamp colour lights one of the
// sibling lamps.
void TformNuvora::setupLink(udplink::TUDPLink *link)
{
    platform::connectGuarded(link, &udplink::TUDPLink::lineReceived, this, [this, link](const QString &line) {
        // An error while one datagram is handled ends that datagram only; the next is handled as
        // usual.
        try {
            // Anything Processmessage throws is caught here and its text is handed to the link's
            // own exception handler, so the error goes to the link rather than further up.
            Processmessage(line);
        } catch (...) {
            link->IdUDPServer1UDPException(platform::errorText(std::current_exception()));
        }
    });
    // Each grid is marked through its own columns: the Nuvora grid by kCallsign and kdb, the POTA
    // grid by kpotaActivator and kpotaDB.
    platform::connectGuarded(link, &udplink::TUDPLink::callHeard, this, [this](const QString &call) {
        markHeardRows(SGNuv, nuvgrid::kCallsign, nuvgrid::kdb, call);
        markHeardRows(SGPota, nuvgrid::kpotaActivator, nuvgrid::kpotaDB, call);
    });
    // A band change removes the heard marks from both grids, so calls heard on the previous band
    // no longer show as heard.
    platform::connectGuarded(link, &udplink::TUDPLink::bandChanged, this, [this] {
        nuvgrid::nuvgrid_ClearDBclumn(SGNuv, kHeardMark, nuvgrid::kdb);
        nuvgrid::nuvgrid_ClearDBclumn(SGPota, kHeardMark, nuvgrid::kpotaDB);
    });
    // The program name must match one of the five names exactly; any other name changes no lamp.
    platform::connectGuarded(link, &udplink::TUDPLink::lampColour, this, [this](const QString &program, TColor color) {
        const std::pair<const char *, QLineEdit *> lamps[] = {{"KYTCluster", Editkytcluster},
                                                              {"KYTContest", EditKYTContest},
                                                              {"KYTLog", Editkytlog},
                                                              {"KYTRadio", Editkytradio},
                                                              {"KYTNuv", EditKYTNuv}};
        for (const auto &[word, lamp] : lamps)
            if (program == QLatin1String(word))
                platform::setWidgetColor(lamp, color);
    });
}

// Every sibling lamp starts red and this program's own lamp starts lime; the link's lampColour
// signal recolours the siblings later.
void TformNuvora::setupLinkLamps()
{
    for (QLineEdit *lamp : {Editkytcluster, Editkytlog, Editkytlink, Editkytradio, EditKYTContest})
        platform::setWidgetColor(lamp, platform::clRed);
    platform::setWidgetColor(EditKYTNuv, platform::clLime);
    platform::connectGuarded(EditKYTNuv, &QLineEdit::textChanged, this, &TformNuvora::EditKYTNuvChange);
}

// Whatever text reaches the own lamp is replaced by "P".
void TformNuvora::EditKYTNuvChange()
{
    EditKYTNuv->setText(QStringLiteral("P"));
}

// Each line is echoed to the debug view before filtering, including lines meant for other
// programs. The command is then compared exactly against five words, and an unknown command does
// nothing.
void TformNuvora::Processmessage(const QString &Messagerx)
{
    auto *link = udplink::UDPLink;
    if (link)
        link->showdebugline(QString(), Messagerx);

    const datagram::IncomingLine in = datagram::splitIncoming(Messagerx);
    // Lines addressed to another program stop here, after the debug echo.
    if (!datagram::isAddressedTo(in.target, QStringLiteral("KYTNuv")))
        return;

    // Command "0" is a link notice: a hello triggers a sync with the sender, and anything else
    // updates the sender's shown state. Either way the log-dependent controls are re-evaluated
    // afterwards.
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
        // The power is kept in mypower and mirrored into the settings window's edit, but only
        // while that window exists.
        mypower = datagram::afterComma(in.arguments);
        if (settings::FormSettings)
            settings::FormSettings->Editpower->setText(mypower);
    } else if (in.command == QLatin1String("Search_Result")) {
        const datagram::SearchAnswer a = datagram::parseSearchResult(in.arguments);
        // The three flags come from the log's answer in site, band, mode order.
        Showlogsearchresult(a.site, a.band, a.mode);
    } else if (in.command == QLatin1String("Wsjt")) {
        // Without a link object a WSJT line is dropped. Otherwise the band is handed over before
        // the call.
        if (link) {
            link->ProcessWsjtReceivedband(datagram::beforeComma(in.arguments));
            link->ProcessWsjtReceivedcall(datagram::afterComma(in.arguments));
        }
    } else if (in.command == QLatin1String("Set Band")) {
        Editspotfrequency->setText(MISC_BandtoFrequency(in.arguments));
    }
}

// Colours and labels the three boxes. For example, site worked but band not gives "Sig worked" and
// "Band not worked", and GroupBox31 shows not worked, because it needs all three.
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
    // GroupBox18 takes GroupBox31's colour, so after each answer both groups match.
    setGroupColor(GroupBox18, platform::widgetColor(GroupBox31));
}
