// The program file: unit initialisations, the seven windows, then the message loop.

#include "application.h"
#include "nuvoraapiclient.h"
#include "startup.h"
#include "trace.h"

int main(int argc, char **argv)
{
    platform::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KYTNuv"));
    startup::initializeUnits();
    app.setHelpFile(QStringLiteral("KYTNuv.chm"));
    startup::createWindows();
    platform::trace::watchLabelPaints(nuvoraapiclient::formNuvora->LabelSBtime, "clock");
    nuvoraapiclient::formNuvora->show();
    return app.exec();
}
