// The real program, started the way its users start it: its own executable in a folder of its own
// with a settings file beside it that points the spot services at loopback stand-ins. The log and
// contest programs are played by sockets on loopback; everything is checked from outside the process.
// What a user does in the window is done by a driver library preloaded into the program (it runs
// offscreen, out of reach of any outside tool): it takes commands over a loopback socket and works
// the window with real clicks and key presses.

#include "blockingfifo.h"
#include "filehelpers.h"
#include "filesizelimit.h"
#include "inifile.h"
#include "internet.h"
#include "linkrig.h"
#include "loopbackhttpserver.h"
#include "nuvgrid.h"
#include "programdriver.h"
#include "spotstandins.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

using linktest::FakeSibling;
using testsupport::LoopbackHttpServer;
using testsupport::freeUdpPort;
using testsupport::readIni;
using testsupport::waitUntil;
using testsupport::WindowDriver;

namespace {

// The program always opens its listener on its built-in port (the settings file's port is read
// later, at the first show). Two runs of this test on one machine take turns through a lock; a port
// held by anything else (a running copy of the program) fails the test at once, saying so: the
// program would stop at its error box.
constexpr quint16 kListenerPort = 1949;

constexpr int kNuvoraDelaySeconds = 4;
constexpr int kPotaDelaySeconds = 3;

// Every datagram a stand-in sibling has received, gathered over the whole run.
struct SiblingStandIn {
    FakeSibling socket;
    QStringList received;
    bool waitFor(const QString &line, int ms)
    {
        return waitUntil(
            [&] {
                received << socket.take();
                return received.contains(line);
            },
            ms);
    }
};

const QString kMyCall = QStringLiteral("K9XYZ");

} // namespace

// Runs a command of a driver in a test function: fails the test when it fails.
#define DRIVE_WITH(driver, ...)                                                                              \
    do {                                                                                                     \
        const WindowDriver::Answer answer_ = (driver).call(__VA_ARGS__);                                     \
        QVERIFY2(answer_.ok, qPrintable(answer_.text));                                                      \
    } while (false)
#define DRIVE(...) DRIVE_WITH(m_driver, __VA_ARGS__)

// Another run needs the driver, and the first run ended.
#define NEED_OTHER_RUN()                                                                                     \
    do {                                                                                                     \
        if (WindowDriver::library().isEmpty())                                                               \
            QSKIP("the window driver cannot be preloaded here (Linux only) or was not built");               \
        if (!m_exited)                                                                                       \
            QSKIP("the first run still holds the listener port");                                           \
    } while (false)

// The driven checks need the driver in the program.
#define NEED_DRIVER()                                                                                        \
    do {                                                                                                     \
        if (WindowDriver::library().isEmpty())                                                               \
            QSKIP("the window driver cannot be preloaded here (Linux only) or was not built");               \
        QVERIFY2(m_driverUp || (m_driverUp = m_driver.waitConnected(30000)),                                 \
                 "the preloaded window driver did not connect");                                            \
    } while (false)

class TestWholeProgram : public QObject {
    Q_OBJECT

    QLockFile m_listenerLock{QDir::temp().filePath(QStringLiteral("kytnuv-listener-port.lock"))};
    QTemporaryDir m_folder;
    LoopbackHttpServer m_services;
    SiblingStandIn m_log;
    SiblingStandIn m_contest;
    WindowDriver m_driver;
    bool m_driverUp = false;
    QProcess m_program;
    QByteArray m_output;
    bool m_started = false;
    bool m_exited = false;

    // The stand-in services, and the stand-in log and contest programs with a free port of the
    // program's own: what keeps a run on loopback.
    QString servicesText() const
    {
        return QStringLiteral("[Services]\r\nNuvora API=%1/api/\r\nNuvora web=%1\r\nPOTA API=%1\r\nPOTA app=%1\r\n"
                              "QRZ=%1\r\nSOTA=%1\r\n")
            .arg(m_services.baseUrl());
    }
    QString portsText() const
    {
        return QStringLiteral("[UDP]\r\nPortLog=%1\r\nPortContest=%2\r\nPortCNuv=%3\r\n")
            .arg(m_log.socket.port(), m_contest.socket.port())
            .arg(freeUdpPort());
    }

