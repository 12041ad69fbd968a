// Where the real program's window opens and what it saves, on a real X server under a real window
// manager (Xvfb with openbox), as a user sees it: the window's frame is read from outside with
// xwininfo while the program starts, and the program is ended with its menu "Exit" by the window
// driver preloaded into it.

#include "programdriver.h"
#include "testmain.h"

#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

using testsupport::freeUdpPort;
using testsupport::readIni;
using testsupport::waitUntil;
using testsupport::WindowDriver;

namespace {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
const QSize kScreen(kScreenWidth, kScreenHeight);

// In an expected frame: a position flush with the screen's far edge (its near one for a window
// larger than the screen), and a size that is the window's smallest.
constexpr int kFarEdge = 1000000;
constexpr int kSmallest = -1;

// An X server of its own on a free display, with openbox managing its windows.
class DesktopWithWindowManager {
public:
    ~DesktopWithWindowManager() { stop(); }

    void stop()
    {
        for (QProcess *p : {&m_windowManager, &m_server}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(5000))
                    p->kill();
                p->waitForFinished(5000);
            }
        }
        m_display.clear();
    }

    // A desktop of this size, started anew when it has another: empty when it is up, else why not.
    QString use(QSize screen)
    {
        if (!m_display.isEmpty() && screen == m_screen)
            return {};
        stop();
        return start(screen);
    }

    // Empty when the desktop is up, else why not.
    QString start(QSize screen)
    {
        m_screen = screen;
        for (const char *tool : {"Xvfb", "openbox", "xwininfo", "xprop"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return QStringLiteral("%1 is not installed (scripts/setup installs it)").arg(QLatin1String(tool));
        // A display number that no other server holds: one that is taken makes Xvfb end at once.
        for (int tries = 0; tries < 20; ++tries) {
            const int number = 300 + (QCoreApplication::applicationPid() + tries * 37) % 600;
            // A socket left by a server that was killed counts as taken too: the wait below
            // would take it for the new server's.
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) || QFile::exists(socket))
                continue;
            m_display = QStringLiteral(":%1").arg(number);
            m_server.start(QStringLiteral("Xvfb"),
                           {m_display, QStringLiteral("-screen"), QStringLiteral("0"),
                            QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp")});
            if (m_server.waitForStarted(10000) && waitUntil([&] { return QFile::exists(socket) || m_server.state() == QProcess::NotRunning; }, 10000)
                && m_server.state() == QProcess::Running)
                break;
            m_server.kill();
            m_server.waitForFinished(5000);
            m_display.clear();
        }
        if (m_display.isEmpty())
            return QStringLiteral("no X server could be started on a free display");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        m_windowManager.setProcessEnvironment(env);
        m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        // The window manager is up once it names its check window on the root.
        const bool managing = waitUntil(
            [&] {
                return run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                    .contains("window id");
            },
            10000);
        return managing ? QString() : QStringLiteral("openbox did not start");
    }

    QString display() const { return m_display; }
    QSize screen() const { return m_screen; }

    // The output of an X tool run on this display.
    QByteArray run(const QString &tool, const QStringList &args) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        p.setProcessEnvironment(env);
        p.start(tool, args);
        p.waitForFinished(5000);
        return p.readAllStandardOutput();
    }

    // The frames the window manager put around the windows it manages, by window id: the root's
    // children without a name, of a window's size.
    QMap<QString, QRect> frames() const
    {
        static const QRegularExpression line(
            QStringLiteral("^\\s+(0x[0-9a-f]+) \\(has no name\\): \\(\\)\\s+(\\d+)x(\\d+)\\+(-?\\d+)\\+(-?\\d+)"),
            QRegularExpression::MultilineOption);
        QMap<QString, QRect> found;
        const QString tree = QString::fromLatin1(run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")}));
        for (auto it = line.globalMatch(tree); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QRect r(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
            if (r.width() >= 100 && r.height() >= 100)
                found.insert(m.captured(1), r);
        }
        return found;
    }

    // The smallest frame the window manager lets the window in this frame have: the smallest size
    // the window asks for (its WM_NORMAL_HINTS), with the frame's decorations. Empty when it asks
    // for none.
    QSize smallestFrame(const QString &frameId, const QRect &frame) const
    {
        // The program's window is the one window in the frame with a name.
        static const QRegularExpression client(
            QStringLiteral("^\\s+(0x[0-9a-f]+) \".*\": \\(.*\\)\\s+(\\d+)x(\\d+)\\+"), QRegularExpression::MultilineOption);
        static const QRegularExpression minimum(QStringLiteral("program specified minimum size: (\\d+) by (\\d+)"));
        const QRegularExpressionMatch c = client.match(
            QString::fromLatin1(run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), frameId, QStringLiteral("-tree")})));
        if (!c.hasMatch())
            return {};
        const QRegularExpressionMatch m = minimum.match(QString::fromLatin1(
            run(QStringLiteral("xprop"), {QStringLiteral("-id"), c.captured(1), QStringLiteral("WM_NORMAL_HINTS")})));
        if (!m.hasMatch())
            return {};
        return {m.captured(1).toInt() + frame.width() - c.captured(2).toInt(),
                m.captured(2).toInt() + frame.height() - c.captured(3).toInt()};
    }

