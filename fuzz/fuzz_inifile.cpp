// The ini file reader and writer over any file content: reads never fail, and a value written
// reads back as written, in an existing section and in a new one.

#include "fuzzprogram.h"
#include "inifile.h"

#include <QFile>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzprogram::scratchFile(QStringLiteral("fuzz.ini"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    platform::IniFile ini(path);
    for (const QString &section : ini.readSection(QStringLiteral("Services")))
        (void)ini.readString(QStringLiteral("Services"), section, QString());
    (void)ini.readInteger(QStringLiteral("Settings"), QStringLiteral("Port"), -1);
    (void)ini.readBool(QStringLiteral("settings"), QStringLiteral(" sound "), false);
    (void)ini.valueExists(QStringLiteral("Services"), QStringLiteral("POTA API"));

    const struct {
        QString section, key, value;
    } writes[] = {{QStringLiteral("Services"), QStringLiteral("POTA API"), QStringLiteral("http://127.0.0.1:1/")},
                  {QStringLiteral("Fuzz new section"), QStringLiteral("Key"), QStringLiteral("a=b")}};
    for (const auto &w : writes) {
        if (!ini.writeString(w.section, w.key, w.value))
            std::abort();
        if (ini.readString(w.section, w.key, QStringLiteral("missing")) != w.value)
            std::abort();
    }
    return 0;
}
