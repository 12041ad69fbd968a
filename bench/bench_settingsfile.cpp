// The settings file's load and save (114 keys, read or written in one update) on files of 64 KiB,
// 1 MiB and 16 MiB, most of it a long section of other keys: the cost per byte should stay flat
// as the file grows, up to the bound. Then files near the bound whose lines are as short as lines
// get or repeat a few names over and over (one character, empty, a section line, a key with no
// value, alternating one-character keys, keys and sections with empty names), lying inside a
// section the program reads, and one in UTF-16; the alternating keys and the section pairs again
// with names beyond ASCII (in UTF-8, and the keys in Latin-1 too); and the alternating keys once
// more with every key of their section read by name. Each should load and save in at most three
// times the time of the 16 MiB file of ordinary lines, with a peak of memory at most four times
// the file's size.
//
// The peak is the load's highest resident memory above what the process held before it (Linux:
// the high-water mark, reset before each load); the counters peak_MiB and peak_per_file_byte
// give the highest over the iterations.

#include "inifile.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#ifdef __linux__
#include <fstream>
#include <malloc.h>
#include <string>
#endif

namespace {

constexpr int kKeys = 114;
constexpr qint64 kNearTheBound = (16 << 20) - 4096;

QString keyName(int i)
{
    return QStringLiteral("Key %1").arg(i);
}

QString sectionOf(int i)
{
    return QStringLiteral("Section %1").arg(i / 20);
}

// How the bulk of the file is made, line by line.
enum Filler {
    Ordinary,     // "entryN=some value kept by another program", in a section of its own
    OneCharacter, // "x", inside the last section the program reads
    Empty,        // empty lines ending in LF alone, inside that section
    Sections,     // "[N]", each a section of its own
    Keys,         // "kN=", inside that section
    Utf16,        // ordinary lines, the whole file in UTF-16 with its byte-order mark
    Alternating,  // "a=" and "b=" by turns, ending in LF alone, inside that section
    EmptyNames,   // "=", ending in LF alone, inside that section
    SectionPairs, // "[]" and "[a]" by turns, ending in LF alone
    AlternatingAllRead, // as Alternating, and the load reads every key of that section
    AlternatingUtf8,    // "\u00e4=" and "\u00f6=" by turns in UTF-8, ending in LF alone, inside that section
    AlternatingLatin1,  // the same in Latin-1
    SectionPairsUtf8,   // "[\u00e4]" and "[\u00f6]" by turns in UTF-8, ending in LF alone
};

// A settings file of about the given size: the program's keys in a few sections, then the filler.
QByteArray settingsText(qint64 bytes, Filler filler)
{
    QByteArray text;
    for (int i = 0; i < kKeys; ++i) {
        if (i % 20 == 0)
            text += "[Section " + QByteArray::number(i / 20) + "]\r\n";
        text += keyName(i).toUtf8() + "=" + QByteArray::number(i * 7) + "\r\n";
    }
    const qint64 target = filler == Utf16 ? bytes / 2 - 1 : bytes;
    if (filler == Ordinary || filler == Utf16)
        text += "[History]\r\n";
    for (int i = 0; text.size() < target; ++i) {
        switch (filler) {
        case Ordinary:
        case Utf16:
            text += "entry" + QByteArray::number(i) + "=some value kept by another program\r\n";
            break;
        case OneCharacter:
            text += "x\r\n";
            break;
        case Empty:
            text += "\n";
            break;
        case Sections:
            text += "[" + QByteArray::number(i) + "]\r\n";
            break;
        case Keys:
            text += "k" + QByteArray::number(i) + "=\r\n";
            break;
        case Alternating:
        case AlternatingAllRead:
            text += i % 2 ? "b=\n" : "a=\n";
            break;
        case EmptyNames:
            text += "=\n";
            break;
        case SectionPairs:
            text += i % 2 ? "[a]\n" : "[]\n";
            break;
        case AlternatingUtf8:
            text += i % 2 ? "\xc3\xb6=\n" : "\xc3\xa4=\n";
            break;
        case AlternatingLatin1:
            text += i % 2 ? "\xf6=\n" : "\xe4=\n";
            break;
        case SectionPairsUtf8:
            text += i % 2 ? "[\xc3\xb6]\n" : "[\xc3\xa4]\n";
            break;
        }
    }
    if (filler == Utf16) {
        QStringEncoder utf16(QStringEncoder::Utf16LE);
        return QByteArray("\xFF\xFE") + QByteArray(utf16.encode(QString::fromLatin1(text)));
    }
    return text;
}

struct SettingsFile {
    SettingsFile(qint64 bytes, Filler filler) : text(settingsText(bytes, filler))
    {
        QFile f(path());
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            std::abort();
    }
    QString path() const { return dir.filePath(QStringLiteral("KYTNuv.ini")); }
    QTemporaryDir dir;
    QByteArray text;
};

// The highest resident memory of the calls between start() and the peak, above what was resident at
// start(). Zero where the system keeps no resettable high-water mark.
class PeakMemory {
public:
    void start()
    {
#ifdef __linux__
        malloc_trim(0); // what the last iteration freed leaves the process, so it is not counted
        std::ofstream("/proc/self/clear_refs") << "5";
        m_base = status("VmRSS:");
#endif
    }
    qint64 peakBytes() const
    {
#ifdef __linux__
        return std::max<qint64>(0, status("VmHWM:") - m_base) * 1024;
#else
        return 0;
#endif
    }

private:
#ifdef __linux__
    static qint64 status(const std::string &field)
    {
        std::ifstream in("/proc/self/status");
        for (std::string line; std::getline(in, line);)
            if (line.compare(0, field.size(), field) == 0)
                return std::atoll(line.c_str() + field.size());
        return 0;
    }
#endif
    qint64 m_base = 0;
};

void reportPeak(benchmark::State &state, qint64 peak, qint64 fileBytes)
{
    state.counters["peak_MiB"] = double(peak) / (1 << 20);
    state.counters["peak_per_file_byte"] = double(peak) / double(fileBytes);
}

void BM_SettingsLoad(benchmark::State &state)
{
    const SettingsFile file(state.range(0), Filler(state.range(1)));
    PeakMemory memory;
    qint64 peak = 0;
    for (auto _ : state) {
        memory.start();
        platform::IniFile ini(file.path());
        if (!ini.beginUpdate())
            std::abort();
        qint64 sum = 0;
        for (int i = 0; i < kKeys; ++i)
            sum += ini.readInteger(sectionOf(i), keyName(i), 0);
        if (state.range(1) == AlternatingAllRead) {
            const QString last = sectionOf(kKeys - 1);
            const QStringList keys = ini.readSection(last);
            qsizetype read = 0;
            for (const QString &key : keys)
                read += ini.readString(last, key, QString()).size();
            // The program's keys of that section, each with a value of three digits, "a" and "b".
            if (keys.size() != kKeys % 20 + 2 || read != 3 * (kKeys % 20))
                std::abort();
        }
        ini.cancelUpdate();
        if (sum != qint64(kKeys) * (kKeys - 1) / 2 * 7)
            std::abort(); // every key was found
        peak = std::max(peak, memory.peakBytes());
    }
    state.SetBytesProcessed(state.iterations() * file.text.size());
    reportPeak(state, peak, file.text.size());
}

void BM_SettingsSave(benchmark::State &state)
{
    const SettingsFile file(state.range(0), Filler(state.range(1)));
    PeakMemory memory;
    qint64 peak = 0;
    int round = 0;
    for (auto _ : state) {
        memory.start();
        platform::IniFile ini(file.path());
        if (!ini.beginUpdate())
            std::abort();
        ++round;
        for (int i = 0; i < kKeys; ++i)
            ini.writeInteger(sectionOf(i), keyName(i), i + round); // every key changes
        ini.writeString(QStringLiteral("New section"), QStringLiteral("New key"), QStringLiteral("x"));
        if (!ini.commitUpdate())
            std::abort();
        peak = std::max(peak, memory.peakBytes());
    }
    state.SetBytesProcessed(state.iterations() * file.text.size());
    reportPeak(state, peak, file.text.size());
}

void fileShapes(benchmark::internal::Benchmark *b, bool load)
{
    b->ArgNames({"bytes", "filler"});
    for (const qint64 bytes : {qint64(64 << 10), qint64(1 << 20), kNearTheBound})
        b->Args({bytes, Ordinary});
    for (const Filler filler : {OneCharacter, Empty, Sections, Keys, Utf16, Alternating, EmptyNames, SectionPairs,
                                AlternatingUtf8, AlternatingLatin1, SectionPairsUtf8})
        b->Args({kNearTheBound, filler});
    if (load)
        b->Args({kNearTheBound, AlternatingAllRead});
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_SettingsLoad)->Apply([](benchmark::internal::Benchmark *b) { fileShapes(b, true); });
BENCHMARK(BM_SettingsSave)->Apply([](benchmark::internal::Benchmark *b) { fileShapes(b, false); });
BENCHMARK_MAIN();
