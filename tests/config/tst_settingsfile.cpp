// The settings file: every setting survives a save and a restart, the file's edge cases, and the
// service addresses it holds for the deployment.

#include "appfixture.h"
#include "kytcommons.h"
#include "kytdebug.h"
#include "kytmisc.h"
#include "modalanswerer.h"
#include "nuvapi.h"
#include "nuvgrid.h"
#include "nuvini.h"
#include "nuvoraapiclient.h"
#include "inifile.h"
#include "services.h"
#include "settings.h"
#include "testmain.h"
#include "udpinterface.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace kytmisc;
using nuvoraapiclient::formNuvora;

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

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
        {"sound siginlog", nuvapi::FlagSoundSiginlog}, {"udp messages", udpinterface::Flag_debugUDP},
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

// Gives every value the settings file keeps a value other than its start value.
void changeEverySetting()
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
                       &nuvapi::FlagSoundSiginlog, &udpinterface::Flag_debugUDP})
        *flag = !*flag;
    settings::FormSettings->CheckBoxAPIkey->toggle();
    TColor c = 0x010203;
    for (TColor *colour : {&COLOR_SOTA, &COLOR_WWFF, &COLOR_POTA, &COLOR_SIOTA, &COLOR_SHIRES, &COLOR_SANPCPA,
                           &COLOR_KRMNPA, &clsigworked, &clsignotworked, &clactivatorcall, &clhot, &clwarm,
                           &clfaded, &clcold, &cldead, &clError, &clwsjt, &cldifference})
        *colour = c += 0x010101;
    Dirfiles = QStringLiteral("/tmp/my files/");
    DirSounds = QStringLiteral("/tmp/my sounds/");
    settings::FormSettings->setGeometry(101, 102, 703, 504);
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
            changeEverySetting();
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
