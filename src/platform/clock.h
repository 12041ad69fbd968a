#pragma once
// The UTC system clock. Tests set a fixed clock; the program uses the real one.

#include <QDateTime>
#include <functional>

namespace platform {

QDateTime utcNow();
void setClock(std::function<QDateTime()> clock); // an empty function restores the system clock

} // namespace platform
