#pragma once
// main() for the test programs: the program's own application object (with its error net),
// error boxes recorded in testsupport::errorBoxes() instead of shown, and a watchdog that closes
// any modal box a test did not answer, so no test hangs, and fails that test.

#include "application.h"
#include "modalanswerer.h"

#include <QTest>

#define KYT_TEST_MAIN(TestObject)                                                                        \
    int main(int argc, char **argv)                                                                      \
    {                                                                                                    \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                              \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                     \
        platform::Application app(argc, argv);                                                           \
        QApplication::setApplicationName(QStringLiteral("KYTNuv"));                                      \
        platform::setErrorBoxHandler([](const QString &t) { testsupport::errorBoxes() << t; });         \
        testsupport::installModalWatchdog();                                                             \
        TestObject tc;                                                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                                                       \
        return QTest::qExec(&tc, argc, argv);                                                            \
    }
