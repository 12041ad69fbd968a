// startProgram() apart from the rest of the fuzz programs' set-up: only the targets that feed the
// program's windows link the program fixture, and with it the whole program.

#include "fuzzprogram.h"

#include "appfixture.h"
#include "kytcommons.h"

#include <QUdpSocket>

namespace fuzzprogram {

void startProgram()
{
    static testsupport::AppFixture *program = nullptr;
    if (program)
        return;
    startApplication();
    program = new testsupport::AppFixture;
    static QUdpSocket sink;
    sink.bind(QHostAddress(QHostAddress::LocalHost), 0);
    const QString port = QString::number(sink.localPort());
    for (QString *p : {&kytcommons::PortCluster, &kytcommons::PortEditor, &kytcommons::portLink, &kytcommons::PortPSK,
                       &kytcommons::portLog, &kytcommons::portradio, &kytcommons::PortContest, &kytcommons::portNuv})
        *p = port;
}

} // namespace fuzzprogram
