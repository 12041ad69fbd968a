#pragma once
// Files in tests: whole contents in and out, and the files of the tests' data folder.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringEncoder>
#include <QTest>

namespace testsupport {

// The file's whole contents; empty when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ? f.readAll() : QByteArray();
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

// Text as an editor saves it: its "\n" turned into eol, in "UTF-16LE" or "UTF-16BE" with the
// byte-order mark, "UTF-8 mark", "Latin-1" or else plain UTF-8.
inline QByteArray editorFile(QString text, const QString &encoding, const QString &eol)
{
    text.replace(QLatin1Char('\n'), eol);
    if (encoding == QLatin1String("UTF-16LE"))
        return QByteArray("\xFF\xFE") + QByteArray(QStringEncoder(QStringEncoder::Utf16LE).encode(text));
    if (encoding == QLatin1String("UTF-16BE"))
        return QByteArray("\xFE\xFF") + QByteArray(QStringEncoder(QStringEncoder::Utf16BE).encode(text));
    if (encoding == QLatin1String("UTF-8 mark"))
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    return encoding == QLatin1String("Latin-1") ? text.toLatin1() : text.toUtf8();
}

} // namespace testsupport
