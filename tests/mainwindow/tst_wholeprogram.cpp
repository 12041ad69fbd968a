// The real program, started the way its users start it: its own executable in a folder of its own
// with a settings file beside it that points the spot services at loopback stand-ins. The log and
// contest programs are played by sockets on loopback; everything is checked from outside the process.

#include "linkrig.h"
#include "loopbackhttpserver.h"
#include "spotstandins.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <functional>

using linktest::FakeSibling;
using testsupport::LoopbackHttpServer;

namespace {

// The program always opens its listener on its built-in port (the settings file's port is read
// later, at the first show). Two runs of this test on one machine take turns through a lock; a port
// held by anything else (a running copy of the program) skips the test: the program would stop at
// its error box.
constexpr quint16 kListenerPort = 1949;

constexpr int kNuvoraDelaySeconds = 4;
constexpr int kPotaDelaySeconds = 3;

// A loopback UDP port that is free now.
quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.localPort();
}

// Waits, letting events run, until the condition holds or the time is up.
bool waitUntil(const std::function<bool()> &condition, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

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

} // namespace

class TestWholeProgram : public QObject {
    Q_OBJECT

    QLockFile m_listenerLock{QDir::temp().filePath(QStringLiteral("kytnuv-listener-port.lock"))};
    QTemporaryDir m_folder;
    LoopbackHttpServer m_services;
    SiblingStandIn m_log;
    SiblingStandIn m_contest;
    QProcess m_program;
    QByteArray m_output;
    bool m_started = false;

    QString settingsText() const
    {
        const QString base = m_services.baseUrl();
        return QStringLiteral("[Services]\r\nNuvora API=%1/api/\r\nNuvora web=%1\r\nPOTA API=%1\r\nPOTA app=%1\r\n"
                              "QRZ=%1\r\nSOTA=%1\r\n")
            .arg(base)
            // The settings file's delays have no lower limit (only the settings dialog has one).
            + QStringLiteral("[Spots]\r\nRefresh delay=%1\r\n[POTA]\r\nRefresh delay=%2\r\n")
                  .arg(kNuvoraDelaySeconds)
                  .arg(kPotaDelaySeconds)
            + QStringLiteral("[UDP]\r\nPortLog=%1\r\nPortContest=%2\r\nPortCNuv=%3\r\n")
                  .arg(m_log.socket.port(), m_contest.socket.port())
                  .arg(freeUdpPort());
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

private slots:
    void initTestCase()
    {
        QVERIFY2(m_listenerLock.tryLock(240000), "another run of this test kept the listener port");
        {
            QUdpSocket probe;
            if (!probe.bind(QHostAddress(QHostAddress::LocalHost), kListenerPort))
                QSKIP("the program's listener port 1949 is held by another process");
        }
        QVERIFY(m_folder.isValid());

        using testsupport::jsonText;
        m_services.setJson("/api/ALL", jsonText({testsupport::nuvSpot("VK2ABC", "2024-05-01 14:25")}));
        m_services.setJson("/spot/activator", jsonText({testsupport::potaSpot("K1ABC", "2024-05-01T14:25:00")}));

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
        m_program.setProcessEnvironment(env);
        m_program.setWorkingDirectory(m_folder.path());
        m_program.setProcessChannelMode(QProcess::MergedChannels);
        connect(&m_program, &QProcess::readyRead, this, [this] { m_output += m_program.readAll(); });
        m_program.start(copy, {});
        QVERIFY2(m_program.waitForStarted(10000), qPrintable(m_program.errorString()));
        m_started = true;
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

    void cleanupTestCase()
    {
        if (!m_started)
            return;
        if (m_program.state() == QProcess::NotRunning) {
            m_output += m_program.readAll();
            QFAIL(qPrintable(QStringLiteral("the program ended on its own (exit code %1):\n%2")
                                 .arg(m_program.exitCode())
                                 .arg(QString::fromLocal8Bit(m_output))));
        }
        m_program.terminate();
        if (!m_program.waitForFinished(10000)) {
            m_program.kill();
            m_program.waitForFinished(5000);
        }
        m_output += m_program.readAll();
        for (const char *report : {"runtime error:", "AddressSanitizer", "LeakSanitizer"})
            QVERIFY2(!m_output.contains(report), m_output.constData());
    }
};

KYT_TEST_MAIN(TestWholeProgram)
#include "tst_wholeprogram.moc"
