#include "appfixture.h"

#include "application.h"
#include "clock.h"
#include "inifile.h"
#include "internet.h"
#include "loopbackhttpserver.h"
#include "modalanswerer.h"
#include "savedialog.h"
#include "services.h"
#include "shell.h"
#include "formnuvora.h"
#include "startup.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include "udpinterface.h"

namespace testsupport {

AppFixture::AppFixture(bool withWindows) : m_windows(withWindows)
{
    platform::setInternetCheck([] { return true; });
    platform::setTerminateHandler([this] { ++m_terminations; });
    // No browser or editor starts during a test.
    platform::setShellRunner([this](const QString &target, const QString &parameters) {
        m_shellRequests << (parameters.isEmpty() ? target : target + QLatin1Char(' ') + parameters);
        return platform::kShellOk;
    });
    // No file dialog opens during a test: a test that needs a file answers the picker itself.
    platform::setSaveFileChooser([](const platform::FileDialogRequest &) { return QString(); });
    platform::setOpenFileChooser([](const platform::FileDialogRequest &) { return QString(); });
    errorBoxes().clear();
    // The settings file lies in the test's own folder, unless the test chose one itself (to read
    // it again after a restart).
    const QString chosen = platform::settingsFilePath();
    platform::setSettingsFilePath({});
    m_ownSettingsFile = chosen == platform::settingsFilePath();
    platform::setSettingsFilePath(m_ownSettingsFile ? m_dir.filePath(QStringLiteral("KYTNuv.ini")) : chosen);
    startup::initializeUnits(m_dir.path());
    // Tests open the listener on free ports of their own, never on the program's fixed port.
    udpinterface::openListenerAtCreation = false;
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
    if (m_ownSettingsFile)
        platform::setSettingsFilePath({});
    platform::setClock({});
    platform::setInternetCheck({});
    platform::setTerminateHandler({});
    platform::setShellRunner({});
    platform::setSaveFileChooser({});
    platform::setOpenFileChooser({});
}

void showMainWindow()
{
    nuvoraapiclient::formNuvora->show();
    QDeadlineTimer deadline(10000);
    while (nuvoraapiclient::flagfirstime && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

QString builtSoundModuleFolder()
{
    return QStringLiteral(KYT_SOUND_MODULE_DIR);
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
