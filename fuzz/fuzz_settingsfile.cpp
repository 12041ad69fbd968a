// The settings file as the program reads it at its first show, from any content: the load never
// stops the program, and a save after it is stable: loading what was saved and saving again writes
// the same file. Before it, writing back every value as it reads leaves the file byte for byte.
// A file the program refuses (UTF-32, say) gets its boxes, answered at once.

#include "fuzzprogram.h"
#include "filehelpers.h"
#include "inifile.h"
#include "modalanswerer.h"
#include "nuvini.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzprogram::startProgram();
    const testsupport::ModalAnswerer answer;
    const QString path = platform::settingsFilePath();
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    fuzzprogram::checkWritingBackWhatWasReadKeepsTheFile(path);
    nuvini::LoadnuvINIData();
    QCoreApplication::processEvents();
    nuvini::WritenuvNIData();
    const QByteArray saved = testsupport::readFile(path);
    nuvini::LoadnuvINIData();
    QCoreApplication::processEvents();
    nuvini::WritenuvNIData();
    if (testsupport::readFile(path) != saved)
        std::abort();
    return 0;
}
