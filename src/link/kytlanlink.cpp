/*
 * Stores the sibling link states in kytcommons and turns them into lamp colours sent through
 * udplink::UDPLink. synclanlink answers a HELLO by sending "<word>,0,ON" to the sender's port when
 * the sender is one of six siblings, then records it as on through showlanlinkstatus. While
 * UDPLink is null nothing is sent and no lamp changes, but states are still stored.
 */
#include "kytlanlink.h"

#include "colors.h"
#include "kytcommons.h"
#include "udplink.h"

namespace kytlanlink {

using namespace kytcommons;

void initialization()
{
    LanLinkclusterState = LanLinkcontestState = lanlinkLinkState = lanlinkLogstate = lanlinkRadioState =
        lanlinknuvstate = lsNeverHeard;
}

void synclanlink(const QString &program)
{
    struct Sibling {
        const char *word;
        const QString *port;
    };
    // KYTNuv is not among the siblings, so a HELLO from it sends nothing but still marks it on.
    const Sibling siblings[] = {
        {"KYTContest", &PortContest}, {"KYTCluster", &PortCluster}, {"KYTLink", &portLink},
        {"KYTLog", &portLog},         {"KYTRadio", &portradio},     {"KYTEditor", &PortEditor},
    };
    for (const Sibling &s : siblings) {
        if (program == QLatin1String(s.word)) {
            // The send raises on bad port text or a failed write; the exception then skips the
            // state update below.
            if (auto *link = udplink::UDPLink)
                link->SendUDPAllMessage(*s.port, program + QStringLiteral(",0,ON"));
            break;
        }
    }
    showlanlinkstatus(program, lsOn);
}

namespace {

// Lamp colour of a state for the lamps that show the states 0 to 2; other states leave it alone.
bool siblingLampColor(int state, TColor &color)
{
    switch (state) {
    case lsOff: color = platform::clRed; return true;
    case lsUnknown: color = platform::clYellow; return true;
    case lsOn: color = platform::clLime; return true;
    default: return false;
    }
}

} // namespace

void showlanlinkstatus(const QString &program, int state)
{
    // The lamp changes only when a colour is chosen. For example, KYTLog with lsConnected stores
    // the state but leaves its lamp as it was.
    TColor color = 0;
    bool recolour = false;
    if (program == QLatin1String("KYTCluster")) {
        LanLinkclusterState = state;
        switch (state) {
        // Only the cluster has colours for connected and disconnected; other programs leave their
        // lamps alone in those states.
        case lsConnected: color = platform::clAqua; recolour = true; break;
        case lsDisconnected: color = platform::clFuchsia; recolour = true; break;
        default: recolour = siblingLampColor(state, color);
        }
    } else if (program == QLatin1String("KYTContest")) {
        LanLinkcontestState = state;
        recolour = siblingLampColor(state, color);
    } else if (program == QLatin1String("KYTLog")) {
        lanlinkLogstate = state;
        recolour = siblingLampColor(state, color);
    } else if (program == QLatin1String("KYTRadio")) {
        lanlinkRadioState = state;
        recolour = siblingLampColor(state, color);
    } else if (program == QLatin1String("KYTNuv")) {
        lanlinknuvstate = state;
        // KYTNuv shows lime for lsUnknown, and lsOn leaves its lamp unchanged.
        if (state == lsOff) {
            color = platform::clRed;
            recolour = true;
        } else if (state == lsUnknown) {
            color = platform::clLime;
            recolour = true;
        }
    }
    if (recolour && udplink::UDPLink)
        udplink::UDPLink->showLamp(program, color);
}

} // namespace kytlanlink