    QString settingsText() const
    {
        return servicesText()
            // The settings file's delays have no lower limit (only the settings dialog has one).
            + QStringLiteral("[Spots]\r\nRefresh delay=%1\r\n[POTA]\r\nRefresh delay=%2\r\n")
                  .arg(kNuvoraDelaySeconds)
                  .arg(kPotaDelaySeconds)
            // The POTA page in front; a click on a row copies it into the panel and searches the log.
            + QStringLiteral("[Form]\r\nActiveTab=1\r\n[Items]\r\nMy call=%1\r\nMy Grid=QF56\r\nAdd [KYTlog]=1\r\n"
                             "Auto search log=1\r\nAuto copy spot to current spots=1\r\nAuto tune radio=0\r\n")
                  .arg(kMyCall)
            + portsText();
    }

    // Another run of the program, in a folder of its own with a copy of its own and the window
    // driver, once the first run has ended (until then it holds the listener port). The test puts
    // the settings file (or what stands in its place) in the folder before the start.
    struct OtherRun {
        QTemporaryDir folder;
        WindowDriver driver;
        QProcess program;
        QString settingsFile() const { return folder.filePath(QStringLiteral("KYTNuv.ini")); }
        ~OtherRun()
        {
            program.kill();
            program.waitForFinished(10000);
        }
    };
    void startOtherRun(OtherRun &run) { startOtherRun(run, m_program.processEnvironment()); }
    void startOtherRun(OtherRun &run, QProcessEnvironment env)
    {
        const QString copy = run.folder.filePath(QStringLiteral("KYTNuv"));
        std::error_code linkError; // a symbolic link would lead the program to the build folder's file
        std::filesystem::create_hard_link(qEnvironmentVariable("KYT_PROGRAM").toStdString(), copy.toStdString(), linkError);
        if (linkError)
            QVERIFY(QFile::copy(qEnvironmentVariable("KYT_PROGRAM"), copy));
        env.insert(QStringLiteral("KYT_WINDOW_DRIVER_PORT"), QString::number(run.driver.port()));
        run.program.setProcessEnvironment(env);
        run.program.setWorkingDirectory(run.folder.path());
        run.program.setProcessChannelMode(QProcess::MergedChannels);
        run.program.start(copy, {});
        QVERIFY2(run.program.waitForStarted(10000), qPrintable(run.program.errorString()));
        QVERIFY2(run.driver.waitConnected(30000), "the program never started its event loop");
    }

    // Waits until the other run has shown a box of this text, once.
    static void waitForBox(OtherRun &run, const QString &text)
    {
        QString boxes;
        QVERIFY2(waitUntil(
                     [&] {
                         boxes = run.driver.call({"boxes"}).text;
                         return boxes.contains(text);
                     },
                     20000),
                 qPrintable(boxes));
        QCOMPARE(boxes.count(text), 1);
    }

    // Waits until the other run's main window names this call in its caption.
    static void waitForCaption(OtherRun &run, const QString &call)
    {
        QString title;
        QVERIFY2(waitUntil(
                     [&] {
                         title = run.driver.call({"title", "LabelSBtime"}).text;
                         return title.startsWith(call + QStringLiteral("'s "));
                     },
                     10000),
                 qPrintable(title));
    }

