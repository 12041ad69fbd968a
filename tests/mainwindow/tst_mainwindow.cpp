// Start-up, the first show, the one-second tick with both countdowns, the pause toggles, the tab
// change and the two ways out of the program.

#include "appfixture.h"
#include "clock.h"
#include "inifile.h"
#include "kytdebug.h"
#include "kytmisc.h"
#include "modalanswerer.h"
#include "nuvapi.h"
#include "formnuvora.h"
#include "settings.h"
#include "spotstandins.h"
#include "testmain.h"
#include "udpinterface.h"
#include "windowplacement.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <QSignalSpy>
#include <QThread>

#include <limits>

using namespace kytmisc;
using namespace nuvoraapiclient;
using testsupport::ModalAnswerer;

namespace {

// Replaces the whole settings file, since WriteOnly truncates it. Cases call this before
// showMainWindow so the text is what the start-up reads. A failed QVERIFY here returns only from
// this helper; the calling case is marked failed but carries on.
void writeSettingsFile(const QByteArray &text)
{
    QFile f(platform::settingsFilePath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// What the main window looks like when it is painted for the first time.
class FirstFrame : public QObject {
public:
    // Installs itself as an event filter on the window, so it must be built before the window is
    // first shown or the first paint is missed.
    explicit FirstFrame(TformNuvora *w) : m_w(w) { w->installEventFilter(this); }
    // Latches on the first Paint event; later paints leave every field as it was.
    bool painted = false;
    // Frame geometry, title bar included, as it stood at the first paint.
    QRect bounds; // outer
    // Stays -1 if no paint arrives.
    int page = -1;
    // True when flagfirstime was already cleared at the first paint, meaning the first-show work
    // ran before anything was drawn.
    bool firstShowHadRun = false;

protected:
    // Only records: returning false lets the paint go on to the window as usual.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !painted) {
            painted = true;
            bounds = m_w->frameGeometry();
            page = m_w->PageControl1->currentIndex();
            firstShowHadRun = !flagfirstime;
        }
        return false;
    }

private:
    TformNuvora *m_w;
};

// The primary screen's available area, the rectangle the placement cases measure against.
QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// In an expected place: flush with the screen's far edge, or its near one for a window that is
// larger than the screen.
constexpr int kFarEdge = 1000000;

// Resolves an expected coordinate. kFarEdge becomes the position that puts the far side on the
// screen's far edge, clamped so the near side is never before the screen's start. With first 0 and
// room 1920, a length of 600 gives 1320 and a length of 2500 gives 0. Any other value is returned
// as it is.
int placed(int expected, int length, int first, int room)
{
    return expected == kFarEdge ? std::max(first, first + room - length) : expected;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function, so each case starts from a freshly built application and
    // spot services with the clock held at 2024-03-09 14:30:40 UTC; the "14:30:40" labels the
    // cases expect come from this fixed time.
    void init()
    {
        m_app = std::make_unique<testsupport::AppFixture>();
        // the mode filters fetch whatever the flags say: from stand-ins that answer 404
        m_services = std::make_unique<testsupport::SpotServices>();
        m_app->setUtc(QDateTime(QDate(2024, 3, 9), QTime(14, 30, 40), Qt::UTC));
        // No source is fetched here: these cases are about the scheduler itself.
        flagNuvoraSpots = false;
        Flagpotaspots = false;
    }
    // Tears down in the reverse order of init: the spot services go before the application fixture
    // they were created after.
    void cleanup()
    {
        m_services.reset();
        m_app.reset();
    }

    // Checks formNuvora as it is after creation and before any show: five tabs in order, default
    // selections, the hidden options menu, the timer not yet running and flagfirstime still set.
    // Later cases depend on this starting state.
    void createdWindowHasItsFixedListsAndTabs()
    {
        TformNuvora *f = formNuvora;
        QCOMPARE(f->PageControl1->count(), 5);
        const QStringList tabs{"Nuv spots", "POTA spots", "Nuv alerts", "API messages", "POTA log"};
        for (int i = 0; i < tabs.size(); ++i)
            QCOMPARE(f->PageControl1->tabText(i), tabs[i]);
        QCOMPARE(f->PageControl1->currentIndex(), 0);
        QCOMPARE(f->ComboBoxActivity->currentText(), QStringLiteral("ALL"));
        QCOMPARE(f->ComboBoxnewMode->currentText(), QStringLiteral("SSB"));
        QCOMPARE(f->RadioGroupNuv->items(), (QStringList{"All", "SSB", "CW", "FT4", "FT8", "Digital"}));
        QCOMPARE(f->RadioGroupPOTA->itemIndex(), 0);
        QCOMPARE(f->GroupBox18->title(), QStringLiteral(" Current spot (QSO)"));
        QVERIFY(!f->Options1->menuAction()->isVisible());
        // The one-second timer is started only by the first show, not by construction.
        QVERIFY(!f->Timer1->isActive());
        QVERIFY(flagfirstime);
        QCOMPARE(f->ListViewAlerts->columnCount(), 8);
        QCOMPARE(f->ListViewAlerts->headerItem()->text(6), QStringLiteral("Comments"));
    }

    // The first show sets the caption from the call sign and version, clears flagfirstime, starts
    // Timer1 and loads both countdowns. One tick then lowers each countdown by one and advances
    // the uptime by one second.
    void firstShowSetsCaptionStartsCountdownsAndTimer()
    {
        TformNuvora *f = formNuvora;
        testsupport::showMainWindow();
        QCOMPARE(f->windowTitle(), QStringLiteral("MYCALL's KYT Nuv v  0.0.14.21"));
        QVERIFY(!flagfirstime);
        QVERIFY(f->Timer1->isActive());
        QCOMPARE(nuvtimetozero, 90);
        QCOMPARE(potatimetozero, 10);
        QCOMPARE(STR_system_time, QStringLiteral("14:30:40"));
        QCOMPARE(f->ComboBoxSiginLog->currentText(), QStringLiteral("POTA"));
        QCOMPARE(f->ComboBoxClass->currentText(), QStringLiteral("WWFF"));
        QCOMPARE(platform::widgetColor(f->ComboBoxClass), cldifference);
        // Calls the tick handler directly, so the case does not wait for the real timer.
        f->Timer1Timer();
        QCOMPARE(f->EditnuvTimetorefresh->text(), QStringLiteral("89"));
        QCOMPARE(f->EditPotaTimetoRefresh->text(), QStringLiteral("9"));
        QCOMPARE(f->LabelSBtime->text(), QStringLiteral("14:30:40"));
        QCOMPARE(f->Labeluptime->text(), QStringLiteral("000:00:00:01"));
        // A later show runs nothing again.
        nuvtimetozero = 5;
        f->hide();
        f->show();
        QCOMPARE(nuvtimetozero, 5);
    }

    // The stored bounds and ActiveTab must already be in effect at the first paint: the window is
    // not drawn somewhere else first and then moved or switched.
    void firstFrameShowsTheStoredBoundsAndPage()
    {
        writeSettingsFile("[Form]\r\nNuv Top=100\r\nNuv Left=200\r\nNuv Height=700\r\nNuv Width=1300\r\n"
                          "ActiveTab=3\r\n");
        FirstFrame frame(formNuvora);
        testsupport::showMainWindow();
        QVERIFY(frame.painted);
        QVERIFY(!frame.firstShowHadRun); // the first fetches still wait for the first frame
        // This screen is narrower than the window can be, and tall enough for the stored height:
        // the window opens at its smallest width with its left edge on the screen's, as high and as
        // tall as it was stored.
        const QSize least = formNuvora->minimumSize() + (formNuvora->frameGeometry().size() - formNuvora->size());
        const QRect s = screenArea();
        // Guards the environment rather than the code. QRect::bottom() is top + height - 1, hence
        // the +1 when checking that rows 100 to 799 fit.
        QVERIFY2(least.width() > s.width() && s.top() <= 100 && s.bottom() + 1 >= 100 + 700,
                 "the screen no longer fits what this case is about");
        // The stored width gives way to the smallest outer width, with the left edge on the
        // screen's; the stored top and height are kept.
        const QRect expected(s.left(), 100, least.width(), 700);
        QCOMPARE(frame.bounds, expected);
        QCOMPARE(frame.page, 3);
        QCOMPARE(formNuvora->frameGeometry(), expected);
        QCOMPARE(formNuvora->PageControl1->currentIndex(), 3);
    }

    // A refused row ([Alerts] Date=-3) is reported in one message box only after the window has
    // painted. Rows after it are still read, and start-up still goes on to start the timer.
    void settingsThatFailToLoadAreReportedOverTheShownWindow()
    {
        writeSettingsFile("[Form]\r\nActiveTab=3\r\n[Alerts]\r\nDate=-3\r\n[Items]\r\nMy call=VK5LATE\r\n");
        FirstFrame frame(formNuvora);
        ModalAnswerer answer;
        bool paintedWhenAsked = false;
        // Records, at the moment the dialog appears, whether the first frame had already been
        // painted.
        answer.setOnShown([&] { paintedWhenAsked = frame.painted; });
        testsupport::showMainWindow();
        QCOMPARE(answer.count(), 1);
        // The message holds a heading line followed by the section and the refused row as written
        // in the file.
        QCOMPARE(answer.last().text, QStringLiteral("Loading ini file\n[Alerts] Date=-3"));
        QVERIFY(paintedWhenAsked);
        QCOMPARE(frame.page, 3);
        QCOMPARE(mycall, QStringLiteral("VK5LATE")); // the rows after the refused one are read too
        QVERIFY(formNuvora->windowTitle().startsWith(QStringLiteral("VK5LATE's ")));
        QVERIFY(formNuvora->Timer1->isActive());
    }

    // Bounds in the settings file, and where the window lies after the start: out of the operator's
    // reach (off every screen, a sliver on one, the title bar above it) it is brought wholly onto
    // the screen, in reach it stays where it was put; a size beyond the screen is cut to it and the
    // window moved wholly onto it; a size below the window's smallest is raised to it and the window
    // moved back as far as that growth needs: onto the screen, or its left edge onto the screen's
    // where it is wider.
    void storedBoundsOutOfReachComeIntoSight_data()
    {
        // Per row: the settings text, which window to show, and the expected top-left, where
        // kFarEdge stands for flush with the screen's far edge at whatever outer size the window
        // ends up with.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QPoint>("expected");
        // Read from the real primary screen when the data is built, so the rows follow whatever
        // screen the tests run on.
        const QRect s = screenArea();
        const QByteArray mainSize = "Nuv Height=400\r\nNuv Width=600\r\n";
        // INT_MAX and INT_MIN for every bound, to check that stored extremes neither overflow nor
        // leave the window out of sight.
        const QByteArray extremes = "Left=2147483647\r\nTop=-2147483648\r\nWidth=2147483647\r\nHeight=2147483647\r\n";
        // Puts the prefix in front of each key. Splitting on '\n' leaves the '\r' on each piece,
        // and the appended '\n' restores CRLF, so "Left=2147483647\r" becomes "Nuv
        // Left=2147483647\r\n". The empty piece after the final newline is skipped.
        const auto prefixed = [&extremes](const QByteArray &prefix) {
            QByteArray keys;
            for (const QByteArray &line : extremes.split('\n'))
                if (!line.isEmpty())
                    keys += prefix + line + '\n';
            return keys;
        };
        QTest::newRow("main window far to the right")
            << "[Form]\r\nNuv Top=100\r\nNuv Left=99999\r\n" + mainSize << "main" << QPoint(kFarEdge, 100);
        QTest::newRow("main window above and to the left")
            << "[Form]\r\nNuv Top=-3000\r\nNuv Left=-5000\r\n" + mainSize << "main" << s.topLeft();
        // Left at s.right() - 200 leaves 201 columns on the screen, but a 600-wide window is below
        // the smallest size; its growth carries it past the edge, so it ends flush with the far
        // edge.
        QTest::newRow("main window below its smallest size, partly on the screen")
            << "[Form]\r\nNuv Top=100\r\nNuv Left=" + QByteArray::number(s.right() - 200) + "\r\n" + mainSize
            << "main" << QPoint(kFarEdge, 100);
        // Left at s.right() - 5 leaves only six columns visible, because right() is inclusive; a
        // sliver like that is brought wholly onto the screen.
        QTest::newRow("main window with a sliver on the screen")
            << "[Form]\r\nNuv Top=100\r\nNuv Left=" + QByteArray::number(s.right() - 5) + "\r\n" + mainSize
            << "main" << QPoint(kFarEdge, 100);
        QTest::newRow("main window larger than the screen")
            << QByteArray("[Form]\r\nNuv Top=50\r\nNuv Left=99999\r\nNuv Height=5000\r\nNuv Width=5000\r\n")
            << "main" << QPoint(s.left(), s.top());
        QTest::newRow("main window at the ends of the integers")
            << "[Form]\r\n" + prefixed("Nuv ") << "main" << QPoint(s.left(), s.top());
        QTest::newRow("settings dialog below")
            << QByteArray("[Form]\r\nSettings Top=99999\r\nSettings Left=10\r\nSettings Height=700\r\n"
                          "Settings Width=400\r\n")
            << "settings" << QPoint(10, kFarEdge);
        QTest::newRow("settings dialog larger than the screen, in reach")
            << QByteArray("[Form]\r\nSettings Top=50\r\nSettings Left=50\r\nSettings Height=5000\r\n"
                          "Settings Width=5000\r\n")
            << "settings" << QPoint(s.left(), s.top());
        QTest::newRow("settings dialog at the ends of the integers")
            << "[Form]\r\n" + prefixed("Settings ") << "settings" << QPoint(s.left(), s.top());
        QTest::newRow("UDP window to the left")
            << QByteArray("[UDPInterface]\r\nwidth=300\r\nheight=200\r\ntop=50\r\nleft=-99999\r\n") << "udp"
            << QPoint(s.left(), 50);
        QTest::newRow("UDP window with its title bar above the screen")
            << "[UDPInterface]\r\nwidth=300\r\nheight=200\r\ntop=" + QByteArray::number(s.top() - 10) + "\r\nleft=20\r\n"
            << "udp" << QPoint(20, s.top());
        // The UDP keys are lower case, so the whole generated text is lowered, giving
        // "left=2147483647" and so on.
        QTest::newRow("UDP window at the ends of the integers")
            << "[UDPInterface]\r\n" + prefixed("").toLower() << "udp" << QPoint(s.left(), s.top());
        // The same 201 visible columns as the main-window row, but at a size it can have, so this
        // window stays where it was put.
        QTest::newRow("debug window partly on the screen stays")
            << "[Form]\r\nDebug Top=100\r\nDebug Left=" + QByteArray::number(s.right() - 200)
                   + "\r\nDebug Height=200\r\nDebug Width=300\r\n"
            << "debug" << QPoint(s.right() - 200, 100);
        QTest::newRow("debug window below its smallest size at the screen's edge")
            << "[Form]\r\nDebug Top=100\r\nDebug Left=" + QByteArray::number(s.right() - 120)
                   + "\r\nDebug Height=10\r\nDebug Width=10\r\n"
            << "debug" << QPoint(kFarEdge, 100);
        QTest::newRow("debug window below and to the right")
            << QByteArray("[Form]\r\nDebug Top=99999\r\nDebug Left=99999\r\nDebug Height=200\r\nDebug Width=300\r\n")
            << "debug" << QPoint(kFarEdge, kFarEdge);
        QTest::newRow("debug window at the ends of the integers")
            << "[Form]\r\n" + prefixed("Debug ") << "debug" << QPoint(s.left(), s.top());
    }
    // Writes the file, starts the program, then shows the named window; showing the main window
    // again changes nothing. The expected point is resolved against the window's real outer size,
    // because frame margins and smallest sizes depend on the platform.
    void storedBoundsOutOfReachComeIntoSight()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, window);
        QFETCH(QPoint, expected);
        writeSettingsFile(file);
        FirstFrame frame(formNuvora);
        testsupport::showMainWindow();
        const QMap<QString, QWidget *> windows{{"main", formNuvora},
                                               {"settings", settings::FormSettings},
                                               {"udp", udpinterface::FormUDPInterface},
                                               {"debug", kytdebug::FormDebug}};
        // The map's value() gives null for an unknown name; every data row uses one of the four
        // keys.
        QWidget *w = windows.value(window);
        // Answers any dialog the window raises on showing, so show() does not block.
        ModalAnswerer answer; // whatever the window asks when shown
        w->show();
        const QRect s = screenArea();
        const QRect outer = w->frameGeometry();
        expected = {placed(expected.x(), outer.width(), s.left(), s.width()),
                    placed(expected.y(), outer.height(), s.top(), s.height())};
        QCOMPARE(outer.topLeft(), expected);
        // Cut to the screen, unless the window cannot be that small.
        const QSize least = w->minimumSize() + (outer.size() - w->size());
        QVERIFY2(outer.width() <= std::max(s.width(), least.width()) && outer.height() <= std::max(s.height(), least.height()),
                 qPrintable(QStringLiteral("%1x%2").arg(outer.width()).arg(outer.height())));
        // For the main window, the first frame must already be at the final place, not moved there
        // after it was drawn.
        if (w == formNuvora)
            QCOMPARE(frame.bounds.topLeft(), expected);
    }

    // Where a window stored with these outer bounds is placed, for a window that cannot be smaller
    // than 200 by 150: over a wide screen with a smaller one to its right, and over other layouts
    // of one desktop (stacked, L-shaped, mirrored, side by side).
    void storedBoundsArePlacedInReach_data()
    {
        // Unlike the previous case, this calls platform::placeInReach directly with made-up screen
        // layouts, so no real screen is involved.
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QList<int>>("stored"); // left, top, width, height
        QTest::addColumn<QRect>("expected");
        constexpr int kMax = std::numeric_limits<int>::max();
        constexpr int kMin = std::numeric_limits<int>::min();
        // Desktop from x 0 to 3199: a 1920x1080 screen, then a 1280x1024 one to its right.
        const QList<QRect> two{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
        const QSize least(200, 150);
        const auto row = [&](const char *name, QList<int> stored, QRect expected) {
            QTest::newRow(name) << two << least << stored << expected;
        };
        row("on the left one", {100, 100, 800, 600}, QRect(100, 100, 800, 600));
        row("across both, more on the right", {1800, 10, 400, 300}, QRect(1800, 10, 400, 300));
        // 3000 to 3399 keeps 200 columns on the right screen, which is enough to stay.
        row("partly off the right one's far edge", {3000, 10, 400, 300}, QRect(3000, 10, 400, 300));
        // 3195 keeps five columns (3195 to 3199), so the window moves until its right edge meets
        // the desktop's: 3200 - 400 = 2800.
        row("a sliver at the far right", {3195, 10, 400, 300}, QRect(2800, 10, 400, 300));
        // Five columns on the screen (0 to 4); moved right onto the left screen at x 0.
        row("a sliver at the far left", {-395, 10, 400, 300}, QRect(0, 10, 400, 300));
        row("the title bar above the top", {100, -20, 400, 300}, QRect(100, 0, 400, 300));
        // Top 1075 leaves five rows on the screen; moved up to 1080 - 300 = 780.
        row("a few rows above the bottom", {100, 1075, 400, 300}, QRect(100, 780, 400, 300));
        row("right of the right one", {5000, 500, 400, 300}, QRect(2800, 500, 400, 300));
        row("below the left one", {100, 3000, 400, 300}, QRect(100, 780, 400, 300));
        // The right screen is only 1024 high, so the bottom lands there: 1024 - 300 = 724.
        row("below the right one", {2500, 3000, 400, 300}, QRect(2500, 724, 400, 300));
        row("left of the left one", {-900, 10, 400, 300}, QRect(0, 10, 400, 300));
        row("larger than the screen", {0, 0, 5000, 5000}, QRect(0, 0, 1920, 1080));
        // A width of 10 and a negative height are both raised to the smallest 200 by 150, in
        // place.
        row("smaller than it can be", {100, 100, 10, -5}, QRect(100, 100, 200, 150));
        // The extreme-integer rows must not overflow while adding position and size; the expected
        // rectangles fill one screen or sit at the smallest size in a corner.
        row("largest left, smallest top, largest size", {kMax, kMin, kMax, kMax}, QRect(1920, 0, 1280, 1024));
        row("smallest left, largest top, smallest size", {kMin, kMax, kMin, kMin}, QRect(0, 930, 200, 150));
        row("largest everything", {kMax, kMax, kMax, kMax}, QRect(1920, 0, 1280, 1024));
        row("smallest everything", {kMin, kMin, kMin, kMin}, QRect(0, 0, 200, 150));
        // Even a smallest size larger than any screen is kept, and the window is placed at the
        // desktop's origin.
        QTest::newRow("a smallest size beyond the screen")
            << two << QSize(2500, 1200) << QList<int>{-2450, -10, 800, 600} << QRect(0, 0, 2500, 1200);

        const auto rowOn = [&](const char *name, const QList<QRect> &screens, QList<int> stored, QRect expected) {
            QTest::newRow(name) << screens << least << stored << expected;
        };
        const QList<QRect> one{QRect(0, 0, 1600, 900)};
        rowOn("cut to the screen and moved wholly onto it", one, {600, 500, 3000, 2000}, QRect(0, 0, 1600, 900));
        rowOn("cut near the corner and moved wholly onto it", one, {50, 50, 3000, 2000}, QRect(0, 0, 1600, 900));
        // Only the height is cut; 600 + 800 fits across, so x stays.
        rowOn("cut in height, moved only up", one, {600, 500, 800, 2000}, QRect(600, 0, 800, 900));
        const QList<QRect> stacked{QRect(0, 0, 1920, 1080), QRect(0, 1080, 1920, 1080)};
        rowOn("stacked: over the join", stacked, {100, 1000, 800, 800}, QRect(100, 1000, 800, 800));
        rowOn("stacked: as tall as both", stacked, {100, 0, 800, 2160}, QRect(100, 0, 800, 2160));
        // The lower screen ends at 2160, so the window moves up to 2160 - 400 = 1760.
        rowOn("stacked: a few rows above the lower one's bottom", stacked, {100, 2100, 800, 400},
              QRect(100, 1760, 800, 400));
        // Left screen x 0 to 1365 at y 312 to 1079; right screen from x 1366 at y 0 to 1079.
        const QList<QRect> lShaped{QRect(0, 312, 1366, 768), QRect(1366, 0, 1920, 1080)};
        rowOn("L-shaped: title bar on the tall screen", lShaped, {600, 100, 1200, 700}, QRect(600, 100, 1200, 700));
        // The title bar at (100, 100) lies above the left screen's top of 312, where neither
        // screen reaches, so the window moves down to 312.
        rowOn("L-shaped: title bar in the corner no screen shows", lShaped, {100, 100, 400, 300},
              QRect(100, 312, 400, 300));
        const QList<QRect> sideBySide{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)};
        rowOn("side by side: spread over both", sideBySide, {0, 0, 3840, 1080}, QRect(0, 0, 3840, 1080));
        // Wider than both screens together: cut to one screen and put on it.
        rowOn("side by side: wider than both", sideBySide, {0, 0, 4000, 1080}, QRect(0, 0, 1920, 1080));
        rowOn("side by side: spread over both, title bar above", sideBySide, {0, -50, 3840, 1080},
              QRect(0, 0, 1920, 1080));
        const QList<QRect> mirrored{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080)};
        // Two screens covering the same area count once: 1850 to 2249 shows 70 columns, a sliver,
        // so the window moves to 1920 - 400 = 1520.
        rowOn("mirrored: a sliver shown twice is a sliver", mirrored, {1850, 10, 400, 300}, QRect(1520, 10, 400, 300));

        // Stored below the smallest size: raised to it and placed as a frame stored at that size,
        // across screens and partly off them as well; moved back only where its growth takes it
        // past the desktop's far edge, and only as far as that needs (its near edge on the
        // desktop's where it is larger than the desktop).
        row("below the smallest size, wholly on the screen", {100, 100, 150, 100}, QRect(100, 100, 200, 150));
        // Grown to 200 wide it ends at 2000, still inside the desktop, so it is not moved.
        row("below the smallest size, grown across the join", {1800, 100, 100, 100}, QRect(1800, 100, 200, 150));
        // Grown to 200 wide it would end at 3300, past the far edge of 3200, so it moves back to
        // 3000; the height of 300 is already above 150 and stays.
        row("below the smallest size, at the desktop's far edge", {3100, 10, 100, 300}, QRect(3000, 10, 200, 300));
        // Grown to 150 high it reaches 1050, below the right screen's 1024, but the title bar is
        // still on it, so it stays.
        row("below the smallest size, grown past the right one's bottom, title bar on it", {2000, 900, 300, 100},
            QRect(2000, 900, 300, 150));
        const auto rowWith = [](const char *name, const QList<QRect> &screens, QSize minimum, QList<int> stored,
                                QRect expected) { QTest::newRow(name) << screens << minimum << stored << expected; };
        // The smallest size these rows give to the main window.
        const QSize mainWindow(1210, 560);
        const QList<QRect> small{QRect(0, 0, 1024, 768)};
        rowWith("narrower than the smallest size", small, mainWindow, {300, 100, 1200, 600}, QRect(0, 100, 1210, 600));
        rowWith("narrower than the smallest size, a size beyond it", small, mainWindow, {300, 100, 1300, 600},
                QRect(0, 100, 1210, 600));
        // Raised to 1210x560, it ends at 860 below a 768-high screen, so it moves up to 768 - 560
        // = 208; being wider than the screen, its left edge goes to 0.
        rowWith("narrower than the smallest size, near the bottom", small, mainWindow, {300, 300, 1000, 500},
                QRect(0, 208, 1210, 560));
        rowWith("narrower and lower than the smallest size", {QRect(0, 0, 1024, 500)}, mainWindow,
                {300, 100, 1200, 400}, QRect(0, 0, 1210, 560));
        // 600 + 1210 = 1810 passes 1600, so the window moves left to 1600 - 1210 = 390 and no
        // further.
        rowWith("grown on a wide screen, moved only left", one, mainWindow, {600, 100, 1000, 700},
                QRect(390, 100, 1210, 700));
        // The desktop ends at 1920 + 1024 = 2944, so the grown window moves back to 2944 - 1210 =
        // 1734.
        rowWith("grown on a second screen narrower than it, back onto the desktop",
                {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1024, 768)}, mainWindow, {2000, 100, 900, 600},
                QRect(1734, 100, 1210, 600));
        // Not grown, because it is already at its smallest size, so being partly off the screen
        // does not move it.
        rowWith("at its smallest size, partly off the screen, stays", one, mainWindow, {800, 100, 1210, 560},
                QRect(800, 100, 1210, 560));
        rowWith("side by side: lower than the smallest size, across both", sideBySide, mainWindow,
                {400, 100, 3000, 150}, QRect(400, 100, 3000, 560));
        rowWith("side by side: lower than the smallest size, partly off the left edge", sideBySide, mainWindow,
                {-300, 100, 1300, 150}, QRect(-300, 100, 1300, 560));
        // Two 1024x768 monitors side by side: a window that fits on the desktop where it was left
        // is not moved onto one monitor, and one that grows past the desktop's far edge comes back
        // only that far. The UDP window and the settings dialog at their smallest outer sizes.
        const QList<QRect> pair{QRect(0, 0, 1024, 768), QRect(1024, 0, 1024, 768)};
        rowWith("1024 pair: grown across the join", pair, mainWindow, {600, 100, 1000, 600}, QRect(600, 100, 1210, 600));
        // The pair ends at 2048; 1300 + 1210 passes it, so the window moves to 2048 - 1210 = 838.
        rowWith("1024 pair: grown past the desktop's far edge", pair, mainWindow, {1300, 100, 1200, 600},
                QRect(838, 100, 1210, 600));
        rowWith("1024 pair: title bar above the top, wider than a monitor", pair, mainWindow,
                {1300, -50, 1200, 600}, QRect(838, 0, 1210, 600));
        rowWith("1024 pair: title bar above the top, wider than the left monitor", pair, mainWindow,
                {-300, -50, 1200, 600}, QRect(0, 0, 1210, 600));
        rowWith("1024 pair: UDP window grown across the join", pair, QSize(472, 384), {800, 50, 500, 300},
                QRect(800, 50, 500, 384));
        rowWith("1024 pair: settings dialog grown across the join", pair, QSize(734, 656), {900, 100, 700, 600},
                QRect(900, 100, 734, 656));
        // 800 to 1299 covers 224 columns of the left monitor and 276 of the right, so the window
        // goes to the right one at x 1024, top 0.
        rowWith("1024 pair: grown across the join, title bar above the top, onto the monitor it overlaps most",
                pair, QSize(472, 384), {800, -50, 500, 300}, QRect(1024, 0, 500, 384));

        // Screens at the ends of the ints, where a QRect's own width overflows (a QRect that ends at
        // INT_MAX is made from its corners: from its size, the sum overflows).
        rowOn("a screen as wide as the ints", {QRect(QPoint(kMin, 0), QPoint(kMax, 800))}, {100, 100, 400, 300},
              QRect(100, 100, 400, 300));
        // A 1000-wide screen whose last column is INT_MAX, built from its corners.
        const QList<QRect> atTheEnd{QRect(QPoint(kMax - 999, 0), QPoint(kMax, 799))};
        const QList<QRect> farApart{QRect(kMin, 0, 1000, 800), atTheEnd.first()};
        rowOn("screens 4e9 apart, on the left one", farApart, {kMin + 100, 100, 400, 300},
              QRect(kMin + 100, 100, 400, 300));
        // At x -300 the window is on neither screen; it goes to the nearer screen's far side: kMin
        // + 1000 - 400 = kMin + 600.
        rowOn("screens 4e9 apart, between them", farApart, {-300, 100, 400, 300}, QRect(kMin + 600, 100, 400, 300));
        rowOn("a screen at the end of the ints, on its far edge", atTheEnd, {kMax - 399, 100, 400, 300},
              QRect(QPoint(kMax - 399, 100), QPoint(kMax, 399)));
        // Stored past INT_MAX, it is moved back so that it ends exactly at INT_MAX, starting at
        // the screen's left.
        rowOn("a screen at the end of the ints, partly past it", atTheEnd, {kMax - 500, 100, 1000, 300},
              QRect(QPoint(kMax - 999, 100), QPoint(kMax, 399)));
        rowWith("a screen at the end of the ints, narrower than the smallest size", atTheEnd, mainWindow,
                {kMax - 900, 100, 1000, 600}, QRect(QPoint(kMax - 1209, 100), QPoint(kMax, 699)));
    }
    // The four stored ints are passed as left, top, width and height.
    void storedBoundsArePlacedInReach()
    {
        QFETCH(QList<QRect>, screens);
        QFETCH(QSize, minimum);
        QFETCH(QList<int>, stored);
        QFETCH(QRect, expected);
        QCOMPARE(platform::placeInReach({stored[0], stored[1], stored[2], stored[3]}, screens, minimum), expected);
    }

    // Flagcopytocurentspot set before the first show must survive it and show up in the checkbox.
    void firstShowKeepsTheLoadedAutoCopyOption()
    {
        Flagcopytocurentspot = true;
        testsupport::showMainWindow();
        QVERIFY(Flagcopytocurentspot);
        QVERIFY(formNuvora->CheckBoxcopytocurrentspot->isChecked());
    }

    // Before the first show a tick only updates the clock label: neither countdown edit is filled,
    // and nuvtimetozero keeps the 1 this case expects.
    void tickBeforeTheFirstShowOnlyShowsTheClock()
    {
        TformNuvora *f = formNuvora;
        f->Timer1Timer();
        QCOMPARE(f->LabelSBtime->text(), QStringLiteral("14:30:40"));
        QCOMPARE(nuvtimetozero, 1);
        QVERIFY(f->EditnuvTimetorefresh->text().isEmpty());
        QVERIFY(f->EditPotaTimetoRefresh->text().isEmpty());
    }

    // At .700 the timer is armed for the next full second plus a small margin, about 300 ms. After
    // a real tick, with the clock set to .250, it re-arms for about 750 ms.
    void tickIsArmedJustPastTheNextFullSecond()
    {
        m_app->setUtc(QDateTime(QDate(2024, 3, 9), QTime(14, 30, 40, 700), Qt::UTC));
        testsupport::showMainWindow();
        QTimer *timer = formNuvora->Timer1;
        QVERIFY(timer->isActive());
        QVERIFY2(timer->interval() > 300 && timer->interval() <= 320, qPrintable(QString::number(timer->interval())));
        // Each tick re-arms the timer from the clock's time then.
        m_app->setUtc(QDateTime(QDate(2024, 3, 9), QTime(14, 30, 41, 250), Qt::UTC));
        QSignalSpy ticks(timer, &QTimer::timeout);
        // Waits for a real timeout, up to two seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!ticks.isEmpty(), 2000);
        QVERIFY(timer->isActive());
        QVERIFY2(timer->interval() > 750 && timer->interval() <= 770, qPrintable(QString::number(timer->interval())));
    }

    // The clock runs with real time, and every other tick is held up by 300 ms. The label read
    // after each tick must step by exactly one second each time, with no second skipped or shown
    // twice.
    void lateTicksShowEverySecondOnce()
    {
        testsupport::showMainWindow();
        QTimer *timer = formNuvora->Timer1;
        // A clock running with real time that reaches a full second 70 ms after the timer's next
        // tick, as in a run started at hh:mm:ss.930.
        QElapsedTimer running;
        running.start();
        // Chosen so that, at the timer's next tick, the clock reads 14:30:39.930, 70 ms before the
        // full second.
        const QDateTime start = QDateTime(QDate(2024, 3, 9), QTime(14, 30, 40), Qt::UTC)
                                    .addMSecs(-70 - timer->remainingTime());
        platform::setClock([start, running] { return start.addMSecs(running.elapsed()); });
        // Every other tick's work runs 300 ms late, as behind a busy band's datagrams; the clock
        // label is read after each tick's work.
        QObject probe;
        int ticks = 0;
        QStringList shown;
        // A direct connection runs inside the timeout emission, so the sleep delays the tick's own
        // work.
        connect(timer, &QTimer::timeout, &probe, [&ticks] {
            if (++ticks % 2 == 0)
                QThread::msleep(300);
        });
        // Queued so that the label is read only after every direct handler of that timeout has
        // returned.
        connect(timer, &QTimer::timeout, &probe, [&shown] { shown << formNuvora->LabelSBtime->text(); },
                Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(shown.size() >= 4, 6000);
        // Stopped before comparing, so no further tick changes the state during the checks.
        timer->stop();
        for (int i = 1; i < shown.size(); ++i)
            QVERIFY2(QTime::fromString(shown[i - 1]).secsTo(QTime::fromString(shown[i])) == 1,
                     qPrintable(shown.join(QLatin1Char(' '))));
    }

    // The tick that reaches zero reloads and shows the full delay instead of 0: with 3, nuv shows
    // 2, 1, then 3; with 2, pota shows 1, then 2, and so on.
    void expiryReloadsAndShowsTheFullDelay()
    {
        nuvREfreshDelay = 3;
        potaREfreshDelay = 2;
        testsupport::showMainWindow();
        QStringList nuv, pota;
        for (int i = 0; i < 5; ++i) {
            formNuvora->Timer1Timer();
            nuv << formNuvora->EditnuvTimetorefresh->text();
            pota << formNuvora->EditPotaTimetoRefresh->text();
        }
        QCOMPARE(nuv, (QStringList{"2", "1", "3", "2", "1"}));
        QCOMPARE(pota, (QStringList{"1", "2", "1", "2", "1"}));
    }

    // With a delay of 0 each tick reloads at once and shows 0.
    void delayOfZeroReloadsOnEveryTick()
    {
        nuvREfreshDelay = 0;
        testsupport::showMainWindow();
        for (int i = 0; i < 3; ++i) {
            formNuvora->Timer1Timer();
            QCOMPARE(formNuvora->EditnuvTimetorefresh->text(), QStringLiteral("0"));
        }
    }

    // Clicking the nuv edit pauses its countdown: the value stops and the display freezes. The
    // refresh button still resets the value to 90, and the pota countdown keeps running. A second
    // click resumes, and the next tick shows 90 - 1.
    void pauseFreezesTheNuvoraDisplayButNotThePotaDisplay()
    {
        TformNuvora *f = formNuvora;
        testsupport::showMainWindow();
        f->Timer1Timer();
        QTest::mouseClick(f->EditnuvTimetorefresh, Qt::LeftButton);
        QTest::mouseClick(f->EditPotaTimetoRefresh, Qt::LeftButton);
        QVERIFY(nuvapi::Flag_pausenuvrefreshtime);
        QCOMPARE(platform::widgetColor(f->EditnuvTimetorefresh), TColor(0x0000FF));
        QCOMPARE(f->EditnuvTimetorefresh->toolTip(), QStringLiteral("Click to continue countdown"));
        f->Timer1Timer();
        QCOMPARE(nuvtimetozero, 89);
        QCOMPARE(f->EditnuvTimetorefresh->text(), QStringLiteral("89"));
        // The refresh button still resets the value; the display keeps the old number.
        QTest::mouseClick(f->speedbuttonrefreshnuvspots, Qt::LeftButton);
        QCOMPARE(nuvtimetozero, 90);
        potatimetozero = 7;
        f->Timer1Timer();
        QCOMPARE(f->EditnuvTimetorefresh->text(), QStringLiteral("89"));
        QCOMPARE(f->EditPotaTimetoRefresh->text(), QStringLiteral("7"));
        // Running again.
        QTest::mouseClick(f->EditnuvTimetorefresh, Qt::LeftButton);
        QVERIFY(!nuvapi::Flag_pausenuvrefreshtime);
        QCOMPARE(platform::widgetColor(f->EditnuvTimetorefresh), platform::clWindow);
        QCOMPARE(f->EditnuvTimetorefresh->toolTip(), QStringLiteral("Click to pause countdown"));
        f->Timer1Timer();
        QCOMPARE(f->EditnuvTimetorefresh->text(), QStringLiteral("89"));
    }

    // Changing a mode filter reloads only its own countdown: POTA goes back to 10 and Nuv to 90,
    // and the other is left as it was.
    void modeFilterRestartsOnlyItsOwnCountdown()
    {
        TformNuvora *f = formNuvora;
        testsupport::showMainWindow();
        nuvtimetozero = 50;
        potatimetozero = 5;
        f->RadioGroupPOTA->setItemIndex(2);
        QCOMPARE(potatimetozero, 10);
        QCOMPARE(nuvtimetozero, 50);
        f->RadioGroupNuv->setItemIndex(1);
        QCOMPARE(nuvtimetozero, 90);
    }

    // Edit1 is enabled or disabled on each tab change, depending on flag_debug at that moment.
    void tabChangeSetsTheDebugEdit()
    {
        TformNuvora *f = formNuvora;
        testsupport::showMainWindow();
        flag_debug = true;
        f->PageControl1->setCurrentIndex(3);
        QVERIFY(!f->Edit1->isEnabled());
        flag_debug = false;
        f->PageControl1->setCurrentIndex(1);
        QVERIFY(f->Edit1->isEnabled());
    }

    // The close box asks first. Cancel makes close() return false with no termination and the
    // window still shown; Ok lets it close and terminate once, while the timer is left running.
    void closeBoxAsksAndEndsOnlyOnOk()
    {
        TformNuvora *f = formNuvora;
        testsupport::showMainWindow();
        {
            ModalAnswerer answer(ModalAnswerer::Cancel);
            QVERIFY(!f->close());
            QCOMPARE(answer.count(), 1);
            QCOMPARE(answer.last().title, QStringLiteral("KYT Nuv v  0.0.14.21"));
            QCOMPARE(answer.last().text, QStringLiteral("Are you sure ?"));
            QCOMPARE(m_app->terminations(), 0);
            QVERIFY(f->isVisible());
        }
        ModalAnswerer answer(ModalAnswerer::Ok);
        QVERIFY(f->close());
        QCOMPARE(m_app->terminations(), 1);
        QVERIFY(f->Timer1->isActive()); // this path leaves the timer alone
    }

    // The Exit menu asks the same question. Cancel changes nothing; Ok stops Timer1 before the one
    // termination.
    void exitMenuAsksStopsTheTimerAndEnds()
    {
        TformNuvora *f = formNuvora;
        testsupport::showMainWindow();
        {
            ModalAnswerer answer(ModalAnswerer::Cancel);
            f->Close1->trigger();
            QCOMPARE(answer.count(), 1);
            QVERIFY(f->Timer1->isActive());
            QCOMPARE(m_app->terminations(), 0);
        }
        ModalAnswerer answer(ModalAnswerer::Ok);
        f->Close1->trigger();
        QCOMPARE(answer.last().text, QStringLiteral("Are you sure ?"));
        QVERIFY(!f->Timer1->isActive());
        QCOMPARE(m_app->terminations(), 1);
    }

private:
    // Rebuilt for each case by init and released by cleanup.
    std::unique_ptr<testsupport::AppFixture> m_app;
    std::unique_ptr<testsupport::SpotServices> m_services;
};

KYT_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
