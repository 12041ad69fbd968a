#include "nuvapi.h"

#include "kytmisc.h"

namespace nuvapi {

QString currentActivationID;
bool Flag_pausenuvrefreshtime = false;
bool Flag_pausepotarefreshtime = false;
bool FlagSoundALL = false;
bool FlagSoundSOTA = false;
bool FlagSoundWWFF = false;
bool FlagSoundPOTA = false;
bool FlagSoundSiOTA = false;
bool FlagSoundSiginlog = false;

namespace {
QString Peviousactivationid;
}

void initialization()
{
    currentActivationID.clear();
    Peviousactivationid.clear();
    Flag_pausenuvrefreshtime = false;
    Flag_pausepotarefreshtime = false;
    FlagSoundALL = FlagSoundSOTA = FlagSoundWWFF = FlagSoundPOTA = FlagSoundSiOTA = false;
    kytmisc::Flagcopytocurentspot = false;
}

} // namespace nuvapi
