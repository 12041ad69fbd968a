#pragma once
// Link-state changes of the sibling programs and their lamps.

#include <QString>

namespace kytlanlink {

// Every program starts as never heard.
void initialization();

// Answers a HELLO: the six sibling words get "<word>,0,ON" at their port; then the sender counts
// as on.
void synclanlink(const QString &program);

// Stores the state of the program so named and has the link colour its lamp (TUDPLink::lampColour);
// other words are ignored.
void showlanlinkstatus(const QString &program, int state);

} // namespace kytlanlink
