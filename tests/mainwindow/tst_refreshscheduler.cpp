// The refresh scheduler against loopback stand-ins of both services and of the sibling programs:
// what a tick fetches, that a tick never copies a spot, what a failing refresh leaves behind, and
// what the two ways out send.

#include "appfixture.h"
#include "http.h"
#include "kytcommons.h"
#include "kytmisc.h"
#include "linkrig.h"
#include "modalanswerer.h"
#include "paintcounter.h"
#include "nuvapi.h"
#include "nuvgrid.h"
#include "formnuvora.h"
#include "spotstandins.h"
#include "testmain.h"

#include <QDeadlineTimer>
#include <QTcpServer>

using namespace kytmisc;
using namespace nuvoraapiclient;
using testsupport::ModalAnswerer;

namespace {
const QDateTime kNow(QDate(2024, 5, 1), QTime(14, 30, 40), Qt::UTC);
}

class TestRefreshScheduler : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_rig = std::make_unique<linktest::LinkRig>();
        m_svc = std::make_unique<testsupport::SpotServices>();
        m_rig->app.setUtc(kNow);
        m_svc->server.setJson("/api/ALL", testsupport::jsonText({testsupport::nuvSpot("VK2ABC", "2024-05-01 14:25")}));
        m_svc->server.setJson("/spot/activator", "[]");
    }
    void cleanup()
    {
        platform::setDefaultRequestLimit({});
        m_svc.reset();
        m_rig.reset();
    }

    void firstShowAnnouncesTheProgramToContestThenLog()
    {
        testsupport::showMainWindow();
        QCOMPARE(m_rig->contest.take(), QStringList{"KYTNuv,KYTContest,0,HELLO\r\n"});
        QCOMPARE(m_rig->log.take(), QStringList{"KYTNuv,KYTLog,0,HELLO\r\n"});
    }

    void delayOfZeroFetchesOnEveryTick()
    {
        nuvREfreshDelay = 0;
        Flagpotaspots = false;
        testsupport::showMainWindow();
        m_svc->server.clearRequests();
        for (int i = 0; i < 3; ++i)
            formNuvora->Timer1Timer();
        QCOMPARE(m_svc->server.targets(), QList<QByteArray>({"/api/ALL", "/api/ALL", "/api/ALL"}));
        QCOMPARE(formNuvora->EditnuvTimetorefresh->text(), QStringLiteral("0"));
    }

    void bothSourcesOffFetchNothingButCountdownsRun()
    {
        flagNuvoraSpots = false;
        Flagpotaspots = false;
        potaREfreshDelay = 2;
        testsupport::showMainWindow();
        QCOMPARE(nuvtimetozero, 90);
        QCOMPARE(potatimetozero, 2);
        for (int i = 0; i < 4; ++i)
            formNuvora->Timer1Timer();
        QVERIFY(m_svc->server.targets().isEmpty());
        QCOMPARE(formNuvora->EditPotaTimetoRefresh->text(), QStringLiteral("2"));
    }

    void tickNeverCopiesTheTopSpotButTheButtonDoes()
    {
        formNuvora->CheckBoxcopytocurrentspot->setChecked(true);
        testsupport::showMainWindow();
        nuvtimetozero = 1;
        formNuvora->Timer1Timer(); // the countdown expires and refetches
        QCOMPARE(formNuvora->SGNuv->cell(nuvgrid::kCallsign, 1), QStringLiteral("VK2ABC"));
        QVERIFY(formNuvora->Editspotcall->text().isEmpty());
        QVERIFY(Flagcopytocurentspot);
        QTest::mouseClick(formNuvora->speedbuttonrefreshnuvspots, Qt::LeftButton);
        QCOMPARE(formNuvora->Editspotcall->text(), QStringLiteral("VK2ABC"));
    }

    // A tick shows its second before its refresh starts: an answer that is long in coming delays
    // the spots, not the clock.
    void clockIsPaintedBeforeASlowRefreshIsAsked()
    {
        Flagpotaspots = false;
        testsupport::showMainWindow();
        m_svc->server.setReply("/api/ALL", testsupport::HttpReply{200, "[]", {}, 300}); // a byte each 300 ms
        m_svc->server.clearRequests();
        m_rig->app.setUtc(kNow.addSecs(1));
        const QString second = Msc_maketimestring();
        nuvtimetozero = 1; // the next tick refreshes
        bool paintedBeforeAsked = false;
        testsupport::PaintCounter clock(formNuvora->LabelSBtime);
        clock.onPaint = [&] {
            if (formNuvora->LabelSBtime->text() == second && m_svc->server.requests().isEmpty())
                paintedBeforeAsked = true;
        };
        QVERIFY(QTest::qWaitFor([] { return nuvtimetozero == nuvREfreshDelay; }, 10000));
        QCOMPARE(m_svc->server.targets(), QList<QByteArray>{"/api/ALL"});
        QVERIFY(paintedBeforeAsked);
    }

    void typedTextInTheCombosStaysText()
    {
        TformNuvora *f = formNuvora;
        testsupport::showMainWindow();
        m_svc->server.clearRequests();
        const auto typeAndEnter = [](QComboBox *combo, const char *text) {
            combo->lineEdit()->selectAll();
            QTest::keyClicks(combo->lineEdit(), QLatin1String(text));
            QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
            combo->lineEdit()->editingFinished(); // as when the field loses the focus
        };
        // Typing an activity word starts no refresh; choosing one does.
        typeAndEnter(f->ComboBoxActivity, "VK");
        QVERIFY(m_svc->server.targets().isEmpty());
        QCOMPARE(f->ComboBoxActivity->count(), 6);
        f->ComboBoxActivity->setCurrentIndex(1);
        QTest::keyClick(f->ComboBoxActivity, Qt::Key_Down);
        QVERIFY(m_svc->server.targets().contains("/api/SOTA"));
        // A typed Sig leaves the favourite alone and the list as it was.
        const int favourite = favouritesig;
        typeAndEnter(f->ComboBoxClass, "FOO");
        QCOMPARE(favouritesig, favourite);
        QCOMPARE(f->ComboBoxClass->count(), 7);
        // A typed mode does not renew the reports.
        f->ComboBoxRX->setCurrentText(QStringLiteral("599"));
        typeAndEnter(f->ComboBoxnewMode, "FM");
        QCOMPARE(f->ComboBoxnewMode->currentText(), QStringLiteral("FM"));
        QCOMPARE(f->ComboBoxRX->currentText(), QStringLiteral("599"));
        QCOMPARE(f->ComboBoxnewMode->count(), 5);
    }

    void failingRefreshEndsTheTickAndGivesTheAutoCopyOptionBack()
    {
        formNuvora->CheckBoxcopytocurrentspot->setChecked(true);
        testsupport::showMainWindow();
        m_svc->server.setJson("/api/ALL", "{\"not\":\"a list\"}");
        nuvtimetozero = 1;
        potatimetozero = 5;
        formNuvora->EditPotaTimetoRefresh->setText(QStringLiteral("x"));
        QVERIFY_THROWS_EXCEPTION(std::exception, formNuvora->Timer1Timer());
        QVERIFY(Flagcopytocurentspot);
        QCOMPARE(nuvtimetozero, 90);      // reloaded before the refresh ran
        QCOMPARE(potatimetozero, 5);      // the POTA step did not run in this tick
        QCOMPARE(formNuvora->EditPotaTimetoRefresh->text(), QStringLiteral("x"));
        // The next tick works normally.
        m_svc->server.setJson("/api/ALL", "[]");
        formNuvora->Timer1Timer();
        QCOMPARE(formNuvora->EditnuvTimetorefresh->text(), QStringLiteral("89"));
        QCOMPARE(potatimetozero, 4);
    }

    void failingRefreshCommandLeavesItsCountdown()
    {
        testsupport::showMainWindow();
        m_svc->server.setJson("/api/ALL", "{}");
        nuvtimetozero = 33;
        testsupport::errorBoxes().clear();
        QTest::mouseClick(formNuvora->speedbuttonrefreshnuvspots, Qt::LeftButton);
        QCOMPARE(nuvtimetozero, 33);
        QCOMPARE(testsupport::errorBoxes().size(), 1); // reported by the application's error box
    }

    void failingFirstShowStillStartsTheTimer()
    {
        m_svc->server.setJson("/api/ALL", "{}");
        testsupport::showMainWindow();
        QVERIFY(formNuvora->Timer1->isActive());
        QCOMPARE(testsupport::errorBoxes().size(), 1);
        QCOMPARE(m_rig->log.take(), QStringList{"KYTNuv,KYTLog,0,HELLO\r\n"});
    }

    void exitMenuSendsTheOffNoticesCloseBoxSendsNothing()
    {
        testsupport::showMainWindow();
        m_rig->log.take();
        m_rig->contest.take();
        {
            ModalAnswerer answer(ModalAnswerer::Ok);
            QVERIFY(formNuvora->close());
            QCOMPARE(m_rig->app.terminations(), 1);
        }
        QVERIFY(m_rig->log.take().isEmpty());
        QVERIFY(m_rig->contest.take().isEmpty());
        ModalAnswerer answer(ModalAnswerer::Ok);
        formNuvora->Close1->trigger();
        QCOMPARE(m_rig->app.terminations(), 2);
        QCOMPARE(m_rig->log.take(), QStringList{"KYTNuv,KYTLog,0,OFF\r\n"});
        QCOMPARE(m_rig->contest.take(), QStringList{"KYTNuv,KYTContest,0,OFF\r\n"});
    }

    // A service that takes the connection and never answers holds the window still for a whole
    // request. Each such time-out in a row makes that source wait longer before it asks again: at
    // least a minute, twice as long each time, at most ten minutes. An answer, or the operator's
    // click on the source's Refresh button, brings the normal delay back.
    void timedOutFetchesBackOff_data()
    {
        QTest::addColumn<bool>("pota");
        QTest::newRow("POTA") << true;
        QTest::newRow("Nuvora") << false;
    }
    void timedOutFetchesBackOff()
    {
        QFETCH(bool, pota);
        QTcpServer silent; // takes connections and never answers
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        Countdown countdown(pota, QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()), *m_svc);
        fastTicks();
        testsupport::showMainWindow(); // its first fetch runs into the limit too

        QVERIFY(countdown.waitForFetches(5));
        QCOMPARE(countdown.shown.first(), 59); // the first show's fetch: one minute
        QCOMPARE(countdown.waits, QList<int>({120, 240, 480, 600, 600}));
        if (pota)
            QCOMPARE(testsupport::errorBoxes().size(), 6); // each time-out is still reported

        countdown.answering(true); // the service answers again: the normal delay
        QVERIFY(countdown.waitForFetches(1));
        countdown.answering(false);
        QVERIFY(countdown.waitForFetches(2));
        QCOMPARE(countdown.waits.mid(5), QList<int>({10, 60, 120}));

        // The operator's click starts over: its own time-out waits one minute again.
        testsupport::errorBoxes().clear();
        QTest::mouseClick(countdown.button, Qt::LeftButton);
        QCOMPARE(countdown.value, 60);
        QCOMPARE(testsupport::errorBoxes().size(), pota ? 1 : 0);
        QVERIFY(countdown.waitForFetches(1));
        QCOMPARE(countdown.waits.last(), 120);
    }

    // A refused connection costs no time: the source keeps its normal delay.
    void refusedFetchesKeepTheNormalDelay_data() { timedOutFetchesBackOff_data(); }
    void refusedFetchesKeepTheNormalDelay()
    {
        QFETCH(bool, pota);
        Countdown countdown(pota, testsupport::LoopbackHttpServer::refusingUrl(), *m_svc);
        fastTicks();
        testsupport::showMainWindow();
        QVERIFY(countdown.waitForFetches(3));
        QCOMPARE(countdown.waits, QList<int>({10, 10, 10}));
        if (pota)
            QCOMPARE(testsupport::errorBoxes().size(), 5); // the first show and four ticks
    }

