#include "internet.h"

#include <QNetworkInterface>

namespace platform {

namespace {
std::function<bool()> &checkFn()
{
    static std::function<bool()> fn;
    return fn;
}

// A non-loopback interface that is up and running and has an address counts as a connection.
bool systemHasConnection()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const auto flags = iface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)
            || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        if (!iface.addressEntries().isEmpty())
            return true;
    }
    return false;
}
} // namespace

bool isInternetAvailable()
{
    if (checkFn())
        return checkFn()();
    return systemHasConnection();
}

void setInternetCheck(std::function<bool()> check)
{
    checkFn() = std::move(check);
}

} // namespace platform
