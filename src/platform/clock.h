#pragma once
// The UTC system clock. Tests set a fixed clock; the program uses the real one.

#include <QDateTime>
#include <functional>

namespace platform {

QDateTime utcNow();
void setClock(std::function<QDateTime()> clock); // an empty function restores the system clock

// Milliseconds from now until pastMs after the clock's next full second. A one-second timer
// re-armed with this on every tick runs each tick just after the second it shows has begun, so
// a tick that runs late by less than a second still shows its own second.
int msUntilPastNextSecond(int pastMs);

} // namespace platform
