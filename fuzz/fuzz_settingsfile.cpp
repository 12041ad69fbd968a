// The settings file as the program reads it at its first show, from any content: the load never
// stops the program, and a save after it is stable: loading what was saved and saving again writes
// the same file.

#include "fuzzprogram.h"
#include "inifile.h"
#include "nuvini.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdlib>

namespace {
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzprogram::startProgram();
    const QString path = platform::settingsFilePath();
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    nuvini::LoadnuvINIData();
    QCoreApplication::processEvents();
    nuvini::WritenuvNIData();
    const QByteArray saved = contents(path);
    nuvini::LoadnuvINIData();
    QCoreApplication::processEvents();
    nuvini::WritenuvNIData();
    if (contents(path) != saved)
        std::abort();
    return 0;
}
