#include "kytlanlink.h"

#include "kytcommons.h"

namespace kytlanlink {

void initialization()
{
    using namespace kytcommons;
    LanLinkclusterState = LanLinkcontestState = lanlinkLinkState = lanlinkLogstate = lanlinkRadioState =
        lanlinknuvstate = lsNeverHeard;
}

} // namespace kytlanlink
