// The settings file: every setting survives a save and a restart, the file's edge cases, and the
// service addresses it holds for the deployment.

#include "appfixture.h"
#include "blockingfifo.h"
#include "filehelpers.h"
#include "kytcommons.h"
#include "kytdebug.h"
#include "kytmisc.h"
#include "modalanswerer.h"
#include "nuvapi.h"
#include "nuvgrid.h"
#include "nuvini.h"
#include "formnuvora.h"
#include "programdriver.h"
#include "useractions.h"
#include "widgets.h"
#include "inifile.h"
#include "services.h"
#include "settings.h"
#include "testmain.h"
#include "windowplacement.h"
#include "udpinterface.h"
#include "udplink.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

using namespace kytmisc;
using nuvoraapiclient::formNuvora;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

QString bounds(const QWidget *w)
{
    return QStringLiteral("%1,%2 %3x%4").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height());
}

// Every value the settings file keeps, by a name of its own.
QMap<QString, QString> settingsInUse()
{
    QMap<QString, QString> m;
    TformNuvora *f = formNuvora;
    m["main window"] = bounds(f);
    m["page"] = QString::number(f->PageControl1->currentIndex());
    for (auto [name, grid] : {std::pair{"SGNuv", f->SGNuv}, {"SGPota", f->SGPota}, {"sgPOTAlog", f->sgPOTAlog}})
        for (int c = 0; c < grid->colCount(); ++c)
            m[QStringLiteral("%1 col %2").arg(name).arg(c)] = QString::number(grid->colWidth(c));
    for (int c = 0; c < f->ListViewAlerts->columnCount(); ++c)
        m[QStringLiteral("alerts col %1").arg(c)] = QString::number(f->ListViewAlerts->columnWidth(c));
    m["nuv delay"] = QString::number(nuvREfreshDelay);
    m["pota delay"] = QString::number(potaREfreshDelay);
    m["key"] = nuvoraapiclient::MyApikey;
    m["call"] = mycall;
    m["grid"] = MyGrid;
    m["favouritesig"] = QString::number(nuvoraapiclient::favouritesig);
    m["SiginLog"] = QString::number(nuvoraapiclient::SiginLog);
    const std::pair<const char *, bool> flags[] = {
        {"append", FlagKYT_Log},     {"autosearch", flag_autosearch},
        {"debug", flag_debug},       {"autotune", FlagAutoTune},
        {"autocopy", Flagcopytocurentspot}, {"nuv spots", flagNuvoraSpots},
        {"pota spots", Flagpotaspots},       {"sound all", nuvapi::FlagSoundALL},
        {"sound sota", nuvapi::FlagSoundSOTA}, {"sound wwff", nuvapi::FlagSoundWWFF},
        {"sound pota", nuvapi::FlagSoundPOTA}, {"sound siota", nuvapi::FlagSoundSiOTA},
        {"sound siginlog", nuvapi::FlagSoundSiginlog}, {"udp messages", udplink::Flag_debugUDP},
        {"show key", settings::FormSettings->CheckBoxAPIkey->isChecked()},
    };
    for (const auto &[name, value] : flags)
        m[name] = value ? "1" : "0";
    const std::pair<const char *, TColor> colours[] = {
        {"SOTA", COLOR_SOTA},         {"WWFF", COLOR_WWFF},         {"POTA", COLOR_POTA},
        {"SiOTA", COLOR_SIOTA},       {"SHIRES", COLOR_SHIRES},     {"SANPCPA", COLOR_SANPCPA},
        {"KRMNPA", COLOR_KRMNPA},     {"sig worked", clsigworked},  {"sig not worked", clsignotworked},
        {"activator", clactivatorcall}, {"hot", clhot},             {"warm", clwarm},
        {"faded", clfaded},           {"cold", clcold},             {"dead", cldead},
        {"error", clError},           {"wsjt", clwsjt},             {"difference", cldifference},
    };
    for (const auto &[name, value] : colours)
        m[QStringLiteral("colour ") + name] = QString::number(value);
    m["files"] = Dirfiles;
    m["sounds"] = DirSounds;
    m["settings window"] = bounds(settings::FormSettings);
    m["udp window"] = bounds(udpinterface::FormUDPInterface);
    m["debug window"] = bounds(kytdebug::FormDebug);
    using namespace kytcommons;
    const std::pair<const char *, QString> ports[] = {
        {"cluster", PortCluster}, {"editor", PortEditor}, {"link", portLink}, {"log", portLog},
        {"psk", PortPSK},         {"contest", PortContest}, {"own", portNuv},
    };
    for (const auto &[name, value] : ports)
        m[QStringLiteral("port ") + name] = value;
    return m;
}

