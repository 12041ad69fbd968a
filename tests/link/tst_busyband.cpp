// A busy WSJT band: many "Wsjt" datagrams over a real loopback socket never hold the window
// still, the heard list answers from its index whatever changes it, and the grids are repainted
// only where a heard mark changed.

#include "appfixture.h"
#include "gridtext.h"
#include "linkrig.h"
#include "nuvgrid.h"
#include "paintcounter.h"
#include "testmain.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <algorithm>

using linktest::LinkRig;
using testsupport::PaintCounter;

namespace {

// Builds a "Wsjt" datagram from the link program to this one as Latin-1 bytes: wsjt("20", "K1ABC")
// gives "KYTLink,KYTNuv,Wsjt,20,K1ABC", with the band as the fourth field and the heard call as
// the fifth.
QByteArray wsjt(const QString &band, const QString &call)
{
    return QStringLiteral("KYTLink,KYTNuv,Wsjt,%1,%2").arg(band, call).toLatin1();
}

// Reads the heard list box row by row, so callers compare against the order the list keeps as well
// as its contents.
QStringList heard()
{
    QStringList out;
    for (int i = 0; i < LinkRig::udp()->ListBoxWsjtcalls->count(); ++i)
        out << LinkRig::udp()->ListBoxWsjtcalls->item(i)->text();
    return out;
}

// Sends "Wsjt" datagrams for the calls from the log program's socket, a hundred at a time so that
// the listener's receive buffer holds them, and returns once the program has handled them all.
void deliverAll(LinkRig &rig, const QString &band, const QStringList &calls)
{
    // Works in batches of up to a hundred: for 250 calls the batches start at 0, 100 and 200, and
    // the last one holds calls 200 to 249. A single call skips the inner loop and goes straight to
    // deliver; an empty list sends nothing.
    for (qsizetype i = 0; i < calls.size(); i += 100) {
        // The upper bound stops one short of the batch's end, so each batch's last call is left
        // for deliver.
        for (qsizetype j = i; j < std::min(i + 100, calls.size()) - 1; ++j)
            rig.log.send(wsjt(band, calls[j]));
        // Waiting on the last call of a batch stands for the whole batch, since it is sent after
        // the others from the same socket.
        rig.deliver(wsjt(band, calls[std::min(i + 100, calls.size()) - 1]));
    }
}

// A sibling that sends distinct heard calls, about ten thousand a second, from a thread of its
// own for the given time.
class Flooder : public QThread {
public:
    Flooder(quint16 port, int milliseconds) : m_port(port), m_ms(milliseconds) {}

protected:
    void run() override
    {
        // The socket is created inside run, so it belongs to the flooding thread and not to the
        // thread that handles the datagrams.
        QUdpSocket s;
        QElapsedTimer running;
        running.start();
        // Every call is distinct ("F0LD", "F1LD", ...), so each datagram that is handled adds an
        // entry to the heard list.
        for (int i = 0; running.elapsed() < m_ms; ++i) {
            s.writeDatagram(wsjt(QStringLiteral("20"), QStringLiteral("F%1LD").arg(i)), QHostAddress::LocalHost,
                            m_port);
            // Pausing 1 ms after every tenth datagram (i = 9, 19, 29, ...) paces the flood at ten
            // datagrams per millisecond at most.
            if (i % 10 == 9)
                QThread::msleep(1);
        }
    }

private:
    // Port of the listener the flood is aimed at.
    quint16 m_port;
    // How long the flood runs, in milliseconds, measured from the start of run.
    int m_ms;
};

} // namespace