    // Chooses Exit in the other run, answers "Are you sure ?" with OK, and waits for its end.
    static void exitOtherRun(OtherRun &run)
    {
        DRIVE_WITH(run.driver, {"answer", "Btnok"});
        run.driver.send({"menu", "Close1"});
        QVERIFY2(waitUntil([&] { return run.program.state() == QProcess::NotRunning; }, 20000),
                 "the program did not end after Exit");
        QCOMPARE(run.program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(run.program.exitCode() == 0, run.program.readAll().constData());
    }

    // When each request for this target arrived, in ms.
    QList<qint64> requestTimes(const QByteArray &target) const
    {
        QList<qint64> times;
        for (const testsupport::HttpRequest &r : m_services.requests())
            if (r.target == target)
                times << r.receivedAtMs;
        return times;
    }
    bool waitForRequests(const QByteArray &target, int count, int ms)
    {
        return waitUntil([&] { return requestTimes(target).size() >= count; }, ms);
    }

    // Clicks the site of the POTA grid's first row once the stand-in's spot is there.
    bool clickPotaRow()
    {
        const QStringList call{"celltext", "SGPota", QString::number(nuvgrid::kpotaActivator), "0"};
        if (!waitUntil([&] { return m_driver.call(call).text == QLatin1String("K1ABC"); }, 20000)) {
            qWarning("the POTA grid never showed the stand-in's spot");
            return false;
        }
        const WindowDriver::Answer clicked = m_driver.call({"cell", "SGPota", QString::number(nuvgrid::kpotaID), "0"});
        if (!clicked.ok)
            qWarning("%s", qPrintable(clicked.text));
        return clicked.ok;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_listenerLock.tryLock(240000), "another run of this test kept the listener port");
        {
            QUdpSocket probe;
            QVERIFY2(probe.bind(QHostAddress(QHostAddress::LocalHost), kListenerPort),
                     "the program's UDP listener port 1949 is held by another process (a running copy of "
                     "the program?): the program would stop at its error box, so it cannot be tested here");
        }
        // The program fetches spots only while it sees a connection, which it takes from a network
        // interface other than loopback; the stand-in services are on loopback all the same.
        QVERIFY2(platform::isInternetAvailable(),
                 "this machine has no network interface but loopback, so the program sees no internet "
                 "and fetches no spots: it cannot be tested whole here");
        QVERIFY(m_folder.isValid());

        using testsupport::jsonText;
        m_services.setJson("/api/ALL", jsonText({testsupport::nuvSpot("VK2ABC", "2024-05-01 14:25")}));
        const QString spotTime = QDateTime::currentDateTimeUtc().addSecs(-120).toString(Qt::ISODate).chopped(1);
        m_services.setJson("/spot/activator",
                           jsonText({testsupport::potaSpot("K1ABC", spotTime, {{"mode", "CW"}})}));
        m_services.setReply("/spot/", testsupport::HttpReply{200, "Success", {}});

        // The program's settings file is the executable's name with ".ini", so it runs from a copy.
        const QString program = qEnvironmentVariable("KYT_PROGRAM");
        QVERIFY2(QFile::exists(program), "KYT_PROGRAM names no executable");
        const QString copy = m_folder.filePath(QStringLiteral("KYTNuv"));
        std::error_code linkError;
        std::filesystem::create_hard_link(program.toStdString(), copy.toStdString(), linkError);
        if (linkError)
            QVERIFY(QFile::copy(program, copy));
        QFile ini(m_folder.filePath(QStringLiteral("KYTNuv.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(settingsText().toLatin1());
        ini.close();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (const QString driver = WindowDriver::library(); !driver.isEmpty()) {
            const QString preloaded = env.value(QStringLiteral("LD_PRELOAD"));
            env.insert(QStringLiteral("LD_PRELOAD"), preloaded.isEmpty() ? driver : preloaded + QLatin1Char(':') + driver);
            env.insert(QStringLiteral("KYT_WINDOW_DRIVER_PORT"), QString::number(m_driver.port()));
        }
        m_program.setProcessEnvironment(env);
        m_program.setWorkingDirectory(m_folder.path());
        m_program.setProcessChannelMode(QProcess::MergedChannels);
        connect(&m_program, &QProcess::readyRead, this, [this] { m_output += m_program.readAll(); });
        m_program.start(copy, {});
        QVERIFY2(m_program.waitForStarted(10000), qPrintable(m_program.errorString()));
        m_started = true;
    }

    // First, while the memo holds only what the start wrote.
    void udpWindowShowsThatTheListenerIsUpFromTheStart()
    {
        NEED_DRIVER();
        DRIVE({"menu", "est1", "DisplayUDPinterface1"});
        const WindowDriver::Answer memo = m_driver.call({"text", "TFormUDPInterface/Memo1"});
        QVERIFY2(memo.ok, qPrintable(memo.text));
        QCOMPARE(memo.text.section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("UDP Server Connected Listening on 127.0.0.1 port %1").arg(kListenerPort));
    }

    void announcesItselfToContestAndLogOnTheirSettingsFilePorts()
    {
        QVERIFY2(m_contest.waitFor(QStringLiteral("KYTNuv,KYTContest,0,HELLO\r\n"), 20000),
                 qPrintable(m_contest.received.join('|') + QString::fromLocal8Bit(m_output)));
        QVERIFY2(m_log.waitFor(QStringLiteral("KYTNuv,KYTLog,0,HELLO\r\n"), 5000), qPrintable(m_log.received.join('|')));
    }

    void answersTheLogProgramsHelloWithOn()
    {
        m_log.received.clear();
        m_log.socket.sendTo("KYTLog,KYTNuv,0,HELLO\r\n", kListenerPort);
        QVERIFY2(m_log.waitFor(QStringLiteral("KYTNuv,KYTLog,0,ON\r\n"), 5000), qPrintable(m_log.received.join('|')));
    }

    void answersStillAfterMalformedDatagrams()
    {
        const QList<QByteArray> malformed{"",
                                          "KYTLog",
                                          "KYTLog,KYTNuv",
                                          "KYTLog,KYTNuv,0,",
                                          "KYTLog,KYTNuv,Search_Result",
                                          "KYTRadio,KYTNuv,Mode and Power,",
                                          "KYTRadio,KYTNuv,Set Band,99999999999999999999",
                                          "KYTLink,KYTNuv,Wsjt,,",
                                          QByteArray("KYTLog,KYTNuv,0,\0HELLO", 22),
                                          "\xff\xfe\x80,\x81,\x82,\x83",
                                          "KYTLink,KYTNuv,Wsjt,20," + QByteArray(60000, 'W')};
        for (const QByteArray &d : malformed)
            m_log.socket.sendTo(d, kListenerPort);
        m_log.received.clear();
        m_log.socket.sendTo("KYTLog,KYTNuv,0,HELLO\r\n", kListenerPort);
        QVERIFY2(m_log.waitFor(QStringLiteral("KYTNuv,KYTLog,0,ON\r\n"), 10000), qPrintable(m_log.received.join('|')));
    }

    void fetchesBothListsAtStart()
    {
        QVERIFY2(waitForRequests("/api/ALL", 1, 20000), qPrintable(m_services.targets().join(' ')));
        QVERIFY2(waitForRequests("/spot/activator", 1, 20000), qPrintable(m_services.targets().join(' ')));
    }

    void fetchesEachListAgainWhenItsCountdownEnds_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("delaySeconds");
        QTest::newRow("Nuvora") << QByteArray("/api/ALL") << kNuvoraDelaySeconds;
        QTest::newRow("POTA") << QByteArray("/spot/activator") << kPotaDelaySeconds;
    }
    void fetchesEachListAgainWhenItsCountdownEnds()
    {
        QFETCH(QByteArray, target);
        QFETCH(int, delaySeconds);
        QVERIFY2(waitForRequests(target, 3, (3 * delaySeconds + 10) * 1000), qPrintable(m_services.targets().join(' ')));
        // A countdown of n ticks of one second: never sooner than n - 1 s after the last fetch.
        const QList<qint64> times = requestTimes(target);
        for (int i = 1; i < 3; ++i)
            QVERIFY2(times[i] - times[i - 1] >= (delaySeconds - 1) * 1000,
                     qPrintable(QStringLiteral("fetched again after %1 ms").arg(times[i] - times[i - 1])));
    }

    void showsTheLogsAnswerToTheSearchOfAClickedRow()
    {
        NEED_DRIVER();
        // Searches go out only while the log program is linked.
        m_log.received.clear();
        m_log.socket.sendTo("KYTLog,KYTNuv,0,HELLO\r\n", kListenerPort);
        QVERIFY2(m_log.waitFor(QStringLiteral("KYTNuv,KYTLog,0,ON\r\n"), 10000), qPrintable(m_log.received.join('|')));
        m_log.received.clear();
        QVERIFY(clickPotaRow());
        // The automatic search of the clicked site goes to the log program, which answers it.
        QVERIFY2(m_log.waitFor(QStringLiteral("KYTNuv,KYTLog,Search log,Find Sig,POTA,US-0001,14.074000,CW\r\n"), 10000),
                 qPrintable(m_log.received.join('|')));
        m_log.socket.sendTo("KYTLog,KYTNuv,Search_Result,x,In log,Not in log,In log\r\n", kListenerPort);
        const QStringList expected{"Sig worked", "Band not worked", "Mode worked"};
        QStringList shown;
        const bool answered = waitUntil(
            [&] {
                shown.clear();
                for (const char *box : {"EditSig", "EditBand", "EditMode"})
                    shown << m_driver.call({"text", box}).text;
                return shown == expected;
            },
            10000);
        QVERIFY2(answered, qPrintable(shown.join('|')));
    }

    void logsTheContactOfAClickedRowAsTheLogProgramReceivesIt()
    {
        NEED_DRIVER();
        QVERIFY(clickPotaRow());
        DRIVE({"type", "Editlogcomments", "nice one"});
        m_log.received.clear();
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        DRIVE({"click", "SpeedButtonLogit"});
        const QString prefix = QStringLiteral("KYTNuv,<Command:3>LOG ");
        QString record;
        QVERIFY2(waitUntil(
                     [&] {
                         m_log.received << m_log.socket.take();
                         for (const QString &line : std::as_const(m_log.received))
                             if (line.startsWith(prefix))
                                 record = line;
                         return !record.isEmpty();
                     },
                     10000),
                 qPrintable(m_log.received.join('|')));
        const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(1);

        // The date and time are the clock's when the button was pressed.
        static const QRegularExpression stamp(QStringLiteral("<qso_date:8>(\\d{8}) <time_on:4>(\\d{4}):(\\d{2}) "));
        const QRegularExpressionMatch m = stamp.match(record);
        QVERIFY2(m.hasMatch(), qPrintable(record));
        const QDateTime logged(QDate::fromString(m.captured(1), QStringLiteral("yyyyMMdd")),
                               QTime::fromString(m.captured(2) + m.captured(3), QStringLiteral("HHmmss")), Qt::UTC);
        QVERIFY2(logged >= before.addMSecs(-before.time().msec()) && logged <= after,
                 qPrintable(logged.toString(Qt::ISODate)));
        record.replace(m.capturedStart(), m.capturedLength(), QStringLiteral("<qso_date:8>D <time_on:4>T "));
        QCOMPARE(record, prefix + QStringLiteral(" <call:5>K1ABC <gridsquare:6>FN31pr <qso_date:8>D <time_on:4>T <mode:2>CW"
                                                 " <band:3>20M <FREQ:9>14.074000 <rst_sent:3>599 <rst_rcvd:3>599"
                                                 " <comment:8>nice one <my_gridsquare:4>QF56 <SIG:4>POTA"
                                                 " <SIG_INFO:7>US-0001 <EOR>\r\n"));
    }

    void spotsTheClickedRowAgainWithTheTypedComment()
    {
        NEED_DRIVER();
        QVERIFY(clickPotaRow());
        DRIVE({"type", "Editpotaspotcomments", "  tnx fer park "});
        DRIVE({"click", "SpeedButtonsubmitpotaspot"});
        const auto posted = [&] {
            QList<testsupport::HttpRequest> found;
            for (const testsupport::HttpRequest &r : m_services.requests())
                if (r.method == "POST")
                    found << r;
            return found;
        };
        QVERIFY2(waitUntil([&] { return !posted().isEmpty(); }, 10000), qPrintable(m_services.targets().join(' ')));
        const testsupport::HttpRequest spot = posted().first();
        QCOMPARE(spot.target, QByteArray("/spot/"));
        QCOMPARE(spot.body, QByteArray(R"({"activator":"K1ABC","reference":"US-0001","frequency":"14.074000","mode":"CW",)"
                                       R"("spotter":"K9XYZ","comments":"tnx fer park [KYT Nuv]"})"));
        QCOMPARE(spot.headers.value("origin"), m_services.baseUrl().toLatin1());
    }

    void savesItsSettingsWhenTheUserChoosesExit()
    {
        NEED_DRIVER();
        const WindowDriver::Answer boxes = m_driver.call({"boxes"});
        QVERIFY2(boxes.ok && boxes.text.isEmpty(), qPrintable("boxes shown before: " + boxes.text));
        // A setting the user changes on the way: the settings file ticked it.
        DRIVE({"click", "CheckBoxcopytocurrentspot"});
        // "Exit" asks first.
        DRIVE({"answer", "Btnok"});
        m_driver.send({"menu", "Close1"});
        QVERIFY2(waitUntil([&] { return m_program.state() == QProcess::NotRunning; }, 20000),
                 "the program did not end after Exit");
        m_exited = true;
        QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_program.exitCode(), 0);
        QVERIFY2(m_log.waitFor(QStringLiteral("KYTNuv,KYTLog,0,OFF\r\n"), 5000), qPrintable(m_log.received.join('|')));
        QVERIFY2(m_contest.waitFor(QStringLiteral("KYTNuv,KYTContest,0,OFF\r\n"), 5000),
                 qPrintable(m_contest.received.join('|')));

        const auto ini = readIni(m_folder.filePath(QStringLiteral("KYTNuv.ini")));
        const QString base = m_services.baseUrl();
        const QList<std::tuple<QString, QString, QString>> expected{
            // kept from the file as it was
            {"Services", "Nuvora API", base + "/api/"},
            {"Services", "POTA API", base},
            {"UDP", "PortLog", m_log.socket.port()},
            {"UDP", "PortContest", m_contest.socket.port()},
            {"Spots", "Refresh delay", QString::number(kNuvoraDelaySeconds)},
            {"POTA", "Refresh delay", QString::number(kPotaDelaySeconds)},
            {"Items", "My call", kMyCall},
            {"Items", "Add [KYTlog]", "1"},
            {"Form", "ActiveTab", "1"},
            // changed by the run
            {"Items", "Auto copy spot to current spots", "0"},
            // written on every save
            {"Items", "POTA_WFF", "QMT8RXVHD2NEYC4FS"},
        };
        for (const auto &[section, key, value] : expected)
            QVERIFY2(ini.value(section).contains(key) && ini.value(section).value(key) == value,
                     qPrintable(QStringLiteral("[%1] %2=%3").arg(section, key, ini.value(section).value(key))));
        QVERIFY(ini.value("Form").value("Nuv Width").toInt() > 0);
    }

    // A FIFO in the settings file's place: the program does not wait on it for a writer (it never
    // would show its window), but starts, shows its window and says in its box what is wrong.
    void startsWithAFifoInTheSettingsFilesPlace()
    {
        NEED_OTHER_RUN();
        OtherRun run;
        // Let go of a waiting reader only long after the test has given up on the window.
        testsupport::BlockingFifo fifo(run.settingsFile(), std::chrono::seconds(120));
        if (!fifo.made())
            QSKIP("this system makes no FIFOs");
        // Stopped while the box is open (when run ends), before the first fetches would go to the
        // built-in service addresses.
        startOtherRun(run);
        if (QTest::currentTestFailed())
            return;
        waitForBox(run, QStringLiteral("KYT Log error|Loading ini file\nIt is a FIFO, not an ordinary file."));
        // The main window is on the screen under the box.
        const WindowDriver::Answer shown = run.driver.call({"title", "LabelSBtime"});
        QVERIFY2(shown.ok, qPrintable(shown.text));
    }

    // A settings file the start could not read is not written when the program ends: the operator
    // was told at start, and may have mended the file meanwhile. Such a start knows no service
    // addresses, so every request goes to a proxy on a closed loopback port, never outside.
    void aFileTheStartCouldNotReadIsNotWrittenAtExit()
    {
        NEED_OTHER_RUN();
        OtherRun run;
        {
            QFile tooLarge(run.settingsFile());
            QVERIFY(tooLarge.open(QIODevice::WriteOnly));
            QVERIFY(tooLarge.write((servicesText() + portsText()).toUtf8()) > 0);
            QVERIFY(tooLarge.resize(platform::IniFile::maxFileSize + 100));
        }
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString deadProxy = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        QProcessEnvironment env = m_program.processEnvironment();
        for (const char *name : {"no_proxy", "NO_PROXY"})
            env.remove(QString::fromLatin1(name));
        for (const char *name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
            env.insert(QString::fromLatin1(name), deadProxy);
        startOtherRun(run, env);
        if (QTest::currentTestFailed())
            return;
        DRIVE_WITH(run.driver, {"answer", "Btnok"});
        waitForBox(run, QStringLiteral("KYT Log error|Loading ini file\n"));
        const QByteArray mended = "[Items]\r\nMy API=mended-key\r\nMy call=VK3MND\r\n";
        testsupport::writeFile(run.settingsFile(), mended);
        // The first requests fail at the proxy; their error box is closed unanswered after a while.
        waitForBox(run, QStringLiteral("closed unanswered"));
        QTest::qWait(1000);
        exitOtherRun(run);
        QCOMPARE(testsupport::readFile(run.settingsFile()), mended);
    }

    // A settings file of UTF-8 lines with one line another program wrote in Latin-1 is read a
    // line at a time, each in its own encoding, and Exit leaves the lines it does not change as
    // they were.
    void aFileOfMixedEncodingsReadsAsWritten()
    {
        NEED_OTHER_RUN();
        OtherRun run;
        const QByteArray latin1Line = ";caf\xe9 noted by another program\r\n";
        testsupport::writeFile(run.settingsFile(),
                               (servicesText() + portsText()
                                + QStringLiteral("[Items]\r\nMy call=VK9\u00d6X\r\nNuv Spots=0\r\nPOTA Spots=0\r\n"))
                                       .toUtf8()
                                   + latin1Line);
        startOtherRun(run);
        if (QTest::currentTestFailed())
            return;
        waitForCaption(run, QStringLiteral("VK9\u00d6X"));
        exitOtherRun(run);
        const QByteArray saved = testsupport::readFile(run.settingsFile());
        QVERIFY2(saved.contains("My call=VK9\xc3\x96X\r\n"), saved.left(400).constData());
        QVERIFY(saved.contains(latin1Line));
    }

    // A value the program cannot apply costs no other setting: the start names it in its one box
    // and reads the operator's key and identity all the same, and Exit keeps them in the file.
    void aRefusedValueCostsNoOtherSetting()
    {
        NEED_OTHER_RUN();
        OtherRun run;
        testsupport::writeFile(run.settingsFile(),
                               (servicesText() + portsText()
                                + QStringLiteral("[Alerts]\r\nDate=-3\r\n[Items]\r\nMy API=s3cret-key\r\n"
                                                 "My call=VK7BAD\r\nMy Grid=QE38\r\nNuv Spots=0\r\nPOTA Spots=0\r\n"))
                                   .toUtf8());
        startOtherRun(run);
        if (QTest::currentTestFailed())
            return;
        DRIVE_WITH(run.driver, {"answer", "Btnok"});
        waitForBox(run, QStringLiteral("KYT Log error|Loading ini file\n[Alerts] Date=-3"));
        waitForCaption(run, QStringLiteral("VK7BAD"));
        QCOMPARE(run.driver.call({"boxes"}).text.count(QStringLiteral("Loading ini file")), 1);
        exitOtherRun(run);
        const auto items = readIni(run.settingsFile()).value(QStringLiteral("Items"));
        QCOMPARE(items.value(QStringLiteral("My API")), QStringLiteral("s3cret-key"));
        QCOMPARE(items.value(QStringLiteral("My call")), QStringLiteral("VK7BAD"));
        QCOMPARE(items.value(QStringLiteral("My Grid")), QStringLiteral("QE38"));
    }

    // Under a file-size limit (ulimit -f) a save that would pass it fails as on a full disk: the
    // settings dialog's "Save" says why in its box and leaves the file as it was, and Exit still
    // ends the program normally.
    void aFileSizeLimitFailsTheSavesNotTheProgram()
    {
#ifndef Q_OS_UNIX
        QSKIP("this system has no file-size limit");
#endif
        NEED_OTHER_RUN();
        OtherRun run;
        const QByteArray settings =
            (servicesText() + portsText() + QStringLiteral("[Items]\r\nMy call=VK7LIM\r\n"))
                .toUtf8();
        testsupport::writeFile(run.settingsFile(), settings);
        // Smaller than the file a save writes, larger than the program writes at start.
        run.program.setChildProcessModifier(testsupport::childFileSizeLimit(settings.size()));
        startOtherRun(run);
        if (QTest::currentTestFailed())
            return;
        const QString box = QStringLiteral("KYT Log error|Saving ini file\n") + QString::fromLocal8Bit(std::strerror(EFBIG));
        DRIVE_WITH(run.driver, {"menu", "Settingsgeneral1"});
        DRIVE_WITH(run.driver, {"answer", "Btnok"});
        DRIVE_WITH(run.driver, {"click", "SpeedButtonSave"});
        waitForBox(run, box);
        QCOMPARE(testsupport::readFile(run.settingsFile()), settings);
        exitOtherRun(run); // its save fails the same way, and its box is closed unanswered
        QCOMPARE(testsupport::readFile(run.settingsFile()), settings);
    }

    void cleanupTestCase()
    {
        if (!m_started)
            return;
        if (m_exited) {
            m_output += m_program.readAll();
        } else if (m_program.state() == QProcess::NotRunning) {
            m_output += m_program.readAll();
            QFAIL(qPrintable(QStringLiteral("the program ended on its own (exit code %1):\n%2")
                                 .arg(m_program.exitCode())
                                 .arg(QString::fromLocal8Bit(m_output))));
        } else {
            m_program.terminate();
            if (!m_program.waitForFinished(10000)) {
                m_program.kill();
                m_program.waitForFinished(5000);
            }
            m_output += m_program.readAll();
        }
        for (const char *report : {"runtime error:", "AddressSanitizer", "LeakSanitizer"})
            QVERIFY2(!m_output.contains(report), m_output.constData());
    }
};

KYT_TEST_MAIN(TestWholeProgram)
#include "tst_wholeprogram.moc"
