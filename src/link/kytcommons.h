#pragma once
// Port table and link states of the sibling programs.

#include <QString>

namespace kytcommons {

// Ports are decimal text and converted at each send.
extern QString PortCluster;
extern QString PortEditor;
extern QString portLink;
extern QString PortPSK;
extern QString portLog;
extern QString portradio;
extern QString PortContest;
extern QString portNuv;

enum TLanLinkState { lsNeverHeard = -1, lsOff = 0, lsUnknown = 1, lsOn = 2, lsConnected = 3, lsDisconnected = 4 };

extern int LanLinkclusterState;
extern int LanLinkcontestState;
extern int lanlinkLinkState;
extern int lanlinkLogstate;
extern int lanlinkRadioState;
extern int lanlinknuvstate;

void resetUDPPorts();
// Default ports, link states 0.
void initialization();

} // namespace kytcommons
