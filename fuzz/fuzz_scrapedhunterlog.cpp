// The hunter-log reader over any text copied from the web pages, decoded as the loader decodes
// the file.

#include "fuzzprogram.h"
#include "nuvgrid.h"
#include "stringgrid.h"
#include "textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    StringTable table(nuvgrid::COL_potalogMAX, 2);
    nuvgrid::FillPOTALogTable(table, platform::decodedText(fuzzprogram::bytes(data, size)));
    return 0;
}
