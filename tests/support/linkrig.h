#pragma once
// A program with its link on free loopback ports, and fake siblings: real UDP sockets on
// 127.0.0.1 whose ports are written into the port table.

#include "appfixture.h"
#include "kytcommons.h"
#include "formnuvora.h"
#include "udpinterface.h"
#include "udplink.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>
#include <memory>

namespace linktest {

class FakeSibling {
public:
    // On a free port, or on the given one (bound() tells whether it was free).
    explicit FakeSibling(quint16 port = 0) { m_bound = m_socket.bind(QHostAddress(QHostAddress::LocalHost), port); }
    QString port() const { return QString::number(m_socket.localPort()); }
    bool bound() const { return m_bound; }

    // Sends raw bytes to the program's listener.
    void send(const QByteArray &bytes) { sendTo(bytes, udplink::UDPLink->listenerPort()); }
    // Sends raw bytes to a listener on another port (a program in another process).
    void sendTo(const QByteArray &bytes, quint16 port)
    {
        m_socket.writeDatagram(bytes, QHostAddress(QHostAddress::LocalHost), port);
    }

    // Everything received so far (waits a little for what is under way).
    QStringList take()
    {
        m_socket.waitForReadyRead(20);
        QStringList lines;
        while (m_socket.hasPendingDatagrams())
            lines << QString::fromLatin1(m_socket.receiveDatagram().data());
        return lines;
    }

private:
    QUdpSocket m_socket;
    bool m_bound = false;
};

class LinkRig {
public:
    LinkRig()
    {
        link()->SetIdUDPServer(QStringLiteral("0"));
        kytcommons::portNuv = QString::number(link()->listenerPort());
        kytcommons::portLog = log.port();
        kytcommons::PortContest = contest.port();
        kytcommons::PortCluster = cluster.port();
    }

    static udpinterface::TFormUDPInterface *udp() { return udpinterface::FormUDPInterface; }
    static udplink::TUDPLink *link() { return udplink::UDPLink; }
    static TformNuvora *nuv() { return nuvoraapiclient::formNuvora; }
    static QString memo() { return udp()->Memo1->toPlainText(); }

    // Sends the bytes from a sibling and returns once the program has handled them: a marker
    // addressed to nobody follows and is waited for in the traffic memo.
    void deliver(const QByteArray &bytes, FakeSibling *from = nullptr)
    {
        FakeSibling &s = from ? *from : log;
        const bool tracing = udplink::Flag_debugUDP;
        udplink::Flag_debugUDP = true;
        s.send(bytes);
        const QString marker = QStringLiteral("sync,nobody,%1").arg(++m_markers);
        s.send(marker.toLatin1());
        QDeadlineTimer deadline(3000);
        while (!memo().contains(marker) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        udplink::Flag_debugUDP = tracing;
        QVERIFY2(memo().contains(marker), "the program did not handle the datagram");
    }

    testsupport::AppFixture app;
    FakeSibling log;
    FakeSibling contest;
    FakeSibling cluster;

private:
    int m_markers = 0;
};

} // namespace linktest
