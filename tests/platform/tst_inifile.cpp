// The ini file reader and writer.

#include "inifile.h"
#include "blockingfifo.h"
#include "filehelpers.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <tuple>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using platform::IniFile;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Permission bits do not bind a process that may bypass them (root). True when they bind here.
bool permissionsBind(const QString &dir)
{
    const QString probe = dir + QStringLiteral("/probe");
    writeFile(probe, "x");
    QFile::setPermissions(probe, {});
    QFile f(probe);
    const bool readable = f.open(QIODevice::ReadOnly);
    f.close();
    QFile::setPermissions(probe, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(probe);
    return !readable;
}

constexpr char kUnprivileged[] = "KYT_TEST_UNPRIVILEGED";
} // namespace

// Where permission bits do not bind this process, runs the current test function again in a
// user namespace (where they do) and ends with that run's result.
#define RUN_WHERE_PERMISSIONS_BIND()                                                                     \
    do {                                                                                                 \
        if (permissionsBind(dir.path()))                                                                 \
            break;                                                                                       \
        if (qEnvironmentVariableIsSet(kUnprivileged))                                                    \
            QFAIL("permission bits do not bind in the user namespace either");                           \
        QProcess child;                                                                                  \
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();                              \
        env.insert(kUnprivileged, "1");                                                                  \
        child.setProcessEnvironment(env);                                                                \
        child.setProcessChannelMode(QProcess::MergedChannels);                                           \
        child.start(QStringLiteral("unshare"), {QStringLiteral("--user"),                                \
                                                QCoreApplication::applicationFilePath(),                 \
                                                QString::fromLatin1(QTest::currentTestFunction())});     \
        if (!child.waitForStarted() || !child.waitForFinished(60000))                                    \
            QSKIP("this process reads every file, and no user namespace is at hand to test in");         \
        const QByteArray out = child.readAll();                                                          \
        if (child.exitCode() != 0 && out.contains("unshare:"))                                           \
            QSKIP(qPrintable("this process reads every file, and unshare failed: " + out));              \
        QVERIFY2(child.exitCode() == 0, out.constData());                                                \
        return;                                                                                          \
    } while (false)

class TestIniFile : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString path() const { return dir.filePath("KYTNuv.ini"); }

