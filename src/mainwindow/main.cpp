// The program file: unit initialisations, the seven windows, then the message loop.

#include "application.h"
#include "formnuvora.h"
#include "startup.h"
#include "trace.h"

int main(int argc, char **argv)
{
    // Before anything could write a file.
    platform::ignoreFileSizeLimitSignal();
    platform::Application app(argc, argv);
    platform::trace::event("app");
    QApplication::setApplicationName(QStringLiteral("KYTNuv"));
    startup::initializeUnits();
    app.setHelpFile(QStringLiteral("KYTNuv.chm"));
    platform::trace::event("units");
    startup::createWindows();
    platform::trace::watchLabelPaints(nuvoraapiclient::formNuvora->LabelSBtime, "clock");
    platform::trace::event("windows");
    nuvoraapiclient::formNuvora->show();
    platform::trace::event("shown");
    return app.exec();
}
