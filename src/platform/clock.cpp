/*
 * Gives UTC time from a replaceable clock, or from the system clock when none is set.
 */
#include "clock.h"

namespace platform {

namespace {
std::function<QDateTime()> &clockFn()
{
    static std::function<QDateTime()> fn;
    return fn;
}
} // namespace

QDateTime utcNow()
{
    if (clockFn())
        return clockFn()().toUTC();
    return QDateTime::currentDateTimeUtc();
}

void setClock(std::function<QDateTime()> clock)
{
    clockFn() = std::move(clock);
}

int msUntilPastNextSecond(int pastMs)
{
    // Example: at msec 250 with pastMs 20, this gives 1000 - 250 + 20 = 770 ms.
    return 1000 - utcNow().time().msec() + pastMs;
}

} // namespace platform
