#pragma once
// The program file's start-up order.

#include <QString>

namespace startup {

// Unit initialisations in start-up order. applicationDir stands for the executable's folder
// (empty: the real one).
void initializeUnits(const QString &applicationDir = QString());

// Creates the seven windows in their fixed order; the main window first.
void createWindows();

// Deletes the windows again (tests start each case from fresh windows).
void destroyWindows();

} // namespace startup
