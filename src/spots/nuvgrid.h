#pragma once
// The three grids: column layouts, set-up, painters and the selected-row globals.

namespace nuvgrid {

// Selected data row of each grid; a value outside the data rows means none.
extern int SGnuvselectedRow;
extern int SGpotaSelectedRow;
extern int sgpotaLogSelectedrow;

void initialization();

} // namespace nuvgrid
