// The alerts list of the main window, filled from the service's answer.

#include "fuzzprogram.h"
#include "formnuvora.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzprogram::startProgram();
    try {
        nuvoraapiclient::formNuvora->PopulateAlertsList(QString::fromUtf8(fuzzprogram::bytes(data, size)));
    } catch (const std::runtime_error &) {
        // the reader's own error for JSON of the wrong shape
    }
    return 0;
}
