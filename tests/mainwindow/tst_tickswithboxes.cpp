// The one-second timer under modal boxes, with the real timer: ticks go on while an error box or
// the message box is open, failures do not pile boxes up, the first show reports its errors with
// the timer running and is painted before it fetches, and activation leaves no control focused.

#include "appfixture.h"
#include "application.h"
#include "internet.h"
#include "kytdialog.h"
#include "kytmisc.h"
#include "modalanswerer.h"
#include "nuvapi.h"
#include "formnuvora.h"
#include "spotstandins.h"
#include "paintcounter.h"
#include "testmain.h"

#include <QMessageBox>

using namespace kytmisc;
using namespace nuvoraapiclient;

namespace {

// Running time shown by the window, in seconds ("ddd:hh:mm:ss").
int uptimeSeconds()
{
    const QStringList p = formNuvora->Labeluptime->text().split(QLatin1Char(':'));
    if (p.size() != 4)
        return 0;
    return ((p[0].toInt() * 24 + p[1].toInt()) * 60 + p[2].toInt()) * 60 + p[3].toInt();
}

int openDefaultErrorBoxes()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("DefaultErrorBox"))
            ++n;
    return n;
}

// Holds the first modal box that opens for a while, watching the running time and how many error
// boxes stand open at once; boxes opened after it are closed at once.
class BoxHolder : public QObject {
public:
    explicit BoxHolder(int holdMs) : m_holdMs(holdMs)
    {
        connect(&m_poll, &QTimer::timeout, this, [this] { poll(); });
        m_poll.start(20);
    }
    bool done() const { return m_done; }
    QString title() const { return m_title; }
    int ticksWhileOpen() const { return m_uptimeAtClose - m_uptimeAtOpen; }
    int mostErrorBoxesAtOnce() const { return m_most; }
    bool timerRanWhenOpened() const { return m_timerActive; }
    QString clockWhenClosed() const { return m_clock; }

private:
    void poll()
    {
        m_most = std::max(m_most, openDefaultErrorBoxes());
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (m_done) {
            close(modal);
            return;
        }
        if (!m_open) {
            m_open = true;
            m_title = modal->windowTitle();
            m_uptimeAtOpen = uptimeSeconds();
            m_timerActive = formNuvora->Timer1->isActive();
            m_since.start();
        } else if (m_since.elapsed() >= m_holdMs) {
            m_uptimeAtClose = uptimeSeconds();
            m_clock = formNuvora->LabelSBtime->text();
            m_done = true;
            close(modal);
        }
    }
    static void close(QWidget *modal)
    {
        if (auto *d = qobject_cast<QDialog *>(modal))
            d->reject();
        else
            modal->close();
    }

    int m_holdMs;
    QTimer m_poll;
    QElapsedTimer m_since;
    bool m_open = false;
    bool m_done = false;
    bool m_timerActive = false;
    QString m_title;
    QString m_clock;
    int m_uptimeAtOpen = 0;
    int m_uptimeAtClose = 0;
    int m_most = 0;
};

constexpr int kHoldMs = 2500;

} // namespace

class TestTicksWithBoxes : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_app = std::make_unique<testsupport::AppFixture>();
        m_app->setUtc(QDateTime(QDate(2024, 5, 1), QTime(14, 30, 40), Qt::UTC));
        // The real error box, not the recording one, so that its loop and its one-at-a-time rule run.
        platform::setErrorBoxHandler({});
    }
    void cleanup()
    {
        formNuvora->Timer1->stop();
        platform::setErrorBoxHandler([](const QString &t) { testsupport::errorBoxes() << t; });
        m_services.reset();
        m_app.reset();
    }

    void errorBoxOfAFailingTickLetsTheNextTicksRunAndDoesNotPileUp()
    {
        m_services = std::make_unique<testsupport::SpotServices>();
        m_services->server.setJson("/api/ALL", "[]");
        Flagpotaspots = false;
        testsupport::showMainWindow();
        m_services->server.setJson("/api/ALL", "{\"not\":\"a list\"}");
        nuvREfreshDelay = 0; // from the next tick on, every tick refreshes, and fails
        nuvtimetozero = 1;
        BoxHolder holder(kHoldMs);
        QTRY_VERIFY_WITH_TIMEOUT(holder.done(), kHoldMs + 4000);
        formNuvora->Timer1->stop();
        QCOMPARE(holder.title(), QApplication::applicationName());
        QVERIFY2(holder.ticksWhileOpen() >= kHoldMs / 1000, qPrintable(QString::number(holder.ticksWhileOpen())));
        QCOMPARE(holder.mostErrorBoxesAtOnce(), 1);
    }

    void internetErrorBoxOfATickLetsTheNextTicksRun()
    {
        flagNuvoraSpots = true;
        Flagpotaspots = false;
        testsupport::showMainWindow();
        m_app->setInternet(false);
        nuvtimetozero = 1;
        BoxHolder holder(kHoldMs);
        QTRY_VERIFY_WITH_TIMEOUT(holder.done(), kHoldMs + 4000);
        formNuvora->Timer1->stop();
        QCOMPARE(holder.title(), QStringLiteral("Internet error"));
        QVERIFY2(holder.ticksWhileOpen() >= kHoldMs / 1000, qPrintable(QString::number(holder.ticksWhileOpen())));
    }

    void firstShowErrorIsShownWithTheClockRunning()
    {
        // Every service refuses: the first POTA refresh fails.
        Flagpotaspots = true;
        BoxHolder holder(kHoldMs);
        testsupport::showMainWindow();
        QTRY_VERIFY_WITH_TIMEOUT(holder.done(), kHoldMs + 4000);
        QVERIFY(holder.timerRanWhenOpened());
        QVERIFY(holder.ticksWhileOpen() >= kHoldMs / 1000);
        QCOMPARE(holder.clockWhenClosed(), QStringLiteral("14:30:40"));
    }

    void windowIsPaintedBeforeTheFirstFetch()
    {
        testsupport::PaintCounter counter(formNuvora);
        int paintsAtFirstFetch = -1;
        platform::setInternetCheck([&] {
            if (paintsAtFirstFetch < 0)
                paintsAtFirstFetch = counter.paints;
            return true;
        });
        testsupport::ModalAnswerer answer; // a refused service's error box
        testsupport::showMainWindow();
        QVERIFY(paintsAtFirstFetch > 0);
    }

    void activationLeavesNoControlFocused()
    {
        Flagpotaspots = false;
        flagNuvoraSpots = false;
        testsupport::showMainWindow();
        formNuvora->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(formNuvora));
        QWidget *focused = QApplication::focusWidget();
        QVERIFY2(!focused || focused == formNuvora, focused ? qPrintable(focused->objectName()) : "");
        const bool autoCopy = formNuvora->CheckBoxcopytocurrentspot->isChecked();
        QTest::keyClick(formNuvora->windowHandle(), Qt::Key_Space);
        QCOMPARE(formNuvora->CheckBoxcopytocurrentspot->isChecked(), autoCopy);
    }

private:
    std::unique_ptr<testsupport::AppFixture> m_app;
    std::unique_ptr<testsupport::SpotServices> m_services;
};

KYT_TEST_MAIN(TestTicksWithBoxes)
#include "tst_tickswithboxes.moc"
