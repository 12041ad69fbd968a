/*
 * Set-up shared by the fuzz targets: one offscreen application made on the first call, a scratch
 * folder kept for the whole process, and the check that writing an ini file back unchanged keeps
 * its bytes.
 */
#include "fuzzprogram.h"

#include "application.h"
#include "filehelpers.h"
#include "inifile.h"
#include "modalanswerer.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>

namespace fuzzprogram {

void startApplication()
{
    // Static and never deleted, so later calls return at once and the application lives until the
    // process ends.
    static platform::Application *app = nullptr;
    if (app)
        return;
    // Set before the application is built, since the platform is chosen then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "KYTNuv";
    static char *argv[] = {name, nullptr};
    app = new platform::Application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KYTNuv"));
    platform::setErrorBoxHandler([](const QString &) {});
    testsupport::installModalWatchdog();
}

QString scratchFile(const QString &name)
{
    // Created on the first call and removed at exit, so the same name always gives the same path.
    static QTemporaryDir dir;
    return QDir(dir.path()).filePath(name);
}

void checkWritingBackWhatWasReadKeepsTheFile(const QString &path)
{
    const QByteArray before = testsupport::readFile(path);
    platform::IniFile ini(path);
    if (!ini.beginUpdate())
        return; // a file the program does not read is never written either
    for (const QString &section : ini.readSections())
        for (const QString &key : ini.readSection(section))
            ini.writeString(section, key, ini.readString(section, key, QString()));
    // A differing byte aborts, which the fuzzer reports as a crash for this input.
    if (!ini.commitUpdate() || testsupport::readFile(path) != before)
        std::abort();
}

} // namespace fuzzprogram
