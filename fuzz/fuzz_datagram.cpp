// Datagrams from the siblings, handled as the listener hands them over: ASCII decoding, line
// breaks removed, then the main window's dispatcher. An error ends that datagram in the error box,
// which the program survives; anything else is a finding.

#include "datagram.h"
#include "fuzzprogram.h"
#include "formnuvora.h"

#include <QCoreApplication>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzprogram::startProgram();
    const QString line = datagram::stripLineBreaks(datagram::decodeAscii(fuzzprogram::bytes(data, size)));
    try {
        nuvoraapiclient::formNuvora->Processmessage(line);
    } catch (const std::exception &) {
    }
    // what the handler queued runs before the next datagram, as in the program
    QCoreApplication::processEvents();
    return 0;
}