private slots:
    void init()
    {
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(path());
    }

    void readsValues_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("integer");
        QTest::newRow("plain") << "Spots" << "Refresh delay" << "120" << 120;
        QTest::newRow("names ignore case and blanks") << " spots " << "refresh DELAY " << "120" << 120;
        QTest::newRow("blanks and quotes around") << "Form" << "Caption" << "my  station" << -1;
        QTest::newRow("hex") << "Colours" << "hot" << "0x0000FF" << 255;
        QTest::newRow("hex upper case") << "Colours" << "width" << "0X3C" << 60;
        QTest::newRow("hex with a sign") << "Colours" << "minus" << "0x-1" << -1;
        QTest::newRow("hex with a plus") << "Colours" << "plus" << "0x+10" << -1;
        QTest::newRow("hex with a blank") << "Colours" << "blank" << "0x 10" << -1;
        QTest::newRow("beyond 32 bits") << "Colours" << "big" << "4294967296" << -1;
        QTest::newRow("70 leading zeros") << "Colours" << "zeros" << QString(70, '0') + "255" << 255;
        QTest::newRow("hex, 70 leading zeros") << "Colours" << "hex zeros" << "0x" + QString(70, '0') + "fF" << 255;
        QTest::newRow("70 leading zeros, beyond 32 bits") << "Colours" << "big zeros" << QString(70, '0') + "4294967296" << -1;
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
                          "Nuv Top=-8\n[Colours]\r\nhot=0x0000FF\r\nwidth=0X3C\r\nminus=0x-1\r\nplus=0x+10\r\n"
                          "blank=0x 10\r\nbig=4294967296\r\nzeros=" + QByteArray(70, '0') + "255\r\n"
                          "hex zeros=0x" + QByteArray(70, '0') + "fF\r\nbig zeros=" + QByteArray(70, '0') + "4294967296\r\n"
                          "[Other]\r\n");
        const IniFile ini(path());
        QCOMPARE(ini.readString(section, key, "dflt"), text);
        QCOMPARE(ini.readInteger(section, key, -1), integer);
        QCOMPARE(ini.readBool(section, key, false), integer != -1 && integer != 0);
    }

    void writesInPlaceAndKeepsOtherLines()
    {
        writeFile(path(), "; mine\n[Form]\nNuv Top=1\nUnknown=keep me\n\n[Spots]\nRefresh delay=90");
        IniFile ini(path());
        QVERIFY(ini.writeInteger("form", "nuv top", 25));
        QVERIFY(ini.writeString("Form", "Nuv Left", "7"));
        QVERIFY(ini.writeBool("New", "Flag", true));
        // New lines end as the file's lines do.
        QCOMPARE(readFile(path()), QByteArray("; mine\n[Form]\nnuv top=25\nUnknown=keep me\nNuv Left=7\n\n"
                                              "[Spots]\nRefresh delay=90\n[New]\nFlag=1\n"));
        QCOMPARE(ini.readInteger("Form", "Nuv Top", 0), 25);
    }

    void linesInAnotherEncodingSurviveByteForByte()
    {
        const QByteArray latin1 = "[Directories]\r\nFiles=C:\\M\xfcller\\Logs\r\n[Items]\r\nMy call=VK1AA\r\n";
        writeFile(path(), latin1);
        IniFile ini(path());
        const QString folder = ini.readString("Directories", "Files", {});
        QCOMPARE(folder, QStringLiteral("C:\\M\u00fcller\\Logs"));
        QVERIFY(ini.writeString("Items", "My call", "VK2BB"));
        QVERIFY(ini.writeString("Directories", "Files", folder)); // the same value: the line stays
        QCOMPARE(readFile(path()), QByteArray("[Directories]\r\nFiles=C:\\M\xfcller\\Logs\r\n[Items]\r\nMy call=VK2BB\r\n"));
    }

    // A file an editor saved as UTF-16 ("Unicode", with its byte-order mark), with the UTF-8 mark,
    // or with CR alone at line ends is read, and a write gives back the whole file in the same
    // encoding and line ends: never a file of two encodings or two line-end styles.
    void encodingsAndLineEndsAreKept_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("eol");
        QTest::newRow("UTF-16 LE") << "UTF-16LE" << "\r\n";
        QTest::newRow("UTF-16 BE") << "UTF-16BE" << "\r\n";
        QTest::newRow("UTF-16 LE, LF alone") << "UTF-16LE" << "\n";
        QTest::newRow("UTF-8 with its mark") << "UTF-8 mark" << "\r\n";
        QTest::newRow("UTF-8, CR alone") << "UTF-8" << "\r";
        QTest::newRow("UTF-8, LF alone") << "UTF-8" << "\n";
        QTest::newRow("Latin-1, CR alone") << "Latin-1" << "\r";
    }
    void encodingsAndLineEndsAreKept()
    {
        QFETCH(QString, encoding);
        QFETCH(QString, eol);
        const auto file = [&](const QString &text) { return testsupport::editorFile(text, encoding, eol); };
        writeFile(path(), file(QStringLiteral("; Stationsdaten\n[Items]\nMy call=VK1\u00c4\u00d6\n"
                                              "[Services]\nQRZ=http://127.0.0.1:9/qrz\n")));
        IniFile ini(path());
        QCOMPARE(ini.readString("Items", "My call", {}), QStringLiteral("VK1\u00c4\u00d6"));
        QCOMPARE(ini.readString("services", "QRZ", {}), QStringLiteral("http://127.0.0.1:9/qrz"));
        QVERIFY(ini.beginUpdate());
        ini.writeString("Items", "My call", QStringLiteral("VK2\u00c9"));
        ini.writeString("Items", "My Grid", "QF22");
        ini.writeInteger("Form", "Nuv Top", 5);
        QVERIFY(ini.commitUpdate());
        QCOMPARE(readFile(path()), file(QStringLiteral("; Stationsdaten\n[Items]\nMy call=VK2\u00c9\nMy Grid=QF22\n"
                                                       "[Services]\nQRZ=http://127.0.0.1:9/qrz\n[Form]\nNuv Top=5\n")));
    }

    // A file without a byte-order mark is read line by line (UTF-8 where a line is valid UTF-8,
    // else Latin-1), as another program's edit may leave it. Lines not written keep their bytes; a
    // written line is Latin-1 in a file whose lines beyond ASCII are all Latin-1 and UTF-8
    // elsewhere, or where Latin-1 cannot hold it or would read back as something else.
    void eachLineIsReadInItsOwnEncoding_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QByteArray>("callLine");
        const QByteArray utf8 = "[Directories]\r\n;caf\xe9\r\nFiles=C:\\M\xc3\xbcller\r\n[Items]\r\n";
        const QByteArray latin1 = "[Directories]\r\n;caf\xe9\r\nFiles=C:\\M\xfcller\r\n[Items]\r\n";
        const QByteArray ascii = "[Directories]\r\n;cafe\r\nFiles=C:\\M\xc3\xbcller\r\n[Items]\r\n";
        QTest::newRow("UTF-8 with a Latin-1 line") << utf8 << QStringLiteral("VK9\u00d6X") << QByteArray("VK9\xc3\x96X");
        QTest::newRow("Latin-1") << latin1 << QStringLiteral("VK9\u00d6X") << QByteArray("VK9\xd6X");
        QTest::newRow("Latin-1, a value beyond it") << latin1 << QStringLiteral("VK1\u03a9") << QByteArray("VK1\xce\xa9");
        QTest::newRow("Latin-1, a value that would read as UTF-8")
            << latin1 << QStringLiteral("\u00c3\u0096") << QByteArray("\xc3\x83\xc2\x96");
        QTest::newRow("UTF-8 without a Latin-1 line") << ascii << QStringLiteral("VK9\u00d6X") << QByteArray("VK9\xc3\x96X");
    }
    void eachLineIsReadInItsOwnEncoding()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, call);
        QFETCH(QByteArray, callLine);
        writeFile(path(), before + "My call=VK1AA\r\n");
        IniFile ini(path());
        QCOMPARE(ini.readString("Directories", "Files", {}), QStringLiteral("C:\\M\u00fcller"));
        QVERIFY(ini.writeString("Items", "My call", call));
        QCOMPARE(readFile(path()), before + "My call=" + callLine + "\r\n");
        const IniFile again(path());
        QCOMPARE(again.readString("Items", "My call", {}), call);
        QCOMPARE(again.readString("Directories", "Files", {}), QStringLiteral("C:\\M\u00fcller"));
    }

    // A value with a line break (a paste) stays on its line: each CR and LF is written as a blank,
    // and no line of it can start a section or a key.
    void lineBreaksOfAValueAreWrittenAsBlanks()
    {
        writeFile(path(), "[Items]\r\nMy Grid=QF22\r\nAuto tune radio=1\r\n");
        IniFile ini(path());
        QVERIFY(ini.writeString("Items", "My Grid", "FN31\r\n[Form]\rX=1\nY"));
        QVERIFY(ini.beginUpdate());
        ini.writeString("Items", "My call", "VK1\n[Items]");
        QCOMPARE(ini.readString("Items", "My call", {}), QStringLiteral("VK1 [Items]"));
        QVERIFY(ini.commitUpdate());
        QCOMPARE(readFile(path()), QByteArray("[Items]\r\nMy Grid=FN31  [Form] X=1 Y\r\nAuto tune radio=1\r\n"
                                              "My call=VK1 [Items]\r\n"));
        QCOMPARE(ini.readString("Items", "My Grid", {}), QStringLiteral("FN31  [Form] X=1 Y"));
        QCOMPARE(ini.readBool("Items", "Auto tune radio", false), true);
    }

    // CR LF, LF and CR alone each end a line wherever they stand, as an editor shows them (CR CR LF
    // is a line and an empty line). A save writes the lines it does not change with their own bytes
    // and line ends; a line it writes or adds ends as most of the file's lines do (CR LF before an
    // LF that follows it where that is CR alone, so that no line takes another's LF), and a second
    // save of the same writes the same file.
    void lineEndShapesReadAsAnEditorShowsThem_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QStringList>("keys"); // each reads "1"
        QTest::addColumn<QString>("written"); // its value becomes "2"
        QTest::addColumn<QByteArray>("afterWrite");
        QTest::addColumn<QByteArray>("afterAdd"); // "N=9" added to [T]
        const QStringList all{"A", "B", "C", "D", "E"};
        QTest::newRow("CR LF with lone CRs")
            << QByteArray("[S]\r\nA=1\rB=1\r\nC=1\r\n[T]\r\nD=1\rE=1\r\n") << all << "A"
            << QByteArray("[S]\r\nA=2\r\nB=1\r\nC=1\r\n[T]\r\nD=1\rE=1\r\n")
            << QByteArray("[S]\r\nA=1\rB=1\r\nC=1\r\n[T]\r\nD=1\rE=1\r\nN=9\r\n");
        QTest::newRow("LF with lone CRs")
            << QByteArray("[S]\nA=1\rB=1\nC=1\n[T]\nD=1\rE=1\n") << all << "A"
            << QByteArray("[S]\nA=2\nB=1\nC=1\n[T]\nD=1\rE=1\n")
            << QByteArray("[S]\nA=1\rB=1\nC=1\n[T]\nD=1\rE=1\nN=9\n");
        QTest::newRow("CR CR LF")
            << QByteArray("[S]\r\r\nA=1\r\r\nB=1\r\r\nC=1\r\r\n[T]\r\r\nD=1\r\r\nE=1\r\r\n") << all << "A"
            << QByteArray("[S]\r\r\nA=2\r\n\r\nB=1\r\r\nC=1\r\r\n[T]\r\r\nD=1\r\r\nE=1\r\r\n")
            << QByteArray("[S]\r\r\nA=1\r\r\nB=1\r\r\nC=1\r\r\n[T]\r\r\nD=1\r\r\nE=1\rN=9\r\n\r\n");
        QTest::newRow("LF and CR LF mixed")
            << QByteArray("[S]\r\nA=1\nB=1\r\nC=1\n[T]\r\nD=1\nE=1\r\n") << all << "A"
            << QByteArray("[S]\r\nA=2\r\nB=1\r\nC=1\n[T]\r\nD=1\nE=1\r\n")
            << QByteArray("[S]\r\nA=1\nB=1\r\nC=1\n[T]\r\nD=1\nE=1\r\nN=9\r\n");
        QTest::newRow("LF mostly, CR LF too")
            << QByteArray("[S]\nA=1\r\nB=1\nC=1\n[T]\nD=1\r\nE=1\n") << all << "A"
            << QByteArray("[S]\nA=2\nB=1\nC=1\n[T]\nD=1\r\nE=1\n")
            << QByteArray("[S]\nA=1\r\nB=1\nC=1\n[T]\nD=1\r\nE=1\nN=9\n");
        QTest::newRow("CR with an LF line and an empty LF line")
            << QByteArray("[S]\rA=1\rB=1\n[T]\rD=1\rE=1\n\n") << QStringList{"A", "B", "D", "E"} << "B"
            << QByteArray("[S]\rA=1\rB=2\r[T]\rD=1\rE=1\n\n")
            << QByteArray("[S]\rA=1\rB=1\n[T]\rD=1\rE=1\nN=9\r\n\n");
        QTest::newRow("CR, a written line before an empty LF line")
            << QByteArray("[S]\rA=1\rB=1\n\n[T]\rD=1\rE=1\r") << QStringList{"A", "B", "D", "E"} << "B"
            << QByteArray("[S]\rA=1\rB=2\r\n\n[T]\rD=1\rE=1\r")
            << QByteArray("[S]\rA=1\rB=1\n\n[T]\rD=1\rE=1\rN=9\r");
        QTest::newRow("no end on the last line")
            << QByteArray("[S]\r\nA=1\r\nB=1\r\nC=1\r\n[T]\r\nD=1\r\nE=1") << all << "E"
            << QByteArray("[S]\r\nA=1\r\nB=1\r\nC=1\r\n[T]\r\nD=1\r\nE=2")
            << QByteArray("[S]\r\nA=1\r\nB=1\r\nC=1\r\n[T]\r\nD=1\r\nE=1\r\nN=9\r\n");
    }
    void lineEndShapesReadAsAnEditorShowsThem()
    {
        QFETCH(QByteArray, before);
        QFETCH(QStringList, keys);
        QFETCH(QString, written);
        QFETCH(QByteArray, afterWrite);
        QFETCH(QByteArray, afterAdd);
        const auto sectionOf = [](const QString &key) { return key < QStringLiteral("D") ? "S" : "T"; };
        const auto save = [&](const QByteArray &file, const QString &key, const QString &value) {
            writeFile(path(), file);
            IniFile ini(path());
            QStringList values;
            for (const QString &k : keys) {
                values << ini.readString(sectionOf(k), k, {});
                if (k != key && values.last() != QStringLiteral("1"))
                    return QByteArray("misread " + k.toLatin1());
            }
            // Every key written as it reads, as the program's saves do, and then the change.
            if (!ini.beginUpdate())
                return QByteArray("unreadable");
            for (qsizetype i = 0; i < keys.size(); ++i)
                ini.writeString(sectionOf(keys[i]), keys[i], values[i]);
            if (!key.isEmpty())
                ini.writeString(sectionOf(key), key, value);
            return ini.commitUpdate() ? readFile(path()) : QByteArray("not saved");
        };
        QCOMPARE(save(before, {}, {}), before);
        for (const auto &[key, value, after] : {std::tuple{written, QStringLiteral("2"), afterWrite},
                                                std::tuple{QStringLiteral("N"), QStringLiteral("9"), afterAdd}}) {
            QCOMPARE(save(before, key, value), after);
            const IniFile ini(path());
            QCOMPARE(ini.readString(sectionOf(key), key, {}), value);
            for (const QString &k : keys)
                if (k != key)
                    QCOMPARE(ini.readString(sectionOf(k), k, {}), QStringLiteral("1"));
            // The second save of the same writes the same file.
            QCOMPARE(save(after, key, value), after);
        }
    }

    // A save that changes nothing after a save writes the same bytes, also where a value does not
    // read back as it was written (blanks or quotes around it, line breaks, longer than a value
    // can be) and where the written lines' encoding must follow the other lines written with them.
    void secondSaveWritesTheSameFile_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QByteArray>("afterFirst");
        const QByteArray latin1 = "[Items]\r\n;caf\xe9\r\nMy call=VK1AA\r\nMy Grid=QF22\r\n";
        const QByteArray ascii = "[Items]\r\nMy call=VK1AA\r\nMy Grid=QF22\r\n";
        QTest::newRow("Latin-1, a blank after, and a value beyond Latin-1")
            << latin1 << QStringLiteral("VK9\u00d6X ") << QStringLiteral("\u6771\u4eac")
            << QByteArray("[Items]\r\n;caf\xe9\r\nMy call=VK9\xc3\x96X \r\nMy Grid=\xe6\x9d\xb1\xe4\xba\xac\r\n");
        QTest::newRow("Latin-1, a blank after")
            << latin1 << QStringLiteral("VK9\u00d6X ") << QStringLiteral("QF22")
            << QByteArray("[Items]\r\n;caf\xe9\r\nMy call=VK9\xd6X \r\nMy Grid=QF22\r\n");
        QTest::newRow("blanks around") << ascii << QStringLiteral(" VK2BB ") << QStringLiteral("\tQF33")
                                       << QByteArray("[Items]\r\nMy call= VK2BB \r\nMy Grid=\tQF33\r\n");
        QTest::newRow("quotes around") << ascii << QStringLiteral("\"VK2BB\"") << QStringLiteral("'QF33'")
                                       << QByteArray("[Items]\r\nMy call=\"VK2BB\"\r\nMy Grid='QF33'\r\n");
        QTest::newRow("doubly quoted") << ascii << QStringLiteral("\"\"VK2BB\"\"") << QStringLiteral("'\"QF33\"'")
                                       << QByteArray("[Items]\r\nMy call=\"\"VK2BB\"\"\r\nMy Grid='\"QF33\"'\r\n");
        QTest::newRow("line breaks") << ascii << QStringLiteral("VK2BB\r\n[Form]") << QStringLiteral("QF33\n")
                                     << QByteArray("[Items]\r\nMy call=VK2BB  [Form]\r\nMy Grid=QF33 \r\n");
        QTest::newRow("longer than a value") << ascii << QString(3000, QLatin1Char('x')) << QStringLiteral("QF33")
                                             << QByteArray("[Items]\r\nMy call=" + QByteArray(3000, 'x')
                                                           + "\r\nMy Grid=QF33\r\n");
    }
    void secondSaveWritesTheSameFile()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, call);
        QFETCH(QString, grid);
        QFETCH(QByteArray, afterFirst);
        writeFile(path(), before);
        const auto save = [&] {
            IniFile ini(path());
            QVERIFY(ini.beginUpdate());
            ini.writeString("Items", "My call", call);
            ini.writeString("Items", "My Grid", grid);
            QVERIFY(ini.commitUpdate());
        };
        save();
        QCOMPARE(readFile(path()), afterFirst);
        save();
        QCOMPARE(readFile(path()), afterFirst);
    }

    // Writing back every value as it reads (what the end of the program does with settings nobody
    // changed) leaves every line as it stands, however the user wrote its value: quoted to keep its
    // blanks or quotes, or cut where a value ends, in the middle of a character.
    void valuesWrittenBackAsReadKeepTheirLines_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("key"); // of [Items]
        QTest::addColumn<QString>("value");
        const auto utf16 = [](const QString &text) {
            QByteArray out("\xff\xfe");
            for (const QChar c : text)
                out.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
            return out;
        };
        QTest::newRow("quoted to keep its blanks")
            << QByteArray("[Items]\r\nMy API=\" KEEP KEY 123 \"\r\nMy call=VK1AA\r\n") << "My API"
            << " KEEP KEY 123 ";
        QTest::newRow("doubly quoted") << QByteArray("[Items]\r\nMy call=\"\"VK9\"\"\r\n") << "My call"
                                       << "\"VK9\"";
        QTest::newRow("trebly quoted") << QByteArray("[Items]\r\nk=\"\"\"q\"\"\"\n") << "k" << "\"\"q\"\"";
        QTest::newRow("single quotes around blanks") << QByteArray("[Items]\nk=  ' a '  \n") << "k" << " a ";
        QTest::newRow("single quotes around double ones") << QByteArray("[Items]\rk='\"a\"'\r") << "k" << "\"a\"";
        QTest::newRow("quotes that do not match") << QByteArray("[Items]\r\nk=\"a' \r\n") << "k" << "\"a'";
        QTest::newRow("quoted in Latin-1") << QByteArray("[Items]\r\nk=\" caf\xe9 \"\r\n") << "k"
                                           << QStringLiteral(" caf\u00e9 ");
        QTest::newRow("quoted in UTF-16") << utf16(QStringLiteral("[Items]\r\nk=\" caf\u00e9 \"\r\n")) << "k"
                                          << QStringLiteral(" caf\u00e9 ");
        QTest::newRow("cut inside a character")
            << "[Items]\r\nk=" + QByteArray(2046, 'x') + "\xf0\x9f\x98\x80y\r\n" << "k"
            << QString(2046, QLatin1Char('x')) + QChar(0xD83D);
        QTest::newRow("UTF-16, a key named with surrogates without partners")
            << utf16(QStringLiteral("[Items]\r\nKey") + QChar(0xDE46) + QChar(0xDEDE) + QStringLiteral("=v\r\n"))
            << QStringLiteral("Key") + QChar(0xDE46) + QChar(0xDEDE) << "v";
        QTest::newRow("UTF-16, a surrogate without its partner")
            << utf16(QStringLiteral("[Items]\r\nk=a") + QChar(0xDC01) + QStringLiteral("b\r\n")) << "k"
            << QStringLiteral("a") + QChar(0xDC01) + QStringLiteral("b");
    }
    void valuesWrittenBackAsReadKeepTheirLines()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, key);
        QFETCH(QString, value);
        writeFile(path(), file);
        IniFile ini(path());
        QCOMPARE(ini.readString("Items", key, {}), value);
        QVERIFY(ini.beginUpdate());
        for (const QString &section : ini.readSections())
            for (const QString &name : ini.readSection(section))
                ini.writeString(section, name, ini.readString(section, name, {}));
        QCOMPARE(ini.readString("Items", key, {}), value); // reads inside the update see the file's
        QVERIFY(ini.commitUpdate());
        QCOMPARE(readFile(path()), file);
        QVERIFY(ini.writeString("Items", key, value));
        QCOMPARE(readFile(path()), file);
    }

    // A number is written over a line only where the line reads as another number or as none: one
    // the user wrote with leading zeros, in hexadecimal or quoted stays as it stands.
    void numbersThatReadAsWrittenKeepTheirLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("number");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("leading zeros") << "Hot=" + QByteArray(70, '0') + "255" << 255 << "Hot=" + QByteArray(70, '0') + "255";
        QTest::newRow("hexadecimal") << QByteArray("Hot=0x0000FF") << 255 << QByteArray("Hot=0x0000FF");
        QTest::newRow("quoted") << QByteArray("Hot=\"255\"") << 255 << QByteArray("Hot=\"255\"");
        QTest::newRow("another number") << QByteArray("Hot=0x0000FF") << 256 << QByteArray("Hot=256");
        QTest::newRow("no number") << QByteArray("Hot=red") << 0 << QByteArray("Hot=0");
    }
    void numbersThatReadAsWrittenKeepTheirLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, number);
        QFETCH(QByteArray, written);
        writeFile(path(), "[Colours]\r\n" + line + "\r\n");
        IniFile ini(path());
        QVERIFY(ini.writeInteger("Colours", "Hot", number));
        QCOMPARE(readFile(path()), "[Colours]\r\n" + written + "\r\n");
        QCOMPARE(ini.readInteger("Colours", "Hot", -1), number);
    }

    // In UTF-16, lines not written keep their units, a surrogate without its partner too, and a
    // last odd byte stays at the end.
    void utf16LinesNotWrittenKeepTheirUnits_data()
    {
        QTest::addColumn<bool>("littleEndian");
        QTest::newRow("little endian") << true;
        QTest::newRow("big endian") << false;
    }
    void utf16LinesNotWrittenKeepTheirUnits()
    {
        QFETCH(bool, littleEndian);
        const auto utf16 = [&](const QString &text) {
            QByteArray out;
            for (const QChar c : text) {
                const char lo = char(c.unicode() & 0xFF);
                const char hi = char(c.unicode() >> 8);
                out.append(littleEndian ? lo : hi).append(littleEndian ? hi : lo);
            }
            return out;
        };
        const QString loneHigh(QChar(0xD801));
        const QString loneLow(QChar(0xDC01));
        const QString pair = QStringLiteral("\U0001F600");
        const QByteArray head = utf16(QStringLiteral("\ufeff;") + loneHigh + QStringLiteral("x") + loneLow + pair
                                      + QStringLiteral("\r\n[Items]\r\nNote=") + loneLow + QStringLiteral("\r\nMy call="));
        writeFile(path(), head + utf16(QStringLiteral("VK1AA\r\n")) + "\x07");
        IniFile ini(path());
        QCOMPARE(ini.readString("Items", "Note", {}), loneLow);
        QVERIFY(ini.writeString("Items", "My call", QStringLiteral("VK2\u00c9")));
        QCOMPARE(readFile(path()), head + utf16(QStringLiteral("VK2\u00c9\r\n")) + "\x07");
        QCOMPARE(ini.readString("Items", "My call", {}), QStringLiteral("VK2\u00c9"));
    }

    // A UTF-32 file begins like a UTF-16 one: it is refused, saying why, not read as UTF-16 (every
    // setting would fall to its default) nor written.
    void utf32FileIsRefused_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::newRow("little endian") << "UTF-32LE";
        QTest::newRow("big endian") << "UTF-32BE";
    }
    void utf32FileIsRefused()
    {
        QFETCH(QString, encoding);
        const bool le = encoding == "UTF-32LE";
        QStringEncoder utf32(le ? QStringEncoder::Utf32LE : QStringEncoder::Utf32BE);
        const QByteArray before = QByteArray(le ? "\xFF\xFE\0\0" : "\0\0\xFE\xFF", 4)
            + QByteArray(utf32.encode(QStringLiteral("[Items]\r\nMy call=VK1AA\r\n")));
        writeFile(path(), before);
        IniFile ini(path());
        QVERIFY(!ini.beginUpdate());
        QCOMPARE(ini.lastError(), QStringLiteral("The file is in UTF-32, which this program does not read."));
        QCOMPARE(ini.readString("Items", "My call", "dflt"), QStringLiteral("dflt"));
        QVERIFY(!ini.writeString("Items", "My call", "VK2BB"));
        QCOMPARE(readFile(path()), before);
    }

    // A name may stand on many lines, in any case and order: the first line of a section or key
    // is the one read and written, however many names there are and however often they are
    // looked up, and a section's keys are listed once each.
    void firstLineOfANameIsTheOneUsed()
    {
        QByteArray text = "[Items]\r\n";
        QStringList names;
        for (int i = 0; i < 600; ++i)
            names << (i % 3 == 0 ? QStringLiteral("k\u00e9y %1").arg(i) : QStringLiteral("key %1").arg(i));
        for (int round = 0; round < 3; ++round)
            for (int i = 0; i < names.size(); ++i) {
                const int at = (i * 7 + round * 11) % names.size(); // each round in another order
                const QString name = round == 1 ? names[at].toUpper() : names[at];
                text += name.toUtf8() + "=" + QByteArray::number(round * 1000 + at) + "\r\n";
            }
        text += "=empty\r\n[]\r\nk=in empty\r\n[items]\r\nkey 0=later section\r\n[]\r\nk=later\r\n";
        writeFile(path(), text);
        IniFile ini(path());
        QVERIFY(ini.beginUpdate());
        QStringList expected; // in the order of their first lines
        for (int i = 0; i < names.size(); ++i)
            expected << names[(i * 7) % names.size()];
        QCOMPARE(ini.readSection("ITEMS"), expected + QStringList{QString()});
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(ini.readInteger("Items", names[i].toUpper(), -1), i);
        QCOMPARE(ini.readString("Items", "", {}), QStringLiteral("empty"));
        QCOMPARE(ini.readString(" ", "k", {}), QStringLiteral("in empty"));
        ini.writeInteger("Items", names[5], 5005);
        ini.writeString("", "k", "new");
        QVERIFY(ini.commitUpdate());
        text.replace("\r\n" + names[5].toUtf8() + "=5\r\n", "\r\n" + names[5].toUtf8() + "=5005\r\n");
        text.replace("k=in empty", "k=new");
        QCOMPARE(readFile(path()), text);
    }

    // A write never makes a file that the next read would refuse as too large; the file stays.
    void writeThatWouldPassTheBoundIsRefused()
    {
        const QByteArray head = "[Items]\r\nMy call=VK1AA\r\n[Notes]\r\n;";
        QByteArray text = head + QByteArray(IniFile::maxFileSize - 40 - head.size() - 2, 'c') + "\r\n";
        writeFile(path(), text);
        IniFile ini(path());
        QVERIFY(ini.writeString("Items", "My Grid", "QF22")); // 14 bytes more still fit
        text.insert(text.indexOf("[Notes]"), "My Grid=QF22\r\n");
        QVERIFY(!ini.writeString("Items", "My API", QString(100, 'k')));
        QCOMPARE(ini.lastError(), QStringLiteral("The settings would make the file larger than 16 MiB."));
        QVERIFY(ini.beginUpdate());
        ini.writeString("Items", "My API", QString(100, 'k'));
        QVERIFY(!ini.commitUpdate());
        QVERIFY(readFile(path()) == text);
        QCOMPARE(ini.readString("Items", "My Grid", {}), QStringLiteral("QF22"));
    }

    // A FIFO in the file's place is no settings file: reads give their defaults and writes fail at
    // once, saying why, and nothing waits for a writer that may never come.
    void fifoInTheFilesPlaceIsRefusedWithoutWaiting()
    {
        testsupport::BlockingFifo fifo(path());
        if (!fifo.made())
            QSKIP("this system makes no FIFOs");
        IniFile ini(path());
        QCOMPARE(ini.readString("Items", "My call", "dflt"), QStringLiteral("dflt"));
        QVERIFY(!ini.beginUpdate());
        QCOMPARE(ini.lastError(), QStringLiteral("It is a FIFO, not an ordinary file."));
        QVERIFY(!ini.writeString("Items", "My call", "VK1AA"));
        QVERIFY2(!fifo.readerWaited(), "a read waited for a writer on the FIFO");
        QVERIFY(QFileInfo(path()).exists() && !QFileInfo(path()).isFile());
    }

    void valuesAreCutTo2047Characters()
    {
        IniFile ini(path());
        QVERIFY(ini.writeString("S", "k", QString(3000, 'x')));
        QCOMPARE(ini.readString("S", "k", {}).size(), 2047);
    }

    void fileIsReadableByItsOwnerOnly()
    {
#ifdef Q_OS_WIN
        QSKIP("the file system keeps no owner-only permission bits here");
#endif
        const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        IniFile ini(path());
        QVERIFY(ini.writeString("Items", "My API", "secret"));
        QCOMPARE(QFile::permissions(path()) & others, QFile::Permissions());
        QVERIFY(QFile::permissions(path()) & QFile::ReadOwner);
        // A file that others could read is tightened by the next write.
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        QVERIFY(ini.writeString("Items", "My call", "VK1AA"));
        QCOMPARE(QFile::permissions(path()) & others, QFile::Permissions());
    }

    void fileThatCannotBeReadIsNeverReplaced()
    {
        RUN_WHERE_PERMISSIONS_BIND();
        const QByteArray before = "[Items]\r\nMy API=secret\r\nUnknown=keep\r\n";
        writeFile(path(), before);
        QFile::setPermissions(path(), QFile::WriteOwner);
        IniFile ini(path());
        QCOMPARE(ini.readString("Items", "My API", "dflt"), QStringLiteral("dflt"));
        QVERIFY(!ini.writeString("Items", "My call", "VK1AA"));
        QVERIFY(!ini.beginUpdate());
        QCOMPARE(ini.lastError(), QStringLiteral("Permission denied"));
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(readFile(path()), before);
    }

    void readOnlyFileIsNotWritten()
    {
        RUN_WHERE_PERMISSIONS_BIND();
        readOnlyFileStays(QFile::ReadOwner);
    }

    // Root may write any file: the program still leaves a read-only settings file as it is.
    void readOnlyFileIsNotWrittenByRootEither()
    {
        if (permissionsBind(dir.path()))
            QSKIP("file modes bind this process; readOnlyFileIsNotWritten covers it");
        readOnlyFileStays(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }

    // A save run as root (by sudo, say) leaves the operator's file theirs, or their next run could
    // neither read nor save it.
    void saveKeepsTheFilesOwnerAndGroup()
    {
#ifndef Q_OS_UNIX
        QSKIP("no owner ids to keep on this system");
#else
        writeFile(path(), "[Items]\r\nMy call=VK1AA\r\n");
        if (::chown(QFile::encodeName(path()).constData(), 12345, 12346) != 0)
            QSKIP("only a privileged process can give a file to another user");
        IniFile ini(path());
        QVERIFY(ini.writeString("Items", "My call", "VK2BB"));
        QVERIFY(ini.beginUpdate());
        ini.writeString("Items", "My Grid", "QF22");
        QVERIFY(ini.commitUpdate());
        QCOMPARE(readFile(path()), QByteArray("[Items]\r\nMy call=VK2BB\r\nMy Grid=QF22\r\n"));
        const QFileInfo info(path());
        QCOMPARE(info.ownerId(), 12345u);
        QCOMPARE(info.groupId(), 12346u);
#endif
    }

    // A file of a few megabytes (a long history of keys another program keeps there) is read and
    // written like a small one; only one beyond the bound is not read, and never replaced.
    void largeFilesAreReadUpToTheBound()
    {
        QByteArray large = "[Items]\r\nMy call=VK1AA\r\n[History]\r\n";
        for (int i = 0; large.size() < 3 * 1024 * 1024; ++i)
            large += "entry" + QByteArray::number(i) + "=" + QByteArray(100, 'h') + "\r\n";
        large += "[Last]\r\nkey=end\r\n";
        writeFile(path(), large);
        IniFile ini(path());
        QCOMPARE(ini.readString("Items", "My call", {}), QStringLiteral("VK1AA"));
        QCOMPARE(ini.readString("Last", "key", {}), QStringLiteral("end"));
        QVERIFY(ini.writeString("Last", "key", "changed"));
        QVERIFY(ini.writeString("Items", "My Grid", "QF22"));
        large.replace("key=end", "key=changed");
        large.replace("My call=VK1AA\r\n", "My call=VK1AA\r\nMy Grid=QF22\r\n");
        QCOMPARE(readFile(path()), large);

        QFile f(path());
        QVERIFY(f.resize(IniFile::maxFileSize + 1));
        const QByteArray tooLarge = readFile(path());
        QCOMPARE(ini.readString("Items", "My call", "dflt"), QStringLiteral("dflt"));
        QVERIFY(!ini.beginUpdate());
        QCOMPARE(ini.lastError(), QStringLiteral("The file is larger than 16 MiB."));
        QVERIFY(!ini.writeString("Items", "My call", "VK2BB"));
        QCOMPARE(readFile(path()), tooLarge);
    }

    // On a full disk a write fails and the old file stays whole.
    void fullDiskKeepsTheOldFile()
    {
        const QString mountPoint = dir.filePath("small");
        QVERIFY(QDir().mkpath(mountPoint));
        QProcess mount;
        mount.setProcessChannelMode(QProcess::MergedChannels);
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=64k"), QStringLiteral("tmpfs"), mountPoint});
        if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0)
            QSKIP(qPrintable("a small tmpfs cannot be mounted here to fill: " + mount.readAll()));
        const auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {mountPoint}); });

        const QString file = mountPoint + QStringLiteral("/KYTNuv.ini");
        IniFile ini(file);
        QVERIFY(ini.writeString("Items", "My call", "VK1AA"));
        const QByteArray before = readFile(file);
        {
            QFile filler(mountPoint + QStringLiteral("/filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'f');
            while (filler.write(block) == block.size()) {
            }
        }
        QVERIFY(!ini.writeString("Items", "My API", QString(3000, 'k')));
        QVERIFY(ini.beginUpdate());
        for (int i = 0; i < 50; ++i)
            ini.writeInteger("Spots Col width", QString::number(i), i);
        QVERIFY(!ini.commitUpdate());
        QCOMPARE(ini.lastError(), QStringLiteral("No space left on device"));
        QCOMPARE(readFile(file), before);
        QCOMPARE(QDir(mountPoint).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase),
                 QStringList({QStringLiteral("filler"), QStringLiteral("KYTNuv.ini")})); // no temp file left
    }

    void updateWritesOnceAndReadsItsOwnWrites()
    {
        writeFile(path(), "[Items]\r\nMy call=VK1AA\r\n");
        IniFile ini(path());
        QVERIFY(ini.beginUpdate());
        ini.writeString("Items", "My call", "VK2BB");
        ini.writeInteger("Form", "Nuv Top", 5);
        QCOMPARE(ini.readString("Items", "My call", {}), QStringLiteral("VK2BB"));
        QCOMPARE(IniFile(path()).readString("Items", "My call", {}), QStringLiteral("VK1AA")); // not yet written
        QVERIFY(ini.commitUpdate());
        QCOMPARE(readFile(path()), QByteArray("[Items]\r\nMy call=VK2BB\r\n[Form]\r\nNuv Top=5\r\n"));
    }

    // Keys added after a last line that has no line end, and a section after them, each on a line
    // of its own.
    void keysAddedAfterALastLineWithoutLineEnd()
    {
        writeFile(path(), "[Items]\r\nMy call=VK1AA");
        IniFile ini(path());
        QVERIFY(ini.beginUpdate());
        ini.writeString("Items", "My Grid", "QF22");
        ini.writeString("Items", "My API", "k");
        ini.writeInteger("Form", "Nuv Top", 5);
        QVERIFY(ini.commitUpdate());
        QCOMPARE(readFile(path()), QByteArray("[Items]\r\nMy call=VK1AA\r\nMy Grid=QF22\r\nMy API=k\r\n[Form]\r\nNuv Top=5\r\n"));
    }

    void settingsFileLiesBesideTheExecutable()
    {
        const QString exe = QCoreApplication::applicationFilePath();
        const QString expected = exe.endsWith(".exe") ? exe.chopped(4) + ".ini" : exe + ".ini";
        QCOMPARE(platform::settingsFilePath(), expected);
    }

private:
    // Neither a write nor an update replaces the read-only file, and it keeps its mode.
    void readOnlyFileStays(QFile::Permissions readOnly)
    {
        const QByteArray before = "[Items]\r\nMy call=VK1AA\r\n";
        writeFile(path(), before);
        QFile::setPermissions(path(), readOnly);
        IniFile ini(path());
        QVERIFY(!ini.writeString("Items", "My call", "VK2BB"));
        QVERIFY(ini.beginUpdate());
        ini.writeString("Items", "My call", "VK2BB");
        QVERIFY(!ini.commitUpdate());
        QVERIFY2(ini.lastError().contains(QStringLiteral("is not writable")), qPrintable(ini.lastError()));
        QCOMPARE(readFile(path()), before);
        const auto modeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
            | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFile::permissions(path()) & modeBits, readOnly);
    }
};

KYT_TEST_MAIN(TestIniFile)
#include "tst_inifile.moc"
