#include "fuzzprogram.h"

#include "appfixture.h"
#include "application.h"
#include "kytcommons.h"
#include "modalanswerer.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUdpSocket>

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

QString scratchFile(const QString &name)
{
    static QTemporaryDir dir;
    return QDir(dir.path()).filePath(name);
}

} // namespace fuzzprogram
