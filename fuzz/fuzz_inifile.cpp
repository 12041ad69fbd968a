// The ini file reader and writer over any file content: reads never fail, a value written reads
// back as written (its line breaks as blanks), in an existing section and in a new one, the other
// keys of the section written to read as they did, and the same writes made again write the same
// file. Before them, writing back every value as it reads leaves the file byte for byte.

#include "fuzzprogram.h"
#include "inifile.h"

#include <QFile>
#include <QMap>
#include <cstdlib>

namespace {

// A name as the file compares it: without the blanks (characters up to U+0020) around it, case
// folded.
QString comparedName(const QString &name)
{
    qsizetype b = 0;
    qsizetype e = name.size();
    while (b < e && name[b].unicode() <= 32)
        ++b;
    while (e > b && name[e - 1].unicode() <= 32)
        --e;
    return name.mid(b, e - b).toCaseFolded();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzprogram::scratchFile(QStringLiteral("fuzz.ini"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    fuzzprogram::checkWritingBackWhatWasReadKeepsTheFile(path);
    platform::IniFile ini(path);
    const QString services = QStringLiteral("Services");
    QMap<QString, QString> before; // the other keys of the section written to, by compared name
    for (const QString &key : ini.readSection(services))
        if (comparedName(key) != QStringLiteral("pota api"))
            before.insert(key, ini.readString(services, key, QString()));
    (void)ini.readInteger(QStringLiteral("Settings"), QStringLiteral("Port"), -1);
    (void)ini.readBool(QStringLiteral("settings"), QStringLiteral(" sound "), false);
    (void)ini.valueExists(services, QStringLiteral("POTA API"));

    const struct {
        QString section, key, value, read;
    } writes[] = {{services, QStringLiteral("POTA API"), QStringLiteral("http://127.0.0.1:1/"), QStringLiteral("http://127.0.0.1:1/")},
                  {QStringLiteral("Fuzz new section"), QStringLiteral("Key"), QStringLiteral("a=b"), QStringLiteral("a=b")},
                  {QStringLiteral("Fuzz new section"), QStringLiteral("Lines"), QStringLiteral("a\r\n[b]\rc=d\n"), QStringLiteral("a  [b] c=d")}};
    for (const auto &w : writes) {
        if (!ini.writeString(w.section, w.key, w.value)) {
            if (ini.beginUpdate())
                std::abort(); // a write fails only where the file cannot be read
            return 0;
        }
        if (ini.readString(w.section, w.key, QStringLiteral("missing")) != w.read)
            std::abort();
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (ini.readString(services, it.key(), QString()) != it.value())
            std::abort();

    const auto fileBytes = [&path] {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            std::abort();
        return f.readAll();
    };
    const QByteArray saved = fileBytes();
    if (!ini.beginUpdate())
        std::abort();
    for (const auto &w : writes)
        ini.writeString(w.section, w.key, w.value);
    if (!ini.commitUpdate() || fileBytes() != saved)
        std::abort();
    return 0;
}