private:
    QString m_display;
    QSize m_screen;
    QProcess m_server;
    QProcess m_windowManager;
};

} // namespace

class TestWindowPlace : public QObject {
    Q_OBJECT

    // The program's listener port is fixed: runs of the programs' tests take turns.
    QLockFile m_listenerLock{QDir::temp().filePath(QStringLiteral("kytnuv-listener-port.lock"))};
    DesktopWithWindowManager m_desktop;
    QTemporaryDir m_folder;
    QString m_program;

    // Writes the settings file beside the program: no spot source, the siblings' ports on free
    // loopback ports that no one reads, and these lines.
    void writeSettings(const QByteArray &lines)
    {
        QFile ini(m_folder.filePath(QStringLiteral("KYTNuv.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Items]\r\nNuv Spots=0\r\nPOTA Spots=0\r\n[UDP]\r\nPortLog=" + QByteArray::number(freeUdpPort())
                  + "\r\nPortContest=" + QByteArray::number(freeUdpPort()) + "\r\n" + lines);
    }

    // Starts the program on the desktop with the window driver preloaded into it.
    void start(QProcess &program, const WindowDriver &driver)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), m_desktop.display());
        env.insert(QStringLiteral("LD_PRELOAD"), WindowDriver::library());
        env.insert(QStringLiteral("KYT_WINDOW_DRIVER_PORT"), QString::number(driver.port()));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(m_folder.path());
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(m_program, {});
        QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
    }

    // Starts the program on the desktop and records where its main window's frame lies from the
    // moment the window manager frames it until `watchMs` later; frameId names the frame.
    void startAndWatchMainWindow(QProcess &program, const WindowDriver &driver, QList<QRect> &frameSeen, int watchMs,
                                 QString *frameId = nullptr)
    {
        const QMap<QString, QRect> before = m_desktop.frames();
        start(program, driver);
        if (QTest::currentTestFailed())
            return;
        QString frame;
        QVERIFY2(waitUntil(
                     [&] {
                         const QMap<QString, QRect> now = m_desktop.frames();
                         for (auto it = now.cbegin(); it != now.cend(); ++it)
                             if (!before.contains(it.key()))
                                 frame = it.key();
                         return !frame.isEmpty() || program.state() == QProcess::NotRunning;
                     },
                     30000)
                     && !frame.isEmpty(),
                 "the main window was never framed");
        if (frameId)
            *frameId = frame;
        QDeadlineTimer watching(watchMs);
        while (!watching.hasExpired()) {
            const QRect r = m_desktop.frames().value(frame);
            if (frameSeen.isEmpty() || frameSeen.last() != r)
                frameSeen << r;
            QThread::msleep(10);
        }
    }

    // Starts the program on the desktop, records where its main window's frame lies from the
    // moment the window manager frames it until `watchMs` later, then ends it with "Exit".
    void runAndExit(QList<QRect> &frameSeen, int watchMs)
    {
        WindowDriver driver;
        QProcess program;
        startAndWatchMainWindow(program, driver, frameSeen, watchMs);
        if (QTest::currentTestFailed())
            return;

        QVERIFY2(driver.waitConnected(30000), "the preloaded window driver did not connect");
        const WindowDriver::Answer answered = driver.call({"answer", "Btnok"});
        QVERIFY2(answered.ok, qPrintable(answered.text));
        driver.send({"menu", "Close1"});
        QVERIFY2(waitUntil([&] { return program.state() == QProcess::NotRunning; }, 20000),
                 "the program did not end after Exit");
        const QByteArray output = program.readAll();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 0, output.constData());
    }

    QMap<QString, QString> savedSection(const QString &section)
    {
        return readIni(m_folder.filePath(QStringLiteral("KYTNuv.ini"))).value(section);
    }

    static QString shown(const QList<QRect> &rects)
    {
        QStringList texts;
        for (const QRect &r : rects)
            texts << QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
        return texts.join(QLatin1Char(' '));
    }