class TestBusyBand : public QObject {
    Q_OBJECT
private slots:
    void queuedDatagramsAreHandledOnePerPassOfTheEventLoop()
    {
        LinkRig rig;
        // Tracing is off, so the burst writes no memo line for each datagram it handles.
        udplink::Flag_debugUDP = false;
        constexpr int kCalls = 120; // fits the socket's receive buffer
        // All 120 datagrams are sent before the event loop runs, so they are all waiting in the
        // listener's buffer when the probe starts.
        for (int i = 0; i < kCalls; ++i)
            rig.log.send(wsjt(QStringLiteral("20"), QStringLiteral("K%1AA").arg(i)));

        // A zero-interval timer ticks once per pass: it sees the list grow call by call, never
        // the whole burst at once.
        QList<int> seen{0};
        QTimer probe;
        probe.setInterval(0);
        QObject::connect(&probe, &QTimer::timeout, [&] { seen << rig.udp()->ListBoxWsjtcalls->count(); });
        probe.start();
        // QTRY_COMPARE_WITH_TIMEOUT keeps the event loop running, and so the probe ticking, until
        // all 120 calls are listed or five seconds pass.
        QTRY_COMPARE_WITH_TIMEOUT(rig.udp()->ListBoxWsjtcalls->count(), kCalls, 5000);
        probe.stop();

        // The largest jump between neighbouring ticks is the most calls handled in one pass. For
        // seen = {0, 1, 2, 4, 5} it is 2, which still passes.
        int largestStep = 0;
        for (int i = 1; i < seen.size(); ++i)
            largestStep = std::max(largestStep, seen[i] - seen[i - 1]);
        QVERIFY2(largestStep <= 2, qPrintable(QStringLiteral("%1 datagrams in one pass").arg(largestStep)));
    }

    void floodOfDistinctCallsLetsTheClockTick()
    {
        LinkRig rig;
        QTimer *timer = rig.nuv()->Timer1;
        // Timer1 is driven at one second, so 3.5 seconds of a responsive event loop gives about
        // three timeouts.
        timer->start(1000);
        QSignalSpy ticks(timer, &QTimer::timeout);
        Flooder flood(rig.link()->listenerPort(), 3000);
        flood.start();
        QElapsedTimer running;
        running.start();
        // Events are pumped in 50 ms slices for half a second longer than the flood runs, so the
        // tail of the flood is handled as well.
        while (running.elapsed() < 3500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // The thread must have finished before the Flooder object is destroyed at the end of the
        // scope.
        flood.wait();
        timer->stop();
        QVERIFY(rig.udp()->ListBoxWsjtcalls->count() > 100); // the flood did arrive
        // At least two ticks are required out of about three, so an event loop held by the flood
        // for a second or more fails the test.
        QVERIFY2(ticks.size() >= 2, qPrintable(QStringLiteral("%1 ticks in 3.5 s").arg(ticks.size())));
    }

    void heardLookUpFollowsEveryChangeOfTheList()
    {
        LinkRig rig;
        auto *udp = rig.udp();
        auto *udpLink = rig.link();
        QStringList calls;
        // Builds 300 distinct calls: 37 shares no factor with 1000, so i*37 % 1000 differs for
        // each i below 1000. For example, i = 2 gives 'A' + 14 and 74, that is "O74X".
        for (int i = 0; i < 300; ++i)
            calls << QStringLiteral("%1%2X").arg(QChar(u'A' + (i * 7) % 26)).arg(i * 37 % 1000);
        // A lower-case call and a neighbour one letter apart check that the ordering ignores case
        // and tells the two apart.
        calls << QStringLiteral("ve3abc") << QStringLiteral("VE3ABD");
        for (const QString &c : calls)
            udpLink->ProcessWsjtReceivedcall(c);

        // The expected order is a locale-aware compare of the upper-cased texts. stable_sort keeps
        // equal keys in the order they were heard.
        QStringList sorted = calls;
        std::stable_sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
            return QString::localeAwareCompare(a.toUpper(), b.toUpper()) < 0;
        });
        QCOMPARE(heard(), sorted);
        // FT8CallSpotted answers false while the call is listed, in any case, and true once it is
        // not in the list.
        QVERIFY(!udpLink->FT8CallSpotted(QStringLiteral("VE3ABC")));
        udpLink->ProcessWsjtReceivedcall(QStringLiteral("VE3ABC")); // listed already, in another case
        QCOMPARE(heard().size(), calls.size());

