// The program file: unit initialisations, the seven windows, then the message loop.

#include "application.h"
#include "nuvoraapiclient.h"
#include "startup.h"

int main(int argc, char **argv)
{
    platform::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KYTNuv"));
    startup::initializeUnits();
    app.setHelpFile(QStringLiteral("KYTNuv.chm"));
    startup::createWindows();
    nuvoraapiclient::formNuvora->show();
    return app.exec();
}
