#pragma once
// The link to the sibling programs, without a window: the listener and client sockets on the
// loopback address, the hand-over of each received line, the sending operations and the calls
// heard on WSJT. Whoever shows it (the UDP window, the main window's lamps and grids) follows its
// signals.

#include <QAbstractSocket>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <list>

#include "colors.h"

class QUdpSocket;

namespace udplink {

// Sender word of every outgoing datagram.
extern QString KYTMyPort;
// "Show UDP messages": trace lines go out only while it is on.
extern bool Flag_debugUDP;
// Band of the last "Wsjt" datagram.
extern QString previousband;
// Set while the link is taken down: received datagrams are ignored and no line is traced.
extern bool Flag_destroying;
// Whether openOwnListener opens the listener. Tests turn this off so that they never depend on
// the own port being free, and open the listener on a port of their own.
extern bool openListenerAtStart;

// Word of the program whose port text equals the given one, or "Unknown UDP address".
QString PorttoKYTstring(const QString &port);
// Status word of a listener state, with its trailing blank.
QString SetStrSatus(QAbstractSocket::SocketState state);

class TUDPLink : public QObject {
    Q_OBJECT
public:
    // Sets the link's start-up values and binds the client; the listener stays closed until
    // openOwnListener, so whoever shows the link can follow it first.
    explicit TUDPLink(QObject *parent = nullptr);
    ~TUDPLink() override;

    QUdpSocket *IdUDPServer1;
    QUdpSocket *IdUDPClient1;

    // Sending. SendUDPMessage sends only to a linked program; SendUDPAllMessage to any port.
    void SendUDPMessage(const QString &portstring, const QString &MessageText);
    void SendUDPAllMessage(const QString &portstring, const QString &MessageText);
    // HELLO to the contest and log programs.
    void announceAlive();

    // Trace lines, while Flag_debugUDP is on: a line as it stands, and a received line with the
    // time and without what follows its first line break.
    void FilterdebugMessage(const QString &source, const QString &linestring);
    void showdebugline(const QString &id, const QString &msg);

    // Listener: closes it and opens it on the port in the text (0 to 65535); raises when the port
    // text is no port number or the port cannot be opened, and the listener then stays closed.
    void SetIdUDPServer(const QString &STRportnumber);
    // Opens the listener on the own port (see openListenerAtStart); an opening that fails goes to
    // the error box.
    void openOwnListener();
    bool listenerOpen() const;
    quint16 listenerPort() const { return m_listenerPort; }

    void IdUDPServer1UDPRead();
    void IdUDPServer1Status(QAbstractSocket::SocketState state);
    void IdUDPServer1UDPException(const QString &errorText);

    // Calls heard on WSJT, in alphabetical order (entries put there by hand stand where they were
    // put). At most 10,000: past that the call heard least recently goes.
    const QStringList &heardCalls() const { return m_heard; }
    void ProcessWsjtReceivedcall(const QString &DX_call);
    // A band other than the last one empties the list.
    void ProcessWsjtReceivedband(const QString &DX_band);
    // True when the call is NOT in the list (compared without case).
    bool FT8CallSpotted(const QString &DX_Call) const;
    // Takes out the entry spelt exactly so.
    void UDPDeleteCall(const QString &Call);
    // Edits of the list by position, as a view of it makes them.
    void insertHeardCalls(int row, const QStringList &calls);
    void removeHeardCalls(int first, int last);
    void setHeardCalls(const QStringList &calls);
    void clearHeardCalls();

    // The lamp of the program so named takes the colour.
    void showLamp(const QString &program, TColor color);

signals:
    // A received datagram as a line: ASCII, line breaks removed. One per pass of the event loop.
    void lineReceived(const QString &line);
    // A line for the traffic memo; received lines ask the memo to show its end.
    void traceLine(const QString &line, bool received);
    // The heard list: rows that came or went, or a list that changed all at once.
    void heardCallsInserted(int row, const QStringList &calls);
    void heardCallsRemoved(int first, int last);
    void heardCallsReset();
    // A call was heard (listed now or before); a new band was heard.
    void callHeard(const QString &call);
    void bandChanged(const QString &band);
    void lampColour(const QString &program, TColor color);

private:
    void openListener(quint16 port);
    void bindClient();
    void sendLine(const QString &portstring, const QString &MessageText);
    void indexHeardCalls(int first, int last, int delta);
    void rebuildHeardIndex();
    int heardInsertRow(const QString &call) const;
    int heardRowOfKey(const QString &key) const;
    void dropLeastRecentlyHeardCalls();

    quint16 m_listenerPort = 0;
    bool m_binding = false; // a failed opening is reported by the error box alone
    QStringList m_heard;
    // Each call standing in the list, keyed case-blind: how often it stands there and its place in
    // the order of hearing, so a look-up never scans the list and a call that leaves the list
    // leaves the order too.
    struct HeardCall {
        int rows = 0;
        std::list<QString>::iterator recency;
    };
    QHash<QString, HeardCall> m_heardIndex;
    // The listed calls' keys, the one heard least recently first, so a band heard for hours keeps
    // the calls heard lately within a bounded list.
    std::list<QString> m_heardRecency;
};

// The program's link, created at start-up; null before and after.
extern TUDPLink *UDPLink;

} // namespace udplink
