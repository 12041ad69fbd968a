#include "nuvgrid.h"

namespace nuvgrid {

int SGnuvselectedRow = -1;
int SGpotaSelectedRow = -1;
int sgpotaLogSelectedrow = -1;

void initialization()
{
    SGnuvselectedRow = -1;
    SGpotaSelectedRow = -1;
    sgpotaLogSelectedrow = -1;
}

} // namespace nuvgrid
