#pragma once
// The Nuvora spotting service: spot list, alerts fetch and the spot-list flags.

#include <QString>

namespace nuvapi {

extern QString currentActivationID;
extern bool Flag_pausenuvrefreshtime;
extern bool Flag_pausepotarefreshtime;
extern bool FlagSoundALL;
extern bool FlagSoundSOTA;
extern bool FlagSoundWWFF;
extern bool FlagSoundPOTA;
extern bool FlagSoundSiOTA;
extern bool FlagSoundSiginlog;

void initialization();

} // namespace nuvapi