private:
    // The real timer, as fast as it goes: it is re-armed for just past the clock's next full
    // second, and a clock that stands 1 ms before one puts the ticks a few ms apart.
    void fastTicks() { m_rig->app.setUtc(kNow.addMSecs(999)); }

    // One source, with a delay of 10 s, fetching from an address; the other one switched off. The
    // source's countdown is recorded after every tick; a value above the one before is the wait
    // that a fetch on that tick left.
    struct Countdown {
        Countdown(bool pota, const QString &address, testsupport::SpotServices &services)
            : pota(pota), value(pota ? potatimetozero : nuvtimetozero), services(services), address(address)
        {
            flagNuvoraSpots = !pota;
            Flagpotaspots = pota;
            (pota ? potaREfreshDelay : nuvREfreshDelay) = 10;
            answering(false);
            button = pota ? formNuvora->SpeedButtonRefrechPOTAspots : formNuvora->speedbuttonrefreshnuvspots;
            // Queued behind the tick's own work, which is queued too.
            QObject::connect(formNuvora->Timer1, &QTimer::timeout, formNuvora, [this] {
                if (!shown.isEmpty() && value > shown.last())
                    waits << value;
                shown << value;
            }, Qt::QueuedConnection);
        }
        void answering(bool answers)
        {
            // A short limit for the silent service; a busy machine's answer must not run into it.
            platform::setDefaultRequestLimit(std::chrono::milliseconds(answers ? 0 : 100));
            const QString base = answers ? services.server.baseUrl() : address;
            if (pota)
                services.setPotaApi(base);
            else
                services.setNuvoraApi(base + QStringLiteral("/api/"));
        }
        bool waitForFetches(int more)
        {
            // Not QTest::qWaitFor: it sleeps between its looks, longer than a tick here.
            const qsizetype wanted = waits.size() + more;
            const QDeadlineTimer deadline(60000);
            while (waits.size() < wanted && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            return waits.size() >= wanted;
        }
        bool pota;
        const int &value;
        testsupport::SpotServices &services;
        QString address;
        QPushButton *button = nullptr;
        QList<int> shown;
        QList<int> waits;
    };

    std::unique_ptr<linktest::LinkRig> m_rig;
    std::unique_ptr<testsupport::SpotServices> m_svc;
};

KYT_TEST_MAIN(TestRefreshScheduler)
#include "tst_refreshscheduler.moc"
