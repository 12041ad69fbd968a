#pragma once
// A fresh program for a test: unit start values in a temporary application folder and, on
// request, the seven windows. Everything replaced for the test is put back when it ends.

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// A UTC moment from an ISO text such as "2024-05-01T14:30:40Z".
inline QDateTime utc(const QString &text)
{
    return QDateTime::fromString(text, Qt::ISODate).toUTC();
}

// Shows the main window and returns once its first-show sequence has run.
void showMainWindow();

// The folder the build put the sound module in; the program itself looks only beside itself, so a
// test that loads the module points the loader here.
QString builtSoundModuleFolder();

class AppFixture {
public:
    explicit AppFixture(bool withWindows = true);
    ~AppFixture();

    QString appDir() const;
    // Sets the UTC clock to a fixed moment.
    void setUtc(const QDateTime &utc);
    void setInternet(bool up);
    int terminations() const { return m_terminations; }
    // What the shell runner was asked to open (nothing is started during a test).
    const QStringList &shellRequests() const { return m_shellRequests; }

private:
    QTemporaryDir m_dir;
    bool m_windows;
    bool m_ownSettingsFile = false;
    int m_terminations = 0;
    QStringList m_shellRequests;
};

} // namespace testsupport
