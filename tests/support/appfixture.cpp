#include "appfixture.h"

#include "formnuvora.h"
#include "loopbackhttpserver.h"
#include "services.h"
#include "startup.h"
#include "udplink.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace testsupport {

AppFixture::AppFixture(bool withWindows) : m_windows(withWindows)
{
    startup::initializeUnits(appDir());
    // Tests open the listener on free ports of their own, never on the program's fixed port.
    udplink::openListenerAtStart = false;
    // No test reaches the outside services: unless a test sets up stand-ins, requests are refused.
    const QString refused = LoopbackHttpServer::refusingUrl();
    services::setAddresses({refused + QStringLiteral("/api/"), refused, refused, refused, refused, refused});
    if (m_windows)
        startup::createWindows();
}

AppFixture::~AppFixture()
{
    if (m_windows)
        startup::destroyWindows();
    services::setAddresses(services::defaults());
}

void showMainWindow()
{
    nuvoraapiclient::formNuvora->show();
    QDeadlineTimer deadline(10000);
    while (nuvoraapiclient::flagfirstime && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace testsupport
