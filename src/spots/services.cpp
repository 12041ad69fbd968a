#include "services.h"

#include "inifile.h"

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

Addresses readAddresses(const QString &iniFileName)
{
    const platform::IniFile ini(iniFileName);
    const QString s = QStringLiteral("Services");
    Addresses a = defaults();
    a.nuvoraApi = ini.readString(s, QStringLiteral("Nuvora API"), a.nuvoraApi);
    a.nuvoraWeb = ini.readString(s, QStringLiteral("Nuvora web"), a.nuvoraWeb);
    a.potaApi = ini.readString(s, QStringLiteral("POTA API"), a.potaApi);
    a.potaApp = ini.readString(s, QStringLiteral("POTA app"), a.potaApp);
    a.qrz = ini.readString(s, QStringLiteral("QRZ"), a.qrz);
    a.sota = ini.readString(s, QStringLiteral("SOTA"), a.sota);
    return a;
}

const Addresses &addresses()
{
    return current();
}

void initialization()
{
    current() = readAddresses(platform::settingsFilePath());
}

void setAddresses(const Addresses &a)
{
    current() = a;
}

} // namespace services
