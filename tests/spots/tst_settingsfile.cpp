// The ini file reader and writer, and the service addresses read from the settings file.

#include "inifile.h"
#include "services.h"
#include "testmain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using platform::IniFile;

namespace {
// QVERIFY returns only from this helper, so a failed open marks the test failed while the caller
// carries on.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}
QByteArray readFile(const QString &path)
{
    QFile f(path);
    // Gives an empty array when the file cannot be opened.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString path() const { return dir.filePath("KYTNuv.ini"); }

private slots:
    // Each test starts without the file. The temporary folder lasts as long as the test object.
    void init() { QFile::remove(path()); }

    void readsValues_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("integer");
        QTest::newRow("plain") << "Spots" << "Refresh delay" << "120" << 120;
        QTest::newRow("names ignore case and blanks") << " spots " << "refresh DELAY " << "120" << 120;
        // The value loses its outer blanks and quotes but keeps the two blanks inside. It is not a
        // number, so readInteger gives the default.
        QTest::newRow("blanks and quotes around") << "Form" << "Caption" << "my  station" << -1;
        QTest::newRow("hex") << "Colours" << "hot" << "0x0000FF" << 255;
        // 4294967296 is 2^32, too big for an int, so readInteger gives -1 while readString still
        // returns the text.
        QTest::newRow("beyond 32 bits") << "Colours" << "big" << "4294967296" << -1;
        QTest::newRow("negative") << "Form" << "Nuv Top" << "-8" << -8;
        QTest::newRow("missing key") << "Form" << "Nope" << "dflt" << -1;
        QTest::newRow("key of another section") << "Other" << "Caption" << "dflt" << -1;
    }
    void readsValues()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(int, integer);
        writeFile(path(), "; settings\r\n[Spots]\r\nRefresh delay = 120\r\n\r\n[Form]\nCaption=  \"my  station\"  \n"
                          "Nuv Top=-8\n[Colours]\r\nhot=0x0000FF\r\nbig=4294967296\r\n[Other]\r\n");
        const IniFile ini(path());
        QCOMPARE(ini.readString(section, key, "dflt"), text);
        QCOMPARE(ini.readInteger(section, key, -1), integer);
        // readBool must be true only where the integer is neither the default nor zero.
        QCOMPARE(ini.readBool(section, key, false), integer != -1 && integer != 0);
    }

    void writesInPlaceAndKeepsOtherLines()
    {
        writeFile(path(), "; mine\n[Form]\nNuv Top=1\nUnknown=keep me\n\n[Spots]\nRefresh delay=90\n");
        IniFile ini(path());
        QVERIFY(ini.writeInteger("form", "nuv top", 25));
        QVERIFY(ini.writeString("Form", "Nuv Left", "7"));
        QVERIFY(ini.writeBool("New", "Flag", true));
        // Every line end becomes CR LF, and the rewritten key keeps the spelling it was written
        // with. The new key goes after its section's last key and before the blank line. The new
        // section, with true stored as 1, goes at the end.
        QCOMPARE(readFile(path()), QByteArray("; mine\r\n[Form]\r\nnuv top=25\r\nUnknown=keep me\r\nNuv Left=7\r\n\r\n"
                                              "[Spots]\r\nRefresh delay=90\r\n[New]\r\nFlag=1\r\n"));
        QCOMPARE(ini.readInteger("Form", "Nuv Top", 0), 25);
    }

    void valuesAreCutTo2047Characters()
    {
        IniFile ini(path());
        QVERIFY(ini.writeString("S", "k", QString(3000, 'x')));
        // Whether the cut happens on writing or on reading, 2047 of the 3000 characters come back.
        QCOMPARE(ini.readString("S", "k", {}).size(), 2047);
    }

    void serviceAddressesComeFromTheServicesSection()
    {
        writeFile(path(), "[Services]\r\nNuvora API=http://127.0.0.1:8080/api/\r\nPOTA API=\r\n");
        platform::setSettingsFilePath(path());
        // Addresses are read while the path points at the test file. Both the path and the
        // addresses are reset right after, so later tests see the defaults.
        services::initialization();
        platform::setSettingsFilePath({});
        const services::Addresses a = services::addresses();
        services::setAddresses(services::defaults());
        QCOMPARE(a.nuvoraApi, QStringLiteral("http://127.0.0.1:8080/api/"));
        QCOMPARE(a.potaApi, QString()); // an empty address is kept and fails as a request
        // Keys missing from the Services section keep their defaults.
        QCOMPARE(a.qrz, QStringLiteral("https://www.qrz.com"));
        QCOMPARE(a.nuvoraWeb, QStringLiteral("http://nuvora.invalid"));
    }

    void settingsFileLiesBesideTheExecutable()
    {
        const QString exe = QCoreApplication::applicationFilePath();
        // On Windows, app.exe gives app.ini. Elsewhere, .ini is appended to the full name.
        const QString expected = exe.endsWith(".exe") ? exe.chopped(4) + ".ini" : exe + ".ini";
        QCOMPARE(platform::settingsFilePath(), expected);
    }
};

KYT_TEST_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
