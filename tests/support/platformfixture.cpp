#include "platformfixture.h"

#include "application.h"
#include "clock.h"
#include "inifile.h"
#include "internet.h"
#include "modalanswerer.h"
#include "savedialog.h"
#include "shell.h"

namespace testsupport {

PlatformFixture::PlatformFixture()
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
}

PlatformFixture::~PlatformFixture()
{
    if (m_ownSettingsFile)
        platform::setSettingsFilePath({});
    platform::setClock({});
    platform::setInternetCheck({});
    platform::setTerminateHandler({});
    platform::setShellRunner({});
    platform::setSaveFileChooser({});
    platform::setOpenFileChooser({});
}

QString PlatformFixture::appDir() const
{
    return m_dir.path();
}

void PlatformFixture::setUtc(const QDateTime &utc)
{
    platform::setClock([utc] { return utc; });
}

QString builtSoundModuleFolder()
{
    return QStringLiteral(KYT_SOUND_MODULE_DIR);
}

void PlatformFixture::setInternet(bool up)
{
    platform::setInternetCheck([up] { return up; });
}

} // namespace testsupport
