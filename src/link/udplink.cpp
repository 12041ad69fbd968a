#include "udplink.h"

#include "application.h"
#include "datagram.h"
#include "kytcommons.h"
#include "kytmisc.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

#include <algorithm>
#include <stdexcept>

namespace udplink {

using namespace kytcommons;

TUDPLink *UDPLink = nullptr;
QString KYTMyPort;
bool Flag_debugUDP = true;
QString previousband;
bool Flag_destroying = false;
bool openListenerAtStart = true;

namespace {

// A band heard for hours, or a sender of endless distinct calls, keeps the list bounded: past the
// limit the calls heard least recently make room for the new ones. No callsign comes near the
// length limit; a longer text is junk and is not listed.
constexpr int kHeardCallsKept = 10000;
constexpr qsizetype kHeardCallMaxChars = 32;

// Link state of the program so named; programs without one count as never heard.
int linkStateOf(const QString &word)
{
    if (word == QLatin1String("KYTCluster"))
        return LanLinkclusterState;
    if (word == QLatin1String("KYTLog"))
        return lanlinkLogstate;
    if (word == QLatin1String("KYTContest"))
        return LanLinkcontestState;
    if (word == QLatin1String("KYTLink"))
        return lanlinkLinkState;
    if (word == QLatin1String("KYTNuv"))
        return lanlinknuvstate;
    if (word == QLatin1String("KYTRadio"))
        return lanlinkRadioState;
    return lsNeverHeard;
}

QString heardKey(const QString &call)
{
    return call.toCaseFolded();
}

} // namespace

QString PorttoKYTstring(const QString &port)
{
    if (port == PortCluster)
        return QStringLiteral("KYTCluster");
    if (port == portLog)
        return QStringLiteral("KYTLog");
    if (port == PortContest)
        return QStringLiteral("KYTContest");
    if (port == portLink)
        return QStringLiteral("KYTLink");
    if (port == portNuv)
        return QStringLiteral("KYTNuv");
    if (port == portradio)
        return QStringLiteral("KYTRadio");
    if (port == PortEditor)
        return QStringLiteral("KYTEditor");
    return QStringLiteral("Unknown UDP address");
}

QString SetStrSatus(QAbstractSocket::SocketState state)
{
    switch (state) {
    case QAbstractSocket::HostLookupState: return QStringLiteral("Resolving ");
    case QAbstractSocket::ConnectingState: return QStringLiteral("Connecting ");
    case QAbstractSocket::ConnectedState:
    case QAbstractSocket::BoundState:
    case QAbstractSocket::ListeningState: return QStringLiteral("Connected ");
    case QAbstractSocket::ClosingState: return QStringLiteral("Disconnecting ");
    case QAbstractSocket::UnconnectedState: return QStringLiteral("Disconnected ");
    }
    return QStringLiteral("StatusText ");
}

TUDPLink::TUDPLink(QObject *parent)
    : QObject(parent), IdUDPServer1(new QUdpSocket(this)), IdUDPClient1(new QUdpSocket(this))
{
    setObjectName(QStringLiteral("UDPLink"));
    IdUDPServer1->setObjectName(QStringLiteral("IdUDPServer1"));
    IdUDPClient1->setObjectName(QStringLiteral("IdUDPClient1"));
    platform::connectGuarded(IdUDPServer1, &QUdpSocket::readyRead, this, &TUDPLink::IdUDPServer1UDPRead);
    platform::connectGuarded(IdUDPServer1, &QAbstractSocket::stateChanged, this, &TUDPLink::IdUDPServer1Status);
    platform::connectGuarded(IdUDPServer1, &QAbstractSocket::errorOccurred, this, [this] {
        if (!m_binding)
            IdUDPServer1UDPException(IdUDPServer1->errorString());
    });

    Flag_destroying = false;
    KYTMyPort = QStringLiteral("KYTNuv");
    Flag_debugUDP = true;
    resetUDPPorts();
    m_listenerPort = portNuv.toUShort();
    previousband.clear();

    // Every datagram goes to this PC's loopback address (see the send steps).
    platform::runGuarded([this] { bindClient(); });
}

TUDPLink::~TUDPLink()
{
    // From here on received datagrams are ignored and no line is traced.
    Flag_destroying = true;
    IdUDPServer1->disconnect(this);
    IdUDPServer1->close();
}

// ---------------------------------------------------------------------------------------------
// Sending

void TUDPLink::sendLine(const QString &portstring, const QString &MessageText)
{
    const quint16 port = datagram::portNumber(portstring);
    const QByteArray bytes = datagram::encodeAscii(datagram::outgoingLine(KYTMyPort, MessageText));
    bindClient();
    if (IdUDPClient1->writeDatagram(bytes, QHostAddress(QHostAddress::LocalHost), port) < 0)
        throw std::runtime_error(IdUDPClient1->errorString().toStdString());
}

void TUDPLink::SendUDPMessage(const QString &portstring, const QString &MessageText)
{
    const bool linked = (portstring == PortCluster && LanLinkclusterState > 0)
        || (portstring == PortContest && LanLinkcontestState > 0) || (portstring == portLink && lanlinkLinkState > 0)
        || (portstring == portradio && lanlinkRadioState > 0) || (portstring == portNuv && lanlinknuvstate > 0)
        || (portstring == portLog && lanlinkLogstate > 0);
    if (!linked) {
        const QString word = PorttoKYTstring(portstring);
        FilterdebugMessage(QString(), word + QStringLiteral(" connect state = ") + QString::number(linkStateOf(word))
                                          + QStringLiteral(" (") + kytmisc::Trim(MessageText) + QLatin1Char(')'));
        return;
    }
    sendLine(portstring, MessageText);
    FilterdebugMessage(QString(), kytmisc::STR_system_time + KYTMyPort + QStringLiteral(", active,") + MessageText);
}

void TUDPLink::SendUDPAllMessage(const QString &portstring, const QString &MessageText)
{
    if (portstring.isEmpty()) {
        FilterdebugMessage(QString(), QStringLiteral(" Port number error ") + MessageText);
        return;
    }
    sendLine(portstring, MessageText);
    FilterdebugMessage(QString(), kytmisc::STR_system_time + QStringLiteral(": ") + KYTMyPort + QStringLiteral(", open,")
                                      + kytmisc::Trim(MessageText));
}

void TUDPLink::announceAlive()
{
    SendUDPAllMessage(PortContest, QStringLiteral("KYTContest,0,HELLO"));
    SendUDPAllMessage(portLog, QStringLiteral("KYTLog,0,HELLO"));
}

// ---------------------------------------------------------------------------------------------
// Trace lines

void TUDPLink::FilterdebugMessage(const QString &, const QString &linestring)
{
    if (Flag_debugUDP && !Flag_destroying)
        emit traceLine(linestring, false);
}

void TUDPLink::showdebugline(const QString &, const QString &msg)
{
    if (!Flag_debugUDP || Flag_destroying)
        return;
    const qsizetype lf = msg.indexOf(QLatin1Char('\n'));
    emit traceLine(kytmisc::Msc_maketimestring() + QLatin1Char(' ') + (lf < 0 ? msg : msg.left(lf)), true);
}

// ---------------------------------------------------------------------------------------------
// Listener

void TUDPLink::openListener(quint16 port)
{
    IdUDPServer1->close();
    m_listenerPort = port;
    // The siblings run on this PC and every datagram of the link goes to 127.0.0.1, so the listener
    // takes the loopback address only: no other host can reach the link.
    m_binding = true;
    const bool bound = IdUDPServer1->bind(QHostAddress(QHostAddress::LocalHost), port);
    m_binding = false;
    if (!bound)
        throw std::runtime_error(IdUDPServer1->errorString().toStdString());
    m_listenerPort = IdUDPServer1->localPort(); // the port the system gave for port 0
}

void TUDPLink::bindClient()
{
    // Like the listener, the client takes the loopback address: unbound, the system would bind it
    // to every address at the first send and other hosts could reach its port.
    if (IdUDPClient1->state() == QAbstractSocket::BoundState)
        return;
    if (!IdUDPClient1->bind(QHostAddress(QHostAddress::LocalHost), 0))
        throw std::runtime_error(IdUDPClient1->errorString().toStdString());
}

void TUDPLink::SetIdUDPServer(const QString &STRportnumber)
{
    IdUDPServer1->close();
    openListener(datagram::portNumber(STRportnumber));
}

void TUDPLink::openOwnListener()
{
    if (openListenerAtStart)
        platform::runGuarded([this] { SetIdUDPServer(portNuv); });
}

bool TUDPLink::listenerOpen() const
{
    return IdUDPServer1->state() == QAbstractSocket::BoundState;
}

void TUDPLink::IdUDPServer1UDPRead()
{
    // One datagram per pass of the event loop: the socket reports the next one on the following
    // pass, so ticks and repaints run between datagrams even while a sibling floods the port.
    if (!IdUDPServer1->hasPendingDatagrams())
        return;
    const QNetworkDatagram received = IdUDPServer1->receiveDatagram();
    if (Flag_destroying)
        return;
    // The receiver ends a datagram whose handling fails (see IdUDPServer1UDPException); the next
    // is handled as usual.
    emit lineReceived(datagram::stripLineBreaks(datagram::decodeAscii(received.data())));
}

void TUDPLink::IdUDPServer1Status(QAbstractSocket::SocketState state)
{
    QString text;
    switch (state) {
    case QAbstractSocket::BoundState:
        text = QStringLiteral("Listening on %1 port %2")
                   .arg(IdUDPServer1->localAddress().toString())
                   .arg(IdUDPServer1->localPort());
        break;
    case QAbstractSocket::UnconnectedState: text = QStringLiteral("Not listening"); break;
    default: text = QStringLiteral("State %1").arg(int(state)); break;
    }
    FilterdebugMessage(QString(), QStringLiteral("UDP Server ") + SetStrSatus(state) + text);
}

void TUDPLink::IdUDPServer1UDPException(const QString &errorText)
{
    FilterdebugMessage(QString(), QStringLiteral("UDP Server ") + errorText);
}

void TUDPLink::showLamp(const QString &program, TColor color)
{
    emit lampColour(program, color);
}

// ---------------------------------------------------------------------------------------------
// Calls heard on WSJT

void TUDPLink::indexHeardCalls(int first, int last, int delta)
{
    for (int row = first; row <= last; ++row) {
        const QString key = heardKey(m_heard.at(row));
        const auto heard = m_heardIndex.find(key);
        if (delta > 0) {
            if (heard != m_heardIndex.end()) {
                ++heard->rows;
            } else {
                m_heardRecency.push_back(key);
                m_heardIndex.insert(key, HeardCall{1, std::prev(m_heardRecency.end())});
            }
        } else if (heard != m_heardIndex.end() && --heard->rows == 0) {
            m_heardRecency.erase(heard->recency);
            m_heardIndex.erase(heard);
        }
    }
}

void TUDPLink::rebuildHeardIndex()
{
    std::list<QString> before;
    before.swap(m_heardRecency);
    m_heardIndex.clear();
    indexHeardCalls(0, int(m_heard.size()) - 1, 1);
    // Calls listed before keep their place in the order of hearing, ahead of the ones new to it.
    for (auto key = before.rbegin(); key != before.rend(); ++key) {
        const auto heard = m_heardIndex.find(*key);
        if (heard != m_heardIndex.end())
            m_heardRecency.splice(m_heardRecency.begin(), m_heardRecency, heard->recency);
    }
}

// Row at which the call keeps the list in alphabetical order: after every entry that sorts before
// or equal to it.
int TUDPLink::heardInsertRow(const QString &call) const
{
    const QString key = call.toUpper();
    int low = 0;
    int high = int(m_heard.size());
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (QString::localeAwareCompare(m_heard.at(mid).toUpper(), key) <= 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

// Row of an entry whose key is this one, -1 when there is none. The list is kept sorted, so the
// search starts where the call sorts; entries put out of order by hand are still found.
int TUDPLink::heardRowOfKey(const QString &key) const
{
    const QString upper = key.toUpper();
    for (int row = heardInsertRow(key) - 1;
         row >= 0 && QString::localeAwareCompare(m_heard.at(row).toUpper(), upper) == 0; --row)
        if (heardKey(m_heard.at(row)) == key)
            return row;
    for (int row = 0; row < m_heard.size(); ++row)
        if (heardKey(m_heard.at(row)) == key)
            return row;
    return -1;
}

void TUDPLink::dropLeastRecentlyHeardCalls()
{
    while (m_heard.size() > kHeardCallsKept && !m_heardRecency.empty()) {
        const QString key = m_heardRecency.front();
        const int row = heardRowOfKey(key);
        if (row >= 0) {
            removeHeardCalls(row, row); // leaves the order once its last row goes
        } else { // not listed after all
            m_heardIndex.remove(key);
            m_heardRecency.pop_front();
        }
    }
}

void TUDPLink::insertHeardCalls(int row, const QStringList &calls)
{
    if (calls.isEmpty() || row < 0 || row > m_heard.size())
        return;
    // In place: a busy band inserts one call at a time into a list of thousands.
    m_heard.insert(row, calls.size(), QString());
    std::copy(calls.begin(), calls.end(), m_heard.begin() + row);
    indexHeardCalls(row, row + int(calls.size()) - 1, 1); // they join the order as the latest
    emit heardCallsInserted(row, calls);
}

void TUDPLink::removeHeardCalls(int first, int last)
{
    if (first < 0 || last >= m_heard.size() || first > last)
        return;
    indexHeardCalls(first, last, -1);
    m_heard.remove(first, last - first + 1);
    emit heardCallsRemoved(first, last);
}

void TUDPLink::setHeardCalls(const QStringList &calls)
{
    m_heard = calls;
    rebuildHeardIndex();
    emit heardCallsReset();
}

void TUDPLink::clearHeardCalls()
{
    setHeardCalls({});
}

bool TUDPLink::FT8CallSpotted(const QString &DX_Call) const
{
    return !m_heardIndex.contains(heardKey(DX_Call));
}

void TUDPLink::ProcessWsjtReceivedcall(const QString &DX_call)
{
    if (DX_call == QLatin1String("F0X") || DX_call.size() > kHeardCallMaxChars)
        return;
    const auto heard = m_heardIndex.find(heardKey(DX_call));
    if (heard == m_heardIndex.end()) {
        insertHeardCalls(heardInsertRow(DX_call), {DX_call});
        dropLeastRecentlyHeardCalls();
    } else {
        m_heardRecency.splice(m_heardRecency.end(), m_heardRecency, heard->recency); // heard again just now
    }
    emit callHeard(DX_call);
}

void TUDPLink::ProcessWsjtReceivedband(const QString &DX_band)
{
    if (DX_band == previousband)
        return;
    previousband = DX_band;
    clearHeardCalls();
    emit bandChanged(DX_band);
}

void TUDPLink::UDPDeleteCall(const QString &Call)
{
    if (FT8CallSpotted(Call))
        return; // not listed in any case
    for (int i = int(m_heard.size()) - 1; i >= 0; --i) {
        if (m_heard.at(i) == Call) {
            removeHeardCalls(i, i);
            return;
        }
    }
}

} // namespace udplink