// Gives every value the settings file keeps a value other than its start value; the data folders
// are made in the given folder (a stored folder is kept only while it is there).
void changeEverySetting(const QDir &folders)
{
    TformNuvora *f = formNuvora;
    f->move(31, 42);
    f->resize(1111, 666);
    f->selectPageQuietly(3);
    int w = 20;
    for (StringGrid *grid : {f->SGNuv, f->SGPota, f->sgPOTAlog})
        for (int c = 0; c < grid->colCount(); ++c)
            grid->setColWidth(c, ++w);
    f->SGNuv->setColWidth(nuvgrid::kComments, -1); // hidden by the operator
    for (int c = 0; c < f->ListViewAlerts->columnCount(); ++c)
        f->ListViewAlerts->setColumnWidth(c, 300 + c);
    nuvREfreshDelay = 150;
    potaREfreshDelay = 40;
    nuvoraapiclient::MyApikey = QStringLiteral("k3y=with \"quotes\"");
    mycall = QStringLiteral("VK3XYZ");
    MyGrid = QStringLiteral("QF22");
    nuvoraapiclient::favouritesig = 3;
    nuvoraapiclient::SiginLog = 2;
    for (bool *flag : {&FlagKYT_Log, &flag_autosearch, &flag_debug, &FlagAutoTune, &Flagcopytocurentspot,
                       &flagNuvoraSpots, &Flagpotaspots, &nuvapi::FlagSoundALL, &nuvapi::FlagSoundSOTA,
                       &nuvapi::FlagSoundWWFF, &nuvapi::FlagSoundPOTA, &nuvapi::FlagSoundSiOTA,
                       &nuvapi::FlagSoundSiginlog, &udplink::Flag_debugUDP})
        *flag = !*flag;
    settings::FormSettings->CheckBoxAPIkey->toggle();
    TColor c = 0x010203;
    for (TColor *colour : {&COLOR_SOTA, &COLOR_WWFF, &COLOR_POTA, &COLOR_SIOTA, &COLOR_SHIRES, &COLOR_SANPCPA,
                           &COLOR_KRMNPA, &clsigworked, &clsignotworked, &clactivatorcall, &clhot, &clwarm,
                           &clfaded, &clcold, &cldead, &clError, &clwsjt, &cldifference})
        *colour = c += 0x010101;
    Dirfiles = folders.filePath(QStringLiteral("my files"));
    DirSounds = folders.filePath(QStringLiteral("my sounds"));
    QVERIFY(folders.mkpath(Dirfiles) && folders.mkpath(DirSounds));
    settings::FormSettings->setGeometry(101, 102, 753, 654); // no smaller than its layout lets it be
    udpinterface::FormUDPInterface->setGeometry(201, 202, 603, 404);
    kytdebug::FormDebug->setGeometry(301, 302, 503, 304);
    int port = 3000;
    using namespace kytcommons;
    for (QString *p : {&PortCluster, &PortEditor, &portLink, &portLog, &PortPSK, &PortContest, &portNuv})
        *p = QString::number(++port);
}

} // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString path() const { return dir.filePath("KYTNuv.ini"); }

