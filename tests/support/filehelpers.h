#pragma once
// Files in tests: whole contents in and out, and the files of the tests' data folder.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

namespace testsupport {

// The file's whole contents; empty when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the file hold exactly these bytes; a file that cannot be opened fails the calling test.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path + QStringLiteral(": ") + f.errorString()));
    f.write(bytes);
}

// A file of the tests' data folder (tests/data, named by KYT_TEST_DATA).
inline QString testDataFile(const QString &name)
{
    return qEnvironmentVariable("KYT_TEST_DATA") + QLatin1Char('/') + name;
}

} // namespace testsupport
