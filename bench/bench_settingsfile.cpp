// The settings file's load and save (114 keys, read or written in one update) on files of 64 KiB,
// 1 MiB and 16 MiB, most of it a long section of other keys: the cost per byte should stay flat
// as the file grows, up to the bound.

#include "inifile.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kKeys = 114;

QString keyName(int i)
{
    return QStringLiteral("Key %1").arg(i);
}

// A settings file of about the given size: the program's keys in a few sections, then a long one.
QByteArray settingsText(qint64 bytes)
{
    QByteArray text;
    for (int i = 0; i < kKeys; ++i) {
        if (i % 20 == 0)
            text += "[Section " + QByteArray::number(i / 20) + "]\r\n";
        text += keyName(i).toUtf8() + "=" + QByteArray::number(i * 7) + "\r\n";
    }
    text += "[History]\r\n";
    for (int i = 0; text.size() < bytes; ++i)
        text += "entry" + QByteArray::number(i) + "=some value kept by another program\r\n";
    return text;
}

QString sectionOf(int i)
{
    return QStringLiteral("Section %1").arg(i / 20);
}

struct SettingsFile {
    explicit SettingsFile(qint64 bytes) : text(settingsText(bytes))
    {
        QFile f(path());
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            std::abort();
    }
    QString path() const { return dir.filePath(QStringLiteral("KYTNuv.ini")); }
    QTemporaryDir dir;
    QByteArray text;
};

void BM_SettingsLoad(benchmark::State &state)
{
    const SettingsFile file(state.range(0));
    for (auto _ : state) {
        platform::IniFile ini(file.path());
        if (!ini.beginUpdate())
            std::abort();
        qint64 sum = 0;
        for (int i = 0; i < kKeys; ++i)
            sum += ini.readInteger(sectionOf(i), keyName(i), 0);
        ini.cancelUpdate();
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * file.text.size());
}

void BM_SettingsSave(benchmark::State &state)
{
    const SettingsFile file(state.range(0));
    int round = 0;
    for (auto _ : state) {
        platform::IniFile ini(file.path());
        if (!ini.beginUpdate())
            std::abort();
        ++round;
        for (int i = 0; i < kKeys; ++i)
            ini.writeInteger(sectionOf(i), keyName(i), i + round); // every key changes
        ini.writeString(QStringLiteral("New section"), QStringLiteral("New key"), QStringLiteral("x"));
        if (!ini.commitUpdate())
            std::abort();
    }
    state.SetBytesProcessed(state.iterations() * file.text.size());
}

} // namespace

BENCHMARK(BM_SettingsLoad)->Arg(64 << 10)->Arg(1 << 20)->Arg((16 << 20) - 4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsSave)->Arg(64 << 10)->Arg(1 << 20)->Arg((16 << 20) - 4096)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