private slots:
    void init()
    {
        QFile::remove(path());
        platform::setSettingsFilePath(path());
        testsupport::errorBoxes().clear();
    }
    void cleanup() { platform::setSettingsFilePath({}); }

    void everySettingSurvivesASaveAndARestart()
    {
        QMap<QString, QString> saved;
        QMap<QString, QString> defaults;
        {
            testsupport::AppFixture app;
            testsupport::showMainWindow();
            defaults = settingsInUse();
            changeEverySetting(QDir(dir.path()));
            saved = settingsInUse();
            nuvini::WritenuvNIData();
        }
        for (auto it = saved.cbegin(); it != saved.cend(); ++it)
            QVERIFY2(it.value() != defaults.value(it.key()), qPrintable(it.key() + " was not changed by the test"));

        // A fresh save writes every key once, and the fixed one.
        const QString text = QString::fromUtf8(readFile(path()));
        QCOMPARE(text.count(QRegularExpression(QStringLiteral("^[^\\[\\r\\n][^=\\r\\n]*="),
                                               QRegularExpression::MultilineOption)),
                 114);
        QVERIFY(text.contains(QStringLiteral("POTA_WFF=QMT8RXVHD2NEYC4FS\r\n")));
        QVERIFY(text.startsWith(QStringLiteral("[Form]\r\nNuv Top=42\r\nNuv Left=31\r\n")));

        testsupport::AppFixture restarted;
        testsupport::showMainWindow();
        const QMap<QString, QString> loaded = settingsInUse();
        for (auto it = saved.cbegin(); it != saved.cend(); ++it)
            QVERIFY2(loaded.value(it.key()) == it.value(),
                     qPrintable(it.key() + ": " + loaded.value(it.key()) + " loaded, " + it.value() + " saved"));
    }

    // Each row: the file's text, loaded by the dialog's "Load" button over a running program
    // whose page is "API messages", and one value afterwards.
    void loadEdgeCases_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Nuv Waitime decides over Refresh delay")
            << QByteArray("[Spots]\r\nRefresh delay=90\r\n[Items]\r\nNuv Waitime=120\r\n") << "nuv delay" << "120";
        QTest::newRow("Refresh delay alone") << QByteArray("[Spots]\r\nRefresh delay=95\r\n") << "nuv delay" << "95";
        QTest::newRow("a short delay is taken as it is") << QByteArray("[Spots]\r\nRefresh delay=5\r\n") << "nuv delay" << "5";
        QTest::newRow("yes is no boolean") << QByteArray("[Items]\r\nDebug=yes\r\n") << "debug" << "0";
        QTest::newRow("2 is true") << QByteArray("[Items]\r\nDebug=2\r\n") << "debug" << "1";
        QTest::newRow("hexadecimal width") << QByteArray("[Spots Col width]\r\nSpotter=0x3C\r\n") << "SGNuv col 8" << "60";
        QTest::newRow("width with 70 leading zeros")
            << "[Spots Col width]\r\nSpotter=" + QByteArray(70, '0') + "61\r\n" << "SGNuv col 8" << "61";
        QTest::newRow("a hidden column is shown") << QByteArray("[Spots Col width]\r\nDB=40\r\n") << "SGNuv col 14" << "40";
        QTest::newRow("page 2 without fetching alerts") << QByteArray("[Form]\r\nActiveTab=2\r\n") << "page" << "2";
        QTest::newRow("alerts not fetched") << QByteArray("[Form]\r\nActiveTab=2\r\n") << "alerts rows" << "1";
        QTest::newRow("page 7 names no page") << QByteArray("[Form]\r\nActiveTab=7\r\n") << "page" << "3";
        QTest::newRow("page -1 names no page") << QByteArray("[Form]\r\nActiveTab=-1\r\n") << "page" << "3";
        QTest::newRow("no page means the first") << QByteArray("[Form]\r\nNuv Top=5\r\n") << "page" << "0";
        QTest::newRow("no file means the first page") << QByteArray() << "page" << "0";
        QTest::newRow("no file leaves the rest") << QByteArray() << "call" << "VK9OLD";
        QTest::newRow("key cut to 2,047 characters")
            << "[Items]\r\nMy API=" + QByteArray(3000, 'k') + "\r\n" << "key" << QString(2047, 'k');
    }
    void loadEdgeCases()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        testsupport::AppFixture app;
        testsupport::showMainWindow();
        testsupport::errorBoxes().clear(); // the first refreshes find no service
        formNuvora->selectPageQuietly(3);
        mycall = QStringLiteral("VK9OLD");
        new QTreeWidgetItem(formNuvora->ListViewAlerts, QStringList{QStringLiteral("an alert")});
        if (!file.isNull())
            writeFile(path(), file);
        settings::FormSettings->SpeedButtonLoad->click();
        QMap<QString, QString> now = settingsInUse();
        now["alerts rows"] = QString::number(formNuvora->ListViewAlerts->topLevelItemCount());
        QCOMPARE(now.value(value), expected);
        QVERIFY(testsupport::errorBoxes().isEmpty());
    }

    // A value that cannot be applied (an alerts-list width below -2) leaves its target as it was and
    // costs no other row; the one box names every value refused.
    void aValueThatCannotBeAppliedCostsNoOtherRow()
    {
        testsupport::AppFixture app;
        testsupport::showMainWindow();
        writeFile(path(), "[Form]\r\nNuv Top=7\r\nActiveTab=1\r\n"
                          "[Spots Col width]\r\nSpotter=33\r\n[POTA log Col width]\r\nName=44\r\n"
                          "[Spots]\r\nRefresh delay=300\r\n[POTA]\r\nRefresh delay=200\r\n"
                          "[Alerts]\r\nDate=-3\r\nTime=77\r\nMode=-9\r\n"
                          "[Items]\r\nMy API=k3y\r\nMy call=VK5LATE\r\nNuv Waitime=400\r\n[Colours]\r\nHot=255\r\n");
        const QMap<QString, QString> before = settingsInUse();
        testsupport::ModalAnswerer answer;
        settings::FormSettings->SpeedButtonLoad->click();
        QCOMPARE(answer.count(), 1);
        QCOMPARE(answer.last().title, QStringLiteral("KYT Log error"));
        QCOMPARE(answer.last().text, QStringLiteral("Loading ini file\n[Alerts] Date=-3\n[Alerts] Mode=-9"));
        const QMap<QString, QString> after = settingsInUse();
        QCOMPARE(formNuvora->y(), 7);
        const std::pair<const char *, const char *> applied[] = {
            {"page", "1"},          {"SGNuv col 8", "33"},     {"sgPOTAlog col 8", "44"}, {"pota delay", "200"},
            {"alerts col 1", "77"}, {"key", "k3y"},            {"call", "VK5LATE"},       {"nuv delay", "400"},
            {"colour hot", "255"},
        };
        for (const auto &[name, value] : applied)
            QVERIFY2(after[name] == value, qPrintable(QStringLiteral("%1: %2").arg(name, after[name])));
        for (const char *untouched : {"alerts col 0", "alerts col 5"})
            QVERIFY2(after[untouched] == before[untouched], untouched);
    }

    void saveKeepsWhatItDoesNotKnow()
    {
        const QByteArray mine = "; written by hand\r\n[Services]\r\nNuvora API = http://127.0.0.1:9/api/\r\n\r\n"
                                "[Items]\r\nPOTA_WFF=edited\r\nFuture key=keep\r\n"
                                "[Directories]\r\nArchive=C:\\M\xfcller\r\n[Plugin]\r\nx=1\r\n";
        writeFile(path(), mine);
        testsupport::AppFixture app;
        testsupport::showMainWindow();
        testsupport::errorBoxes().clear();
        nuvREfreshDelay = 120;
        settings::FormSettings->SpeedButtonSave->click();
        const QByteArray saved = readFile(path());
        for (const QByteArray &kept :
             {QByteArray("; written by hand\r\n[Services]\r\nNuvora API = http://127.0.0.1:9/api/\r\n\r\n[Items]\r\n"),
              QByteArray("Future key=keep\r\n"), QByteArray("[Directories]\r\nArchive=C:\\M\xfcller\r\n"),
              QByteArray("[Plugin]\r\nx=1\r\n")})
            QVERIFY2(saved.contains(kept), kept.constData());
        QVERIFY(saved.contains("POTA_WFF=QMT8RXVHD2NEYC4FS\r\n"));
        QVERIFY(saved.contains("[Items]\r\nPOTA_WFF=QMT8RXVHD2NEYC4FS\r\nFuture key=keep\r\nMy API="));
        QVERIFY(saved.contains("Nuv Waitime=120\r\n"));
        QVERIFY(saved.contains("[Spots]\r\nRefresh delay=120\r\n"));
        QVERIFY(testsupport::errorBoxes().isEmpty());
    }

    // A save that cannot write the file shows its box with the reason below, and keeps the file.
    void saveThatCannotWriteShowsItsBox_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no such folder") << "no folder" << "No such file or directory";
        QTest::newRow("a FIFO in the file's place") << "FIFO" << "It is a FIFO, not an ordinary file.";
        // The save adds its keys to a file just under the bound: the next start could not read it.
        QTest::newRow("the save would pass the bound")
            << "near the bound" << "The settings would make the file larger than 16 MiB.";
    }
    void saveThatCannotWriteShowsItsBox()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        std::unique_ptr<testsupport::BlockingFifo> fifo;
        QByteArray before;
        if (kind == "no folder") {
            platform::setSettingsFilePath(dir.filePath(QStringLiteral("no such folder/KYTNuv.ini")));
        } else if (kind == "FIFO") {
            fifo = std::make_unique<testsupport::BlockingFifo>(path());
            if (!fifo->made())
                QSKIP("this system makes no FIFOs");
        } else {
            const QByteArray head = "[Items]\r\nMy call=VK3BIG\r\n;";
            before = head + QByteArray(platform::IniFile::maxFileSize - 100 - head.size(), 'c') + "\r\n";
            writeFile(path(), before);
        }
        testsupport::AppFixture app;
        flagNuvoraSpots = Flagpotaspots = false;
        testsupport::ModalAnswerer answer;
        testsupport::showMainWindow();
        answer.clear(); // the start's report of a FIFO
        settings::FormSettings->SpeedButtonSave->click();
        QCOMPARE(answer.count(), 1);
        QCOMPARE(answer.last().title, QStringLiteral("KYT Log error"));
        QCOMPARE(answer.last().text, QStringLiteral("Saving ini file\n") + reason);
        if (kind == "no folder")
            QVERIFY(!QFile::exists(platform::settingsFilePath()));
        else if (kind == "FIFO")
            QVERIFY2(!fifo->readerWaited(), "the program waited for a writer on the FIFO");
        else
            QVERIFY(readFile(path()) == before);
    }

    // A settings file an editor saved as UTF-16 ("Unicode") or with CR alone at line ends is the
    // operator's settings all the same: read at start, services included, and saved back whole in
    // its own encoding and line ends, one [Items] section; a line another program left in another
    // encoding is read as such and keeps its bytes.
    void settingsFileOfAnyEncodingIsReadAtStartAndSavedInIt_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("eol");
        QTest::newRow("UTF-16 LE") << "UTF-16LE" << "\r\n";
        QTest::newRow("UTF-16 BE") << "UTF-16BE" << "\r\n";
        QTest::newRow("CR alone") << "UTF-8" << "\r";
        // Another program's edit: one line in Latin-1, the others in UTF-8.
        QTest::newRow("UTF-8, one line Latin-1") << "UTF-8, one line Latin-1" << "\r\n";
    }
    void settingsFileOfAnyEncodingIsReadAtStartAndSavedInIt()
    {
        QFETCH(QString, encoding);
        QFETCH(QString, eol);
        const QByteArray latin1Line = ";caf\xe9" + eol.toLatin1();
        const auto encode = [&](const QString &text) {
            if (encoding == "UTF-8, one line Latin-1")
                return latin1Line + testsupport::editorFile(text, "UTF-8", eol);
            return testsupport::editorFile(text, encoding, eol);
        };
        const auto decode = [&](const QByteArray &bytes) -> QString {
            if (encoding == "UTF-16LE" && bytes.startsWith("\xFF\xFE"))
                return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
            if (encoding == "UTF-16BE" && bytes.startsWith("\xFE\xFF"))
                return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
            if (encoding == "UTF-8")
                return QString::fromUtf8(bytes);
            if (encoding == "UTF-8, one line Latin-1" && bytes.startsWith(latin1Line))
                return QString::fromUtf8(bytes.mid(latin1Line.size()));
            return QStringLiteral("(not in its encoding)");
        };
        writeFile(path(), encode(QStringLiteral("[Items]\nMy call=VK3\u00dcNI\n[Colours]\nHot=0x123456\n"
                                                "[Services]\nQRZ=http://127.0.0.1:9/qrz\n")));
        QCOMPARE(nuvini::ReadServiceAddresses(path()).qrz, QStringLiteral("http://127.0.0.1:9/qrz"));
        testsupport::AppFixture app;
        flagNuvoraSpots = Flagpotaspots = false;
        testsupport::ModalAnswerer answer;
        testsupport::showMainWindow();
        QVERIFY2(formNuvora->windowTitle().startsWith(QStringLiteral("VK3\u00dcNI's ")), qPrintable(formNuvora->windowTitle()));
        QCOMPARE(clhot, TColor(0x123456));

        mycall = QStringLiteral("VK3NEW");
        settings::FormSettings->SpeedButtonSave->click();
        QCOMPARE(answer.count(), 0);
        const QString saved = decode(readFile(path()));
        QCOMPARE(saved.count(QStringLiteral("[Items]")), 1);
        QVERIFY2(saved.startsWith(QStringLiteral("[Items]") + eol + QStringLiteral("My call=VK3NEW") + eol), qPrintable(saved.left(80)));
        QVERIFY(saved.contains(QStringLiteral("[Services]") + eol + QStringLiteral("QRZ=http://127.0.0.1:9/qrz") + eol));
        const qsizetype ends = saved.count(eol); // and no line ends in another style
        QCOMPARE(saved.count(QLatin1Char('\n')), eol.contains(QLatin1Char('\n')) ? ends : 0);
        QCOMPARE(saved.count(QLatin1Char('\r')), eol.contains(QLatin1Char('\r')) ? ends : 0);
        QVERIFY(saved.endsWith(eol));
    }

    // A line another program ended with a CR alone, in a file of CR LF lines, is a line of its own
    // at start, and the end of the program keeps it as it stands.
    void linesEndingInACrAloneAreReadAtStartAndKeptAtTheEnd()
    {
        const QByteArray lines = "[Items]\r\nMy call=VK9XYZ\rMy Grid=QF56\r\n"
                                 "[Colours]\r\nActivator call=255\rHot=16711680\r\n";
        writeFile(path(), lines);
        {
            testsupport::AppFixture app;
            flagNuvoraSpots = Flagpotaspots = false;
            testsupport::ModalAnswerer answer;
            testsupport::showMainWindow();
            QVERIFY2(formNuvora->windowTitle().startsWith(QStringLiteral("VK9XYZ's ")), qPrintable(formNuvora->windowTitle()));
            QCOMPARE(MyGrid, QStringLiteral("QF56"));
            QCOMPARE(clactivatorcall, TColor(255));
            QCOMPARE(clhot, TColor(16711680));
            nuvini::WritenuvNIData();
            QCOMPARE(answer.count(), 0);
        }
        const QByteArray saved = readFile(path());
        QVERIFY2(saved.contains("My call=VK9XYZ\rMy Grid=QF56\r\n"), saved.constData());
        QVERIFY2(saved.contains("Activator call=255\rHot=16711680\r\n"), saved.constData());
    }

    // Values the operator quoted by hand to keep their blanks or quotes are read with them at start,
    // and Exit, with nothing changed, leaves their lines as they stand: the next start reads the
    // same key and uses the same folder (one whose name ends in a blank).
    void valuesQuotedByHandKeepTheirLinesAtTheEnd()
    {
        QTemporaryDir elsewhere;
        const QString files = elsewhere.filePath(QStringLiteral("KYT Files "));
        QVERIFY(QDir().mkpath(files));
        const QList<QByteArray> lines{"My API=\" KEEP KEY 123 \"\r\n", "My call=\"\"VK9\"\"\r\n", "My Grid='QF22'\r\n",
                                      "Hot=" + QByteArray(70, '0') + "255\r\n", "Files=\"" + files.toUtf8() + "\"\r\n"};
        writeFile(path(), "[Items]\r\n" + lines[0] + lines[1] + lines[2] + "[Colours]\r\n" + lines[3]
                              + "[Directories]\r\n" + lines[4]);
        for (int start = 0; start < 2; ++start) {
            testsupport::AppFixture app;
            flagNuvoraSpots = Flagpotaspots = false;
            testsupport::ModalAnswerer answer;
            testsupport::showMainWindow();
            QCOMPARE(nuvoraapiclient::MyApikey, QStringLiteral(" KEEP KEY 123 "));
            QCOMPARE(mycall, QStringLiteral("\"VK9\""));
            QCOMPARE(MyGrid, QStringLiteral("QF22"));
            QCOMPARE(clhot, TColor(255));
            QCOMPARE(Dirfiles, files);
            formNuvora->Close1->trigger();
            QCOMPARE(answer.count(), 1); // "Are you sure ?" alone
            const QByteArray saved = readFile(path());
            for (const QByteArray &line : lines)
                QVERIFY2(saved.contains("\n" + line), line.constData());
        }
    }

    // A file far beyond a few kilobytes (here a long section another program keeps) is still the
    // operator's settings file: read at start, and replaced by a save.
    void largeSettingsFileIsReadAtStartAndSaved()
    {
        QByteArray file = "[Items]\r\nMy call=VK3BIG\r\n[Colours]\r\nHot=0x123456\r\n"
                          "[Services]\r\nQRZ=http://127.0.0.1:9/qrz\r\n[Notes]\r\n";
        for (int i = 0; file.size() < 1024 * 1024; ++i)
            file += "note" + QByteArray::number(i) + "=" + QByteArray(100, 'n') + "\r\n";
        writeFile(path(), file);
        testsupport::AppFixture app;
        flagNuvoraSpots = Flagpotaspots = false;
        testsupport::ModalAnswerer answer;
        testsupport::showMainWindow();
        QCOMPARE(answer.count(), 0);
        QVERIFY2(formNuvora->windowTitle().startsWith(QStringLiteral("VK3BIG's ")), qPrintable(formNuvora->windowTitle()));
        QCOMPARE(clhot, TColor(0x123456));
        QCOMPARE(nuvini::ReadServiceAddresses(path()).qrz, QStringLiteral("http://127.0.0.1:9/qrz"));

        mycall = QStringLiteral("VK3NEW");
        settings::FormSettings->SpeedButtonSave->click();
        QCOMPARE(answer.count(), 0);
        const QByteArray saved = readFile(path());
        QVERIFY(saved.contains("My call=VK3NEW\r\n"));
        QVERIFY(saved.contains(file.mid(file.indexOf("[Notes]"))));
    }

    // A settings file that is there but cannot be read is reported at start, not met with the
    // built-in settings in silence (a later save would not replace it either).
    void unreadableSettingsFileIsReportedAtStart_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder") << "folder" << "It is a folder, not an ordinary file.";
        QTest::newRow("beyond the size bound") << "too large" << "The file is larger than 16 MiB.";
        // Opened to read, a FIFO waits for a writer: the program would never show its window.
        QTest::newRow("a FIFO") << "FIFO" << "It is a FIFO, not an ordinary file.";
        // Read as UTF-16, its mark's first bytes, it would give every setting its default.
        QTest::newRow("UTF-32") << "UTF-32" << "The file is in UTF-32, which this program does not read.";
    }
    void unreadableSettingsFileIsReportedAtStart()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const auto removeFolder = qScopeGuard([&] { QDir(path()).removeRecursively(); });
        std::unique_ptr<testsupport::BlockingFifo> fifo;
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(path()));
        } else if (kind == "FIFO") {
            fifo = std::make_unique<testsupport::BlockingFifo>(path());
            if (!fifo->made())
                QSKIP("this system makes no FIFOs");
        } else if (kind == "UTF-32") {
            writeFile(path(), QByteArray("\xFF\xFE\0\0", 4)
                                  + QByteArray(QStringEncoder(QStringEncoder::Utf32LE).encode(u"[Items]\r\nMy call=VK3BIG\r\n")));
        } else {
            writeFile(path(), "[Items]\r\nMy call=VK3BIG\r\n");
            QFile f(path());
            QVERIFY(f.resize(platform::IniFile::maxFileSize + 1));
        }
        testsupport::AppFixture app;
        flagNuvoraSpots = Flagpotaspots = false;
        testsupport::ModalAnswerer answer;
        testsupport::showMainWindow();
        QCOMPARE(answer.count(), 1);
        QCOMPARE(answer.last().title, QStringLiteral("KYT Log error"));
        QCOMPARE(answer.last().text, QStringLiteral("Loading ini file\n") + reason);
        QVERIFY(formNuvora->isVisible());
        QVERIFY(formNuvora->windowTitle().startsWith(QStringLiteral("MYCALL's ")));
        QVERIFY(formNuvora->Timer1->isActive()); // the program runs on
        if (fifo)
            QVERIFY2(!fifo->readerWaited(), "the start waited for a writer on the FIFO");
    }

    // The end of the program saves only over a file it has read: one the start could not read was
    // reported then, and the operator may mend it while the program runs. A "Load" that reads it, or
    // a "Save" the operator asks for, lets the end save again; a missing file is created at the end.
    void endSavesOnlyOverAFileTheProgramRead_data()
    {
        QTest::addColumn<QString>("start");  // what the start finds
        QTest::addColumn<QString>("button"); // the settings dialog's button pressed after the mend
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("saved");
        QTest::newRow("too large, mended, Exit") << "too large" << "" << "Exit" << false;
        QTest::newRow("too large, mended, close box") << "too large" << "" << "close box" << false;
        QTest::newRow("a folder, mended, Exit") << "folder" << "" << "Exit" << false;
        QTest::newRow("too large, mended, Load, Exit") << "too large" << "Load" << "Exit" << true;
        QTest::newRow("too large, mended, Save") << "too large" << "Save" << "Exit" << true;
        QTest::newRow("no file, Exit") << "missing" << "" << "Exit" << true;
        QTest::newRow("a value refused, Exit") << "value refused" << "" << "Exit" << true;
    }
    void endSavesOnlyOverAFileTheProgramRead()
    {
        QFETCH(QString, start);
        QFETCH(QString, button);
        QFETCH(QString, end);
        QFETCH(bool, saved);
        const auto removeFolder = qScopeGuard([&] { QDir(path()).removeRecursively(); });
        const QByteArray mended = "[Items]\r\nMy API=mended-key\r\nMy call=VK3MND\r\n";
        if (start == "too large") {
            writeFile(path(), "[Items]\r\nMy call=VK3BIG\r\n");
            QFile f(path());
            QVERIFY(f.resize(platform::IniFile::maxFileSize + 100));
        } else if (start == "folder") {
            QVERIFY(QDir().mkpath(path()));
        } else if (start == "value refused") {
            writeFile(path(), mended + "[Alerts]\r\nDate=-3\r\n");
        }
        testsupport::AppFixture app;
        flagNuvoraSpots = Flagpotaspots = false;
        testsupport::ModalAnswerer answer;
        testsupport::showMainWindow();
        QCOMPARE(answer.count(), start == "missing" ? 0 : 1); // the start's report
        if (start == "too large" || start == "folder") {
            QDir(path()).removeRecursively();
            QFile::remove(path());
            writeFile(path(), mended);
        }
        if (button == "Load")
            settings::FormSettings->SpeedButtonLoad->click();
        else if (button == "Save")
            settings::FormSettings->SpeedButtonSave->click();
        answer.clear();
        if (end == "Exit")
            formNuvora->Close1->trigger();
        else
            QVERIFY(formNuvora->close());
        QCOMPARE(app.terminations(), 1);
        QCOMPARE(answer.count(), 1); // "Are you sure ?", and no box of a save
        const QByteArray file = readFile(path());
        if (!saved) {
            QCOMPARE(file, mended);
            return;
        }
        QVERIFY2(file.contains("POTA_WFF=QMT8RXVHD2NEYC4FS\r\n"), file.left(200).constData());
        if (start != "missing" && button != "Save")
            QVERIFY2(file.contains("My API=mended-key\r\nMy call=VK3MND\r\n"), file.left(200).constData());
    }

    // A settings file that is a link to a file not there yet is a file to create, as a missing one
    // is: the start says nothing, and Exit or the dialog's "Save" creates the file the link names,
    // which a relative target names from the folder the link really stands in; the link stays a
    // link. A link whose target's folder is not there is a file that cannot be read: the start
    // names why, Exit writes nothing, and "Save" names why it could not.
    void aLinkToASettingsFileNotThereYetIsCreated_data()
    {
        QTest::addColumn<QString>("settings"); // the settings file's path in the test folder
        QTest::addColumn<QString>("target");   // the link's target as written; @ is the test folder
        QTest::addColumn<QString>("end");      // "Exit" or "Save"
        QTest::addColumn<QString>("created");  // the file the save creates; empty for none
        QTest::newRow("absolute target, Exit") << "KYTNuv.ini" << "@/conf/real.ini" << "Exit" << "conf/real.ini";
        QTest::newRow("relative target, Save") << "KYTNuv.ini" << "conf/real.ini" << "Save" << "conf/real.ini";
        QTest::newRow("a link to a link, Exit") << "KYTNuv.ini" << "hop.ini" << "Exit" << "conf/real.ini";
        // prog is a link to real/bin: ".." leads to real, which has a folder etc, not back to the
        // test folder, which has none.
        QTest::newRow("through a linked folder, .. in the target, Exit")
            << "prog/KYTNuv.ini" << "../etc/real.ini" << "Exit" << "real/etc/real.ini";
        QTest::newRow("the target's folder not there, Exit") << "KYTNuv.ini" << "gone/real.ini" << "Exit" << "";
        QTest::newRow("the target's folder not there, Save") << "KYTNuv.ini" << "gone/real.ini" << "Save" << "";
    }
    void aLinkToASettingsFileNotThereYetIsCreated()
    {
#ifndef Q_OS_UNIX
        QSKIP("needs relative links");
#else
        QFETCH(QString, settings);
        QFETCH(QString, target);
        QFETCH(QString, end);
        QFETCH(QString, created);
        QTemporaryDir folder;
        const QDir top(folder.path());
        const auto link = [&top](const QString &to, const QString &at) {
            return ::symlink(QFile::encodeName(to).constData(), QFile::encodeName(top.filePath(at)).constData()) == 0;
        };
        QVERIFY(top.mkpath(QStringLiteral("conf")) && top.mkpath(QStringLiteral("real/bin"))
                && top.mkpath(QStringLiteral("real/etc")));
        QVERIFY(link(QStringLiteral("real/bin"), QStringLiteral("prog")));
        QVERIFY(link(QStringLiteral("conf/real.ini"), QStringLiteral("hop.ini")));
        target.replace(QLatin1Char('@'), top.path());
        QVERIFY(link(target, settings));
        platform::setSettingsFilePath(top.filePath(settings));
        const QString notThere = QString::fromLocal8Bit(std::strerror(ENOENT));

        testsupport::AppFixture app;
        flagNuvoraSpots = Flagpotaspots = false;
        testsupport::ModalAnswerer answer;
        testsupport::showMainWindow();
        if (created.isEmpty()) {
            QCOMPARE(answer.count(), 1);
            QCOMPARE(answer.last().text, QStringLiteral("Loading ini file\n") + notThere);
        } else {
            QCOMPARE(answer.count(), 0);
        }
        answer.clear();
        mycall = QStringLiteral("VK3LNK");
        if (end == "Save")
            settings::FormSettings->SpeedButtonSave->click();
        else
            formNuvora->Close1->trigger();
        if (end == "Exit") {
            QCOMPARE(answer.count(), 1); // "Are you sure ?", and no box of a save
        } else if (created.isEmpty()) {
            QCOMPARE(answer.count(), 1);
            QCOMPARE(answer.last().text, QStringLiteral("Saving ini file\n") + notThere);
        } else {
            QCOMPARE(answer.count(), 0);
        }

        char written[4096];
        const ssize_t n = ::readlink(QFile::encodeName(top.filePath(settings)).constData(), written, sizeof written);
        QCOMPARE(QFile::decodeName(QByteArray(written, n < 0 ? 0 : int(n))), target); // still the link
        QStringList files;
        for (const char *candidate : {"conf/real.ini", "real/etc/real.ini", "etc", "gone"})
            if (QFileInfo::exists(top.filePath(QString::fromLatin1(candidate))))
                files << QString::fromLatin1(candidate);
        QCOMPARE(files, created.isEmpty() ? QStringList() : QStringList{created});
        if (!created.isEmpty())
            QCOMPARE(testsupport::readIni(top.filePath(created)).value("Items").value("My call"), QStringLiteral("VK3LNK"));
#endif
    }

    // A stored data folder that is not there at this start (a stick not plugged in, a share not yet
    // up, a copy of the program elsewhere since removed) gives way to the folder beside the program
    // for this run: the saves and file dialogs use that. The file keeps the stored folder, written
    // back by Exit and by the dialog's "Save", so the next start that finds it uses it again. A
    // stored folder that is there is used.
    void goneDataFoldersGiveWayToThoseBesideTheProgram_data()
    {
        QTest::addColumn<bool>("storedThere");
        QTest::addColumn<QString>("save"); // how the settings are saved: "Exit" or "Save"
        QTest::newRow("the stored folders are gone, Exit") << false << "Exit";
        QTest::newRow("the stored folders are gone, Save") << false << "Save";
        QTest::newRow("the stored folders are there, Exit") << true << "Exit";
    }
    void goneDataFoldersGiveWayToThoseBesideTheProgram()
    {
        QFETCH(bool, storedThere);
        QFETCH(QString, save);
        QTemporaryDir elsewhere;
        const QString storedFiles = elsewhere.filePath(QStringLiteral("stick/KYT/Files"));
        const QString storedSounds = elsewhere.filePath(QStringLiteral("stick/KYT/Sounds"));
        if (storedThere)
            QVERIFY(QDir().mkpath(storedFiles) && QDir().mkpath(storedSounds));
        writeFile(path(), ("[Directories]\r\nFiles=" + storedFiles + "\r\nSounds=" + storedSounds + "\r\n").toUtf8());
        {
            testsupport::AppFixture app;
            flagNuvoraSpots = Flagpotaspots = false;
            testsupport::ModalAnswerer answer;
            testsupport::showMainWindow();
            const QString files = storedThere ? storedFiles : QDir(app.appDir()).filePath(QStringLiteral("Files"));
            const QString sounds = storedThere ? storedSounds : QDir(app.appDir()).filePath(QStringLiteral("Sounds"));
            QCOMPARE(DirSounds, sounds);

            formNuvora->PageControl1->setCurrentWidget(formNuvora->TabSheet3);
            platform::setMemoLines(formNuvora->Memo1, {QStringLiteral("api line")});
            QVERIFY(testsupport::chooseMenuItem(testsupport::openContextMenu(formNuvora->Memo1->viewport()), {"Savetofile1"}));
            QCOMPARE(readFile(files + QStringLiteral("/URLAPI Response.txt")), QByteArray("api line\r\n"));
            QString offered;
            platform::setSaveFileChooser([&offered](const platform::FileDialogRequest &r) {
                offered = r.directory;
                return QString();
            });
            QVERIFY(testsupport::chooseMenuItem(testsupport::openContextMenu(formNuvora->sgPOTAlog->viewport()),
                                                {"SavePOTAlogtocsvfile1"}));
            QCOMPARE(offered, files);

            if (save == "Save") {
                settings::FormSettings->SpeedButtonSave->click();
                QCOMPARE(answer.count(), 0);
                QCOMPARE(Dirfiles, files); // the run goes on with the folders it uses
            } else {
                formNuvora->Close1->trigger();
                QCOMPARE(answer.count(), 1); // "Are you sure ?" alone
            }
            const auto ini = testsupport::readIni(path());
            QCOMPARE(ini.value("Directories").value("Files"), storedFiles);
            QCOMPARE(ini.value("Directories").value("Sounds"), storedSounds);
        }

        QVERIFY(QDir().mkpath(storedFiles) && QDir().mkpath(storedSounds)); // the stick is back
        testsupport::AppFixture restarted;
        flagNuvoraSpots = Flagpotaspots = false;
        testsupport::showMainWindow();
        QCOMPARE(Dirfiles, storedFiles);
        QCOMPARE(DirSounds, storedSounds);
    }

    // The settings file knows the windows only as they are handed in: stand-ins for each take the
    // stored bounds, page, widths, tick and flag, and the rows of a window not handed in are refused
    // and named.
    void loadReachesTheWindowsHandedIn_data()
    {
        QTest::addColumn<bool>("debugHandedIn");
        QTest::newRow("every window handed in") << true;
        QTest::newRow("the debug window missing") << false;
    }
    void loadReachesTheWindowsHandedIn()
    {
        QFETCH(bool, debugHandedIn);
        testsupport::AppFixture app(false);
        QWidget main, dialog, udp, debug;
        QTabWidget pages;
        for (int i = 0; i < 3; ++i)
            pages.addTab(new QWidget, QString::number(i));
        StringGrid spots, pota, potaLog;
        nuvgrid::nuvgrid_initializeStringgridsports(&spots);
        nuvgrid::nuvgrid_InitializePOTAGrid(&pota);
        nuvgrid::nuvgrid_InitializePOTALogGrid(&potaLog);
        QTreeWidget alerts;
        alerts.setColumnCount(8);
        QCheckBox keyTick;
        bool &udpMessages = udplink::Flag_debugUDP;
        const bool udpMessagesBefore = std::exchange(udpMessages, false);
        const auto restoreUdpMessages = qScopeGuard([&] { udpMessages = udpMessagesBefore; });
        int quietPage = -1;
        nuvini::setWindows({&main, &pages, [&quietPage](int page) { quietPage = page; }, &spots, &pota, &potaLog,
                            &alerts, &dialog, &keyTick, &udp, debugHandedIn ? &debug : nullptr});
        const auto handBack = qScopeGuard([] { nuvini::setWindows({}); });
        const int debugTop = debug.y();
        writeFile(path(), "[Form]\r\nNuv Left=12\r\nActiveTab=2\r\nSettings Width=333\r\nHide APIkey=1\r\n"
                          "Debug Top=44\r\n[POTA log Col width]\r\nName=55\r\n[Alerts]\r\nTime=77\r\n"
                          "[UDPInterface]\r\nheight=222\r\n[UDP]\r\nShow messages=1\r\n");
        QString refused;
        QCOMPARE(nuvini::ReadnuvINIData(&refused), debugHandedIn);
        QCOMPARE(refused.section(QLatin1Char('\n'), 0, 0), debugHandedIn ? QString() : QStringLiteral("[Form] Debug Top=44"));
        QCOMPARE(main.x(), 12);
        QCOMPARE(quietPage, 2);
        QCOMPARE(potaLog.colWidth(nuvgrid::COL_potalogNAME), 55);
        QCOMPARE(alerts.columnWidth(1), 77);
        // Outer sizes: a window never shown is taken to get the frame a new window gets.
        const QMargins frame = platform::newWindowFrame();
        QCOMPARE(dialog.width(), 333 - frame.left() - frame.right());
        QVERIFY(keyTick.isChecked());
        QCOMPARE(udp.height(), 222 - frame.top() - frame.bottom());
        QVERIFY(udpMessages);
        QCOMPARE(debug.y(), debugHandedIn ? 44 : debugTop);
    }

    void serviceAddressesComeFromTheServicesSection()
    {
        writeFile(path(), "[Services]\r\nNuvora API=http://127.0.0.1:8080/api/\r\nPOTA API=\r\n");
        nuvini::initialization();
        const services::Addresses a = services::addresses();
        services::setAddresses(services::defaults());
        QCOMPARE(a.nuvoraApi, QStringLiteral("http://127.0.0.1:8080/api/"));
        QCOMPARE(a.potaApi, QString()); // an empty address is kept and fails as a request
        QCOMPARE(a.qrz, QStringLiteral("https://www.qrz.com"));
        QCOMPARE(a.nuvoraWeb, QStringLiteral("http://nuvora.invalid"));
    }
};

KYT_TEST_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
