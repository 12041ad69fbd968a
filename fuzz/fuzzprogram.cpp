#include "fuzzprogram.h"

#include "application.h"
#include "modalanswerer.h"

#include <QDir>
#include <QTemporaryDir>

namespace fuzzprogram {

void startApplication()
{
    static platform::Application *app = nullptr;
    if (app)
        return;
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
    static QTemporaryDir dir;
    return QDir(dir.path()).filePath(name);
}

} // namespace fuzzprogram