        // Every way out of the list, and entries put there directly, reach the look-up.
        udpLink->UDPDeleteCall(QStringLiteral("ve3abc"));
        // The delete was given in lower case and still clears the look-up for the upper-case form.
        QVERIFY(udpLink->FT8CallSpotted(QStringLiteral("VE3ABC")));
        udp->ListBoxWsjtcalls->item(0)->setSelected(true);
        const QString first = udp->ListBoxWsjtcalls->item(0)->text();
        // Delete1 removes the selected row, which here is row 0.
        udp->Delete1->trigger();
        QVERIFY(udpLink->FT8CallSpotted(first));
        // Editing an item's text in place must move the look-up to the new text.
        udp->ListBoxWsjtcalls->item(0)->setText(QStringLiteral("ZZ9ZZ"));
        QVERIFY(!udpLink->FT8CallSpotted(QStringLiteral("zz9zz")));
        udp->Clear2->trigger();
        QVERIFY(udpLink->FT8CallSpotted(QStringLiteral("VE3ABD")));
        // An item added straight to the widget, bypassing the heard-call path, must still be
        // found.
        udp->ListBoxWsjtcalls->addItem(QStringLiteral("K1ABC"));
        QVERIFY(!udpLink->FT8CallSpotted(QStringLiteral("k1abc")));
        // A datagram on a band other than the last one empties the list before adding its own
        // call. So K1ABC, added directly, leaves the look-up, and G4XYZ enters it.
        rig.deliver(wsjt(QStringLiteral("40m"), QStringLiteral("G4XYZ")));
        QVERIFY(udpLink->FT8CallSpotted(QStringLiteral("K1ABC")));
        QVERIFY(!udpLink->FT8CallSpotted(QStringLiteral("G4XYZ")));
    }

    void heardListDropsTheCallHeardLeastRecently()
    {
        LinkRig rig;
        auto *udp = rig.udp();
        auto *udpLink = rig.link();
        const auto hear = [&](const QStringList &calls) { deliverAll(rig, QStringLiteral("20"), calls); };
        hear({"K1ABC", "G4OLD", "VE3DEL"}); // on 20 m from here on
        // VE3DEL is deleted now and heard again later, so its place in the recency order comes
        // from the later hearing.
        udpLink->UDPDeleteCall(QStringLiteral("VE3DEL"));
        QStringList many;
        for (int i = 0; i < 9997; ++i)
            many << QStringLiteral("C%1X").arg(i);
        hear(many);
        // K1ABC is already listed and only counts as heard again. VE3DEL comes back as a new
        // entry, which brings 2 + 9997 + 1 to 10,000.
        hear({"K1ABC", "VE3DEL"}); // heard again, and deleted then heard again: 10,000 calls
        QCOMPARE(udp->ListBoxWsjtcalls->count(), 10000);

        // With the list full, three new calls push out the three heard least recently: G4OLD,
        // heard once at the start, then C0X and C1X.
        hear({"N1NEW", "N2NEW", "N3NEW"});
        QCOMPARE(udp->ListBoxWsjtcalls->count(), 10000);
        for (const char *gone : {"G4OLD", "C0X", "C1X"})
            QVERIFY2(udpLink->FT8CallSpotted(QLatin1String(gone)), gone);
        for (const char *kept : {"K1ABC", "VE3DEL", "C2X", "C9996X", "N1NEW", "N3NEW"})
            QVERIFY2(!udpLink->FT8CallSpotted(QLatin1String(kept)), kept);
        // The list must still be sorted after the drops.
        const QStringList listed = heard();
        QVERIFY(std::is_sorted(listed.begin(), listed.end(), [](const QString &a, const QString &b) {
            return QString::localeAwareCompare(a.toUpper(), b.toUpper()) < 0;
        }));
    }

    void heardListTakesNoCallLongerThan32Characters()
    {
        LinkRig rig;
        auto *udp = rig.udp();
        auto *udpLink = rig.link();
        QStringList real;
        for (int i = 0; i < 500; ++i)
            real << QStringLiteral("K%1RL").arg(i);
        // Exactly 32 characters is the longest call taken; the 33-character one sent next to it
        // must be refused.
        const QString longest = QString(32, QLatin1Char('L'));
        deliverAll(rig, QStringLiteral("40"), real + QStringList{longest, QString(33, QLatin1Char('M'))});
        QStringList junk;
        // Nine 62,000-character calls, 'A' to 'I'. Each datagram is 62,023 bytes, still within one
        // UDP datagram, so the program receives them whole and must refuse them.
        for (char c = 'A'; c < 'J'; ++c)
            junk << QString(62000, QLatin1Char(c));
        deliverAll(rig, QStringLiteral("40"), junk);

        // 500 real calls plus the 32-character one. Neither the 33-character call nor any of the
        // junk is listed.
        QCOMPARE(udp->ListBoxWsjtcalls->count(), 501);
        QVERIFY(!udpLink->FT8CallSpotted(longest));
        QVERIFY(udpLink->FT8CallSpotted(QString(33, QLatin1Char('M'))));
        for (const QString &call : real)
            QVERIFY2(!udpLink->FT8CallSpotted(call), qPrintable(call));
    }

    void gridIsRepaintedOnlyWhenAHeardMarkChanges()
    {
        LinkRig rig;
        TformNuvora *f = rig.nuv();
        // The window is shown on page 0, so SGNuv is visible and really painted; a hidden grid
        // would get no paint events to count.
        testsupport::showMainWindow();
        f->PageControl1->setCurrentIndex(0);
        StringGrid *g = f->SGNuv;
        // Row 0 is the header, so rows 1 to 3 hold the calls. VK2AA sits in two rows, so one
        // datagram must mark both.
        g->setRowCount(4);
        const QStringList calls{"VK2AA", "VK3BB", "VK2AA"};
        for (int r = 1; r <= 3; ++r) {
            g->setCell(nuvgrid::kCallsign, r, calls[r - 1]);
            g->setCell(nuvgrid::kdb, r, QStringLiteral("-"));
        }
        QVERIFY(QTest::qWaitForWindowExposed(f));
        // Counts paint events on the grid's viewport, where the cells are drawn.
        PaintCounter counter(g->viewport());
        // Waits out earlier repaints, zeroes the count, delivers the datagram, then allows 100 ms
        // for any repaint it causes before reading the count.
        const auto paintsAfter = [&](const QByteArray &datagram) {
            QTest::qWait(50);
            counter.paints = 0;
            rig.deliver(datagram);
            QTest::qWait(100);
            return counter.paints;
        };

        // The first VK2AA turns rows 1 and 3 from "-" to "W", so at least one repaint must follow.
        QCOMPARE(paintsAfter(wsjt(QStringLiteral("20"), QStringLiteral("VK2AA"))) > 0, true);
        QCOMPARE(testsupport::gridColumn(g, nuvgrid::kdb), (QStringList{"W", "-", "W"}));
        QCOMPARE(paintsAfter(wsjt(QStringLiteral("20"), QStringLiteral("VK2AA"))), 0); // marked already
        QCOMPARE(paintsAfter(wsjt(QStringLiteral("20"), QStringLiteral("ZL1XX"))), 0); // in no row
        // VK3BB changes only row 2, which must be enough to cause a repaint.
        QCOMPARE(paintsAfter(wsjt(QStringLiteral("20"), QStringLiteral("VK3BB"))) > 0, true);
        QCOMPARE(testsupport::gridColumn(g, nuvgrid::kdb), (QStringList{"W", "W", "W"}));
    }
};

KYT_TEST_MAIN(TestBusyBand)
#include "tst_busyband.moc"
