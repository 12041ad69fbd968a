#include "appfixture.h"

#include "application.h"
#include "clock.h"
#include "internet.h"
#include "modalanswerer.h"
#include "startup.h"
#include "udpinterface.h"

namespace testsupport {

AppFixture::AppFixture(bool withWindows) : m_windows(withWindows)
{
    platform::setInternetCheck([] { return true; });
    platform::setTerminateHandler([this] { ++m_terminations; });
    errorBoxes().clear();
    startup::initializeUnits(m_dir.path());
    // Tests open the listener on free ports of their own, never on the program's fixed port.
    udpinterface::openListenerAtCreation = false;
    if (m_windows)
        startup::createWindows();
}

AppFixture::~AppFixture()
{
    if (m_windows)
        startup::destroyWindows();
    platform::setClock({});
    platform::setInternetCheck({});
    platform::setTerminateHandler({});
}

QString AppFixture::appDir() const
{
    return m_dir.path();
}

void AppFixture::setUtc(const QDateTime &utc)
{
    platform::setClock([utc] { return utc; });
}

void AppFixture::setInternet(bool up)
{
    platform::setInternetCheck([up] { return up; });
}

} // namespace testsupport
