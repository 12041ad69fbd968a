// The link on its own, with no window at all: real datagrams on real loopback sockets reach
// whoever follows the link, the heard list lives in the link, and sending works.

#include "appfixture.h"
#include "datagram.h"
#include "kytcommons.h"
#include "linkrig.h"
#include "testmain.h"
#include "udplink.h"

#include <QSignalSpy>

using linktest::FakeSibling;

class TestUdpLink : public QObject {
    Q_OBJECT
private slots:
    void linkWorksWithoutAnyWindow()
    {
        testsupport::AppFixture app(false);
        udplink::TUDPLink link;
        QVERIFY(udpinterface::FormUDPInterface == nullptr);
        link.SetIdUDPServer(QStringLiteral("0"));
        QVERIFY(link.listenerOpen());

        // The follower a main window would be: it hands "Wsjt" lines to the heard list.
        QStringList received;
        QObject::connect(&link, &udplink::TUDPLink::lineReceived, &link, [&](const QString &line) {
            received << line;
            const datagram::IncomingLine in = datagram::splitIncoming(line);
            if (in.command == QLatin1String("Wsjt")) {
                link.ProcessWsjtReceivedband(datagram::beforeComma(in.arguments));
                link.ProcessWsjtReceivedcall(datagram::afterComma(in.arguments));
            }
        });
        QSignalSpy heard(&link, &udplink::TUDPLink::callHeard);
        QSignalSpy bands(&link, &udplink::TUDPLink::bandChanged);

        FakeSibling sibling;
        sibling.sendTo("KYTLink,KYTNuv,Wsjt,20,vk2aa\r\n", link.listenerPort());
        sibling.sendTo("KYTLink,KYTNuv,Wsjt,20,G4ABC", link.listenerPort());
        QTRY_COMPARE(received.size(), 2);
        QCOMPARE(received.first(), QStringLiteral("KYTLink,KYTNuv,Wsjt,20,vk2aa"));
        QCOMPARE(link.heardCalls(), (QStringList{"G4ABC", "vk2aa"}));
        QVERIFY(!link.FT8CallSpotted(QStringLiteral("VK2AA")));
        QCOMPARE(heard.size(), 2);
        QCOMPARE(bands.size(), 1);

        // A new band empties the list and tells the followers.
        QSignalSpy reset(&link, &udplink::TUDPLink::heardCallsReset);
        sibling.sendTo("KYTLink,KYTNuv,Wsjt,40,K1ABC", link.listenerPort());
        QTRY_COMPARE(received.size(), 3);
        QCOMPARE(reset.size(), 1);
        QCOMPARE(link.heardCalls(), QStringList{"K1ABC"});
        QVERIFY(link.FT8CallSpotted(QStringLiteral("VK2AA")));

        // Sending goes out from the link alone, and its trace line goes to whoever follows.
        QSignalSpy traced(&link, &udplink::TUDPLink::traceLine);
        kytcommons::portLog = sibling.port();
        link.SendUDPAllMessage(kytcommons::portLog, QStringLiteral("KYTLog,0,HELLO"));
        QCOMPARE(sibling.take(), QStringList{QStringLiteral("KYTNuv,KYTLog,0,HELLO\r\n")});
        QCOMPARE(traced.size(), 1);
    }
};

KYT_TEST_MAIN(TestUdpLink)
#include "tst_udplink.moc"
