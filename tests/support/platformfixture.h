#pragma once
// The platform's outside effects replaced for a test, in a temporary application folder: no
// browser, editor or file dialog opens, the internet is there, the program is never terminated and
// the settings file lies in the folder. Everything replaced is put back when the test ends.

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// A UTC moment from an ISO text such as "2024-05-01T14:30:40Z".
inline QDateTime utc(const QString &text)
{
    return QDateTime::fromString(text, Qt::ISODate).toUTC();
}

// The folder the build put the sound module in; the program itself looks only beside itself, so a
// test that loads the module points the loader here.
QString builtSoundModuleFolder();

class PlatformFixture {
public:
    PlatformFixture();
    ~PlatformFixture();
    PlatformFixture(const PlatformFixture &) = delete;
    PlatformFixture &operator=(const PlatformFixture &) = delete;

    QString appDir() const;
    // Sets the UTC clock to a fixed moment.
    void setUtc(const QDateTime &utc);
    void setInternet(bool up);
    int terminations() const { return m_terminations; }
    // What the shell runner was asked to open (nothing is started during a test).
    const QStringList &shellRequests() const { return m_shellRequests; }

private:
    QTemporaryDir m_dir;
    bool m_ownSettingsFile = false;
    int m_terminations = 0;
    QStringList m_shellRequests;
};

} // namespace testsupport
