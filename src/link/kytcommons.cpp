/*
 * Holds the shared port table as decimal text and the sibling link states that the send and
 * receive code reads and changes. initialization restores the default ports and sets every state
 * to lsOff. kytlanlink's initialization sets every state to lsNeverHeard instead, so the order of
 * the two calls decides the starting states.
 */
#include "kytcommons.h"

namespace kytcommons {

QString PortCluster;
QString PortEditor;
QString portLink;
QString PortPSK;
QString portLog;
QString portradio;
QString PortContest;
QString portNuv;

int LanLinkclusterState = 0;
int LanLinkcontestState = 0;
int lanlinkLinkState = 0;
int lanlinkLogstate = 0;
int lanlinkRadioState = 0;
int lanlinknuvstate = 0;

// Resets only the ports; the link states keep their values.
void resetUDPPorts()
{
    portLog = QStringLiteral("2237");
    PortCluster = QStringLiteral("8673");
    portradio = QStringLiteral("8888");
    portLink = QStringLiteral("7373");
    PortPSK = QStringLiteral("1964");
    PortEditor = QStringLiteral("8686");
    portNuv = QStringLiteral("1949");
    PortContest = QStringLiteral("1946");
}

void initialization()
{
    resetUDPPorts();
    LanLinkclusterState = LanLinkcontestState = lanlinkLinkState = lanlinkLogstate = lanlinkRadioState =
        lanlinknuvstate = lsOff;
}

} // namespace kytcommons
