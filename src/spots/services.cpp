#include "services.h"

namespace services {

namespace {
Addresses &current()
{
    static Addresses a = defaults();
    return a;
}
} // namespace

Addresses defaults()
{
    return {QStringLiteral("http://nuvora.invalid/api/"), QStringLiteral("http://nuvora.invalid"),
            QStringLiteral("https://api.pota.app"),       QStringLiteral("https://pota.app"),
            QStringLiteral("https://www.qrz.com"),        QStringLiteral("https://www.sotadata.org.uk")};
}

const Addresses &addresses()
{
    return current();
}

void initialization()
{
    current() = defaults();
}

void setAddresses(const Addresses &a)
{
    current() = a;
}

} // namespace services