private slots:
    void initTestCase()
    {
        if (WindowDriver::library().isEmpty())
            QSKIP("the window driver cannot be preloaded here (Linux only) or was not built");
        if (const QString missing = m_desktop.start(kScreen); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        QVERIFY2(m_listenerLock.tryLock(240000), "another run of the program's tests kept the listener port");
        {
            QUdpSocket probe;
            QVERIFY2(probe.bind(QHostAddress(QHostAddress::LocalHost), 1949),
                     "the program's UDP listener port 1949 is held by another process");
        }
        // The settings file is the executable's name with ".ini": the program runs from a copy.
        QVERIFY(m_folder.isValid());
        const QString program = qEnvironmentVariable("KYT_PROGRAM");
        QVERIFY2(QFile::exists(program), "KYT_PROGRAM names no executable");
        m_program = m_folder.filePath(QStringLiteral("KYTNuv"));
        QVERIFY(QFile::copy(program, m_program));
    }

    // The frame is mapped where it was left and as large, and neither moves nor changes its size
    // while the program starts; closed and opened again, it is there again.
    void windowOpensWhereItWasLeftAndStaysThere()
    {
        QVERIFY(m_desktop.use(kScreen).isEmpty());
        writeSettings("[Form]\r\nNuv Top=100\r\nNuv Left=200\r\nNuv Height=700\r\nNuv Width=1300\r\n");
        for (int run = 1; run <= 2; ++run) {
            QList<QRect> frameSeen;
            runAndExit(frameSeen, 1500);
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(frameSeen == QList<QRect>{QRect(200, 100, 1300, 700)},
                     qPrintable(QStringLiteral("run %1: the frame went %2").arg(run).arg(shown(frameSeen))));
            const QMap<QString, QString> form = savedSection(QStringLiteral("Form"));
            QCOMPARE(form.value("Nuv Left"), QStringLiteral("200"));
            QCOMPARE(form.value("Nuv Top"), QStringLiteral("100"));
            QCOMPARE(form.value("Nuv Width"), QStringLiteral("1300"));
            QCOMPARE(form.value("Nuv Height"), QStringLiteral("700"));
        }
    }

    // Bounds at the ends of the integers for every window the file keeps: the main window opens
    // wholly on the screen, "Exit" ends the program, and every window's saved bounds are on it.
    void extremeBoundsOpenOnTheScreenAndExitWorks()
    {
        QVERIFY(m_desktop.use(kScreen).isEmpty());
        const QByteArray values[] = {"2147483647", "-2147483648", "2147483647", "2147483647"};
        const QList<QList<QByteArray>> windows{{"Form", "Nuv Left", "Nuv Top", "Nuv Width", "Nuv Height"},
                                               {"Form", "Settings Left", "Settings Top", "Settings Width", "Settings Height"},
                                               {"Form", "Debug Left", "Debug Top", "Debug Width", "Debug Height"},
                                               {"UDPInterface", "left", "top", "width", "height"}};
        QByteArray form = "[Form]\r\n", udp = "[UDPInterface]\r\n";
        for (const QList<QByteArray> &w : windows)
            for (int i = 0; i < 4; ++i)
                (w[0] == "Form" ? form : udp) += w[i + 1] + '=' + values[i] + "\r\n";
        writeSettings(form + udp);

        QList<QRect> frameSeen;
        runAndExit(frameSeen, 1000);
        if (QTest::currentTestFailed())
            return;
        const QRect screen(0, 0, kScreenWidth, kScreenHeight);
        QVERIFY2(screen.contains(frameSeen.last()), qPrintable(shown(frameSeen)));
        for (const QList<QByteArray> &w : windows) {
            const QMap<QString, QString> saved = savedSection(QString::fromLatin1(w[0]));
            const QRect bounds(saved.value(QString::fromLatin1(w[1])).toInt(), saved.value(QString::fromLatin1(w[2])).toInt(),
                               saved.value(QString::fromLatin1(w[3])).toInt(), saved.value(QString::fromLatin1(w[4])).toInt());
            QVERIFY2(screen.contains(bounds) && !bounds.isEmpty(),
                     qPrintable(QString::fromLatin1(w[1]) + QStringLiteral(": ") + shown({bounds})));
        }
    }
    // Every window the file keeps, stored in the middle of the screen, on its top or left edge,
    // larger than the screen, or below its smallest size: the main window as the program starts,
    // and the settings dialog, the UDP window and the debug window opened from their menus, are
    // framed where they were left and as large, or cut to the screen, or raised to their smallest
    // size, and moved wholly onto it (with the left edge on the screen's where the window is wider
    // at its smallest), and stay there.
    void windowsOpenOnTheirStoredFrames_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QList<QRect>>("expected"); // main, settings, UDP, debug
        const auto keys = [](const QByteArray &prefix, const QRect &r) {
            const std::pair<const char *, int> bounds[] = {
                {"Left", r.left()}, {"Top", r.top()}, {"Width", r.width()}, {"Height", r.height()}};
            QByteArray text;
            for (const auto &[key, value] : bounds)
                text += prefix + key + '=' + QByteArray::number(value) + "\r\n";
            return text;
        };
        const auto lines = [&keys](const QList<QRect> &f) {
            return "[Form]\r\n" + keys("Nuv ", f[0]) + keys("Settings ", f[1]) + keys("Debug ", f[3])
                   + "[UDPInterface]\r\n" + keys("", f[2]).toLower();
        };
        const QList<QRect> inside{QRect(200, 100, 1300, 700), QRect(500, 150, 900, 760), QRect(300, 200, 650, 450),
                                  QRect(400, 120, 800, 500)};
        QTest::newRow("inside the screen") << kScreen << lines(inside) << inside;
        const QList<QRect> edges{QRect(0, 0, 1300, 700), QRect(0, 0, 900, 760), QRect(0, 300, 650, 450),
                                 QRect(700, 0, 800, 500)};
        QTest::newRow("on the top and left edges") << kScreen << lines(edges) << edges;
        const QRect screen(QPoint(0, 0), kScreen);
        QTest::newRow("larger than the screen")
            << kScreen
            << lines({QRect(600, 500, 3000, 2000), QRect(50, 50, 3000, 2000), QRect(1000, 200, 650, 3000),
                      QRect(1800, 900, 2500, 300)})
            << QList<QRect>{screen, screen, QRect(1000, 0, 650, kScreenHeight), QRect(0, 780, kScreenWidth, 300)};
        // The main window is wider than this screen at its smallest; the others fit at theirs.
        QTest::newRow("below the smallest sizes on a 1024x768 screen")
            << QSize(1024, 768)
            << lines({QRect(300, 100, 1200, 600), QRect(500, 0, 400, 300), QRect(100, 600, 300, 100),
                      QRect(900, 300, 60, 60)})
            << QList<QRect>{QRect(0, 100, kSmallest, 600), QRect(kFarEdge, 0, kSmallest, kSmallest),
                            QRect(100, kFarEdge, kSmallest, kSmallest), QRect(kFarEdge, 300, kSmallest, kSmallest)};
    }
    void windowsOpenOnTheirStoredFrames()
    {
        QFETCH(QSize, screen);
        QFETCH(QByteArray, lines);
        QFETCH(QList<QRect>, expected);
        if (const QString missing = m_desktop.use(screen); !missing.isEmpty())
            QFAIL(qPrintable(missing));
        writeSettings(lines);
        WindowDriver driver;
        QProcess program;
        auto ending = qScopeGuard([&] {
            program.kill();
            program.waitForFinished(10000);
        });
        // The expected frame of the window framed as `frame`, its smallest size and far edges known.
        const auto expectedFor = [&](const QRect &e, const QString &frameId, const QRect &frame) {
            const QSize smallest = e.width() == kSmallest || e.height() == kSmallest
                ? m_desktop.smallestFrame(frameId, frame)
                : QSize();
            const int w = e.width() == kSmallest ? smallest.width() : e.width();
            const int h = e.height() == kSmallest ? smallest.height() : e.height();
            return QRect(e.left() == kFarEdge ? std::max(0, screen.width() - w) : e.left(),
                         e.top() == kFarEdge ? std::max(0, screen.height() - h) : e.top(), w, h);
        };
        QList<QRect> mainFrames;
        QString mainFrame;
        startAndWatchMainWindow(program, driver, mainFrames, 1500, &mainFrame);
        if (QTest::currentTestFailed())
            return;
        const QRect mainExpected = expectedFor(expected[0], mainFrame, mainFrames.value(0));
        QVERIFY2(mainFrames == QList<QRect>{mainExpected},
                 qPrintable(QStringLiteral("main window: the frame went %1, not %2")
                                .arg(shown(mainFrames), shown({mainExpected}))));
        QVERIFY2(driver.waitConnected(30000), "the preloaded window driver did not connect");

        // Opens a window with its menu item (the settings one first shows the "no refresh"
        // notices, which are answered) and returns every frame the new window had for 1.5 s, with
        // the frame's id.
        const auto framesOfWindowOpenedBy = [&](const QStringList &menu, int notices) {
            const QMap<QString, QRect> before = m_desktop.frames();
            driver.send(QStringList{QStringLiteral("menu")} + menu);
            QMap<QString, QList<QRect>> seen;
            QDeadlineTimer watching(30000);
            bool framed = false;
            while (!watching.hasExpired()) {
                if (notices > 0 && driver.call({"answer", "Btnok"}).ok) {
                    --notices;
                    continue;
                }
                const QMap<QString, QRect> now = m_desktop.frames();
                for (auto it = now.cbegin(); it != now.cend(); ++it) {
                    QList<QRect> &frames = seen[it.key()];
                    if (!before.contains(it.key()) && (frames.isEmpty() || frames.last() != it.value()))
                        frames << it.value();
                }
                seen.removeIf([](const auto &entry) { return entry.value().isEmpty(); });
                if (!framed && notices == 0 && !seen.isEmpty()) {
                    framed = true;
                    watching.setRemainingTime(1500);
                }
                QThread::msleep(10);
            }
            return seen.isEmpty() ? std::pair<QString, QList<QRect>>() : std::pair(seen.lastKey(), seen.last());
        };
        const QStringList menus[] = {{"Settingsgeneral1"}, {"est1", "DisplayUDPinterface1"}, {"est1", "Displaydebugpanel1"}};
        for (int i = 0; i < 3; ++i) {
            const auto [frame, frames] = framesOfWindowOpenedBy(menus[i], i == 0 ? 2 : 0);
            const QRect framedAs = expectedFor(expected[i + 1], frame, frames.value(0));
            QVERIFY2(frames == QList<QRect>{framedAs},
                     qPrintable(menus[i].last()
                                + QStringLiteral(": the frame went %1, not %2").arg(shown(frames), shown({framedAs}))));
        }
    }
};

KYT_TEST_MAIN(TestWindowPlace)
#include "tst_windowplace.moc"
