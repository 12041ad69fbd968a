#include "udpinterface.h"

#include "application.h"
#include "colors.h"
#include "datagram.h"
#include "kytcommons.h"
#include "kytdialog.h"
#include "kytmisc.h"
#include "widgets.h"
#include "nuvgrid.h"
#include "formnuvora.h"
#include "savedialog.h"
#include "textfile.h"
#include "tracememo.h"

#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QNetworkDatagram>
#include <QSignalBlocker>
#include <QUdpSocket>
#include <stdexcept>

namespace udpinterface {

using namespace kytcommons;

TFormUDPInterface *FormUDPInterface = nullptr;
QString KYTMyPort;
bool Flag_debugUDP = true;
QString previousband;
bool FlagFirstTime = true;
bool Flag_destroying = false;
bool openListenerAtCreation = true;

namespace {

const QString kHeardMark = QStringLiteral("W");
const QString kNotHeardMark = QStringLiteral("-");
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

// Marks the rows whose activator is the call. Only rows whose mark changed are repainted, so a
// busy band does not repaint the grids for every call it hears.
void markHeardRows(StringGrid *grid, int callColumn, int dbColumn, const QString &call)
{
    if (!grid)
        return;
    StringTable &table = grid->table();
    for (int r = 1; r < table.rowCount(); ++r) {
        if (table.cell(callColumn, r) == call && table.cell(dbColumn, r) != kHeardMark) {
            table.setCell(dbColumn, r, kHeardMark);
            grid->updateRow(r);
        }
    }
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

TFormUDPInterface::TFormUDPInterface(QWidget *parent)
    : QWidget(parent, Qt::Window), IdUDPServer1(new QUdpSocket(this)), IdUDPClient1(new QUdpSocket(this))
{
    setupUi(this);
    IdUDPServer1->setObjectName(QStringLiteral("IdUDPServer1"));
    IdUDPClient1->setObjectName(QStringLiteral("IdUDPClient1"));
    Splitter1->setSizes({93, 500});
    buildMenus();
    platform::makeUpperCaseOnly(Editwsjtcall);
    // The memo is on from the start and gets a line per datagram: it keeps the newest lines only.
    platform::boundTraceMemo(Memo1);
    // All entries have one height, so a long list is laid out without measuring every entry.
    ListBoxWsjtcalls->setUniformItemSizes(true);
    watchHeardList();
    connectHandlers();
    FormCreate();
}

TFormUDPInterface::~TFormUDPInterface()
{
    // From here on received datagrams are ignored and the memo is no longer written.
    Flag_destroying = true;
    ListBoxWsjtcalls->model()->disconnect(this); // the list box outlives this part of the window
    IdUDPServer1->disconnect(this);
    IdUDPServer1->close();
}

void TFormUDPInterface::buildMenus()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    Test1 = MainMenu1->addMenu(QStringLiteral("Test"));
    Test1->setObjectName(QStringLiteral("Test1"));
    SendUDPIamactivemessages1 = Test1->addAction(QStringLiteral("Send UDP I am active"));
    SendUDPIamactivemessages1->setObjectName(QStringLiteral("SendUDPIamactivemessages1"));
    Test1->addSeparator();
    SetUDPpoerdfaultfavlues1 = Test1->addAction(QStringLiteral("Reset UDP ports to defaults"));
    SetUDPpoerdfaultfavlues1->setObjectName(QStringLiteral("SetUDPpoerdfaultfavlues1"));
    Close1 = MainMenu1->addAction(QStringLiteral("Close"));
    Close1->setObjectName(QStringLiteral("Close1"));
    Help1 = MainMenu1->addMenu(QStringLiteral("Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    Help1->setEnabled(false);
    layout()->setMenuBar(MainMenu1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Clear1 = PopupMenu1->addAction(QStringLiteral("Clear"));
    Clear1->setObjectName(QStringLiteral("Clear1"));
    Scrolltotop1 = PopupMenu1->addAction(QStringLiteral("Scroll to top"));
    Scrolltotop1->setObjectName(QStringLiteral("Scrolltotop1"));
    Scrooltobottom1 = PopupMenu1->addAction(QStringLiteral("Scroll to bottom"));
    Scrooltobottom1->setObjectName(QStringLiteral("Scrooltobottom1"));
    PopupMenu1->addSeparator();
    Savetofile1 = PopupMenu1->addAction(QStringLiteral("Save to file"));
    Savetofile1->setObjectName(QStringLiteral("Savetofile1"));
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    platform::connectGuarded(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(Memo1->viewport()->mapToGlobal(pos)); });

    PopupMenuwsjst = new QMenu(this);
    PopupMenuwsjst->setObjectName(QStringLiteral("PopupMenuwsjst"));
    Clear2 = PopupMenuwsjst->addAction(QStringLiteral("Clear"));
    Clear2->setObjectName(QStringLiteral("Clear2"));
    Delete1 = PopupMenuwsjst->addAction(QStringLiteral("Delete"));
    Delete1->setObjectName(QStringLiteral("Delete1"));
    ListBoxWsjtcalls->setContextMenuPolicy(Qt::CustomContextMenu);
    platform::connectGuarded(ListBoxWsjtcalls, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        PopupMenuwsjstPopup();
        PopupMenuwsjst->popup(ListBoxWsjtcalls->viewport()->mapToGlobal(pos));
    });
}

void TFormUDPInterface::connectHandlers()
{
    platform::connectGuarded(IdUDPServer1, &QUdpSocket::readyRead, this, &TFormUDPInterface::IdUDPServer1UDPRead);
    platform::connectGuarded(IdUDPServer1, &QAbstractSocket::stateChanged, this,
            &TFormUDPInterface::IdUDPServer1Status);
    platform::connectGuarded(IdUDPServer1, &QAbstractSocket::errorOccurred, this,
            [this] {
                if (!m_binding)
                    IdUDPServer1UDPException(IdUDPServer1->errorString());
            });
    platform::connectGuarded(CheckBox1, &QCheckBox::toggled, this, &TFormUDPInterface::CheckBox1Click);
    platform::connectGuarded(SpeedButton2, &QPushButton::clicked, this, &TFormUDPInterface::SpeedButton2Click);
    platform::connectGuarded(Close1, &QAction::triggered, this, &TFormUDPInterface::SpeedButton2Click);
    platform::connectGuarded(SpeedButton1, &QPushButton::clicked, this, &TFormUDPInterface::SpeedButton1Click);
    platform::connectGuarded(SetUDPpoerdfaultfavlues1, &QAction::triggered, this,
            &TFormUDPInterface::SetUDPpoerdfaultfavlues1Click);
    platform::connectGuarded(SendUDPIamactivemessages1, &QAction::triggered, this,
            &TFormUDPInterface::SendUDPIamactivemessages1Click);
    platform::connectGuarded(Clear1, &QAction::triggered, this, &TFormUDPInterface::Clear1Click);
    platform::connectGuarded(Scrolltotop1, &QAction::triggered, this, &TFormUDPInterface::Scrolltotop1Click);
    platform::connectGuarded(Scrooltobottom1, &QAction::triggered, this, &TFormUDPInterface::Scrooltobottom1Click);
    platform::connectGuarded(Savetofile1, &QAction::triggered, this, &TFormUDPInterface::Savetofile1Click);
    platform::connectGuarded(Clear2, &QAction::triggered, this, &TFormUDPInterface::Clear2Click);
    platform::connectGuarded(Delete1, &QAction::triggered, this, &TFormUDPInterface::Delete1Click);
    platform::connectGuarded(PopupMenuwsjst, &QMenu::aboutToShow, this, &TFormUDPInterface::PopupMenuwsjstPopup);
    ListBoxWsjtcalls->viewport()->installEventFilter(this);
    Editwsjtcall->installEventFilter(this);

    platform::connectGuarded(Edit65, &QLineEdit::textChanged, this, [this] { portEditChanged(Edit65, PortCluster); });
    platform::connectGuarded(Edit51, &QLineEdit::textChanged, this, [this] { portEditChanged(Edit51, PortContest); });
    platform::connectGuarded(Edit69, &QLineEdit::textChanged, this, [this] { portEditChanged(Edit69, PortEditor); });
    platform::connectGuarded(Edit67, &QLineEdit::textChanged, this, [this] { portEditChanged(Edit67, portLink); });
    platform::connectGuarded(Edit64, &QLineEdit::textChanged, this, [this] { portEditChanged(Edit64, portLog); });
    platform::connectGuarded(Edit70nuv, &QLineEdit::textChanged, this, [this] { portEditChanged(Edit70nuv, portNuv); });
    platform::connectGuarded(Edit68, &QLineEdit::textChanged, this, [this] { portEditChanged(Edit68, PortPSK); });
    platform::connectGuarded(Edit66, &QLineEdit::textChanged, this, [this] { portEditChanged(Edit66, portradio); });
}

void TFormUDPInterface::FormCreate()
{
    Memo1->clear();
    Flag_destroying = false;
    for (QLineEdit *edit : {Edit65, Edit51, Edit69, Edit67, Edit64, Edit70nuv, Edit68, Edit66})
        edit->clear();

    FlagFirstTime = true;
    KYTMyPort = QStringLiteral("KYTNuv");
    Flag_debugUDP = true;

    resetUDPPorts();
    m_listenerPort = portNuv.toUShort();

    SetEditboxes();
    ListBoxWsjtcalls->setCurrentRow(-1);
    previousband.clear();

    setWindowTitle(KYTMyPort + QStringLiteral(" UDP Test and debugging panel version 0.1.1"));

    // Every datagram goes to this PC's loopback address (see the send steps).
    platform::runGuarded([this] { bindClient(); });
    if (openListenerAtCreation)
        platform::runGuarded([this] { SetIdUDPServer(portNuv); });
}

void TFormUDPInterface::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    platform::runGuarded([this] { FormShow(); });
    if (m_memoScrollPending)
        scrollMemoToCaretAtEnd();
}

void TFormUDPInterface::FormShow()
{
    if (!FlagFirstTime)
        return;
    {
        const QSignalBlocker detached(CheckBox1);
        CheckBox1->setChecked(Flag_debugUDP);
    }
    FlagFirstTime = false;
    showDebugState();
    if (!kytmisc::flag_debug) {
        ListBoxWsjtcalls->clear();
        Editwsjtcall->clear();
    }
}

bool TFormUDPInterface::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(event);
}

void TFormUDPInterface::FormActivate()
{
    platform::clearFocusedControl(this);
}

bool TFormUDPInterface::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == ListBoxWsjtcalls->viewport()) {
            platform::runGuarded([this] { ListBoxWsjtcallsDblClick(); });
            return true;
        }
        if (watched == Editwsjtcall)
            platform::runGuarded([this] { EditwsjtcallDblClick(); });
    }
    return QWidget::eventFilter(watched, event);
}

void TFormUDPInterface::showDebugState()
{
    Editdebug->setText(Flag_debugUDP ? QStringLiteral("Debug ON") : QStringLiteral("Debug OFF"));
    platform::setWidgetColor(Editdebug, Flag_debugUDP ? platform::clLime : platform::clYellow);
}

void TFormUDPInterface::CheckBox1Click()
{
    Flag_debugUDP = CheckBox1->isChecked();
    showDebugState();
}

void TFormUDPInterface::SpeedButton2Click()
{
    close();
}

void TFormUDPInterface::SpeedButton1Click()
{
    const quint16 port = m_listenerPort;
    IdUDPServer1->close();
    resetUDPPorts();
    SetEditboxes();
    SetIdUDPServer(QString::number(port));
}

void TFormUDPInterface::SetUDPpoerdfaultfavlues1Click()
{
    resetUDPPorts();
    SetEditboxes();
}

void TFormUDPInterface::SendUDPIamactivemessages1Click()
{
    announceAlive();
}

void TFormUDPInterface::Clear1Click()
{
    Memo1->clear();
}

void TFormUDPInterface::Scrolltotop1Click()
{
    QTextCursor c = Memo1->textCursor();
    c.movePosition(QTextCursor::Start);
    Memo1->setTextCursor(c);
    Memo1->ensureCursorVisible();
}

void TFormUDPInterface::Scrooltobottom1Click()
{
    QTextCursor c = Memo1->textCursor();
    c.movePosition(QTextCursor::End);
    Memo1->setTextCursor(c);
    Memo1->ensureCursorVisible();
}

void TFormUDPInterface::Savetofile1Click()
{
    platform::SaveDialogRequest request;
    request.filter = QStringLiteral("All files|*.*|Hosts files|*.ini|Text files|*.txt");
    request.filterIndex = 1;
    request.fileName = kytmisc::mycall + QLatin1Char(' ') + kytmisc::Msc_makedatestring(QLatin1Char('-'))
        + QStringLiteral(" UDP data") + QStringLiteral(".txt");
    const QString path = platform::chooseSaveFile(request);
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path)
        && !kytdialog::AskQuestion(QStringLiteral("Warning"), QStringLiteral("File  will be overwitten"), false,
                                   kytmisc::clError))
        return;

    platform::saveLinesToFile(path, platform::memoLines(Memo1));
}

void TFormUDPInterface::portEditChanged(QLineEdit *edit, QString &port)
{
    port = edit->text();
    platform::setWidgetColor(edit, edit->text().size() >= 4 ? platform::clWindow : kytmisc::clError);
}

void TFormUDPInterface::SetEditboxes()
{
    Edit65->setText(PortCluster);
    Edit51->setText(PortContest);
    Edit69->setText(PortEditor);
    Edit67->setText(portLink);
    Edit64->setText(portLog);
    Edit70nuv->setText(portNuv);
    Edit68->setText(PortPSK);
    Edit66->setText(portradio);
}

// ---------------------------------------------------------------------------------------------
// Sending

void TFormUDPInterface::SendUDPMessage(const QString &portstring, const QString &MessageText)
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
    const quint16 port = datagram::portNumber(portstring);
    const QByteArray bytes = datagram::encodeAscii(datagram::outgoingLine(KYTMyPort, MessageText));
    bindClient();
    if (IdUDPClient1->writeDatagram(bytes, QHostAddress(QHostAddress::LocalHost), port) < 0)
        throw std::runtime_error(IdUDPClient1->errorString().toStdString());
    FilterdebugMessage(QString(), kytmisc::STR_system_time + KYTMyPort + QStringLiteral(", active,") + MessageText);
}

void TFormUDPInterface::SendUDPAllMessage(const QString &portstring, const QString &MessageText)
{
    if (portstring.isEmpty()) {
        FilterdebugMessage(QString(), QStringLiteral(" Port number error ") + MessageText);
        return;
    }
    const quint16 port = datagram::portNumber(portstring);
    const QByteArray bytes = datagram::encodeAscii(datagram::outgoingLine(KYTMyPort, MessageText));
    bindClient();
    if (IdUDPClient1->writeDatagram(bytes, QHostAddress(QHostAddress::LocalHost), port) < 0)
        throw std::runtime_error(IdUDPClient1->errorString().toStdString());
    FilterdebugMessage(QString(), kytmisc::STR_system_time + QStringLiteral(": ") + KYTMyPort + QStringLiteral(", open,")
                                      + kytmisc::Trim(MessageText));
}

void TFormUDPInterface::announceAlive()
{
    SendUDPAllMessage(PortContest, QStringLiteral("KYTContest,0,HELLO"));
    SendUDPAllMessage(portLog, QStringLiteral("KYTLog,0,HELLO"));
}

// ---------------------------------------------------------------------------------------------
// Traffic memo

void TFormUDPInterface::FilterdebugMessage(const QString &, const QString &linestring)
{
    if (Flag_debugUDP && !Flag_destroying)
        platform::appendTraceLine(Memo1, linestring);
}

void TFormUDPInterface::showdebugline(const QString &, const QString &msg)
{
    if (!Flag_debugUDP || Flag_destroying)
        return;
    const qsizetype lf = msg.indexOf(QLatin1Char('\n'));
    platform::appendTraceLine(Memo1, kytmisc::Msc_maketimestring() + QLatin1Char(' ') + (lf < 0 ? msg : msg.left(lf)));
    // Placing the caret lays the line out again; while the window is hidden that is done once, when
    // it is shown, not for every datagram of a busy band.
    if (Memo1->isVisible())
        scrollMemoToCaretAtEnd();
    else
        m_memoScrollPending = true;
}

void TFormUDPInterface::scrollMemoToCaretAtEnd()
{
    m_memoScrollPending = false;
    QTextCursor c = Memo1->textCursor();
    c.movePosition(QTextCursor::End);
    Memo1->setTextCursor(c);
    Memo1->ensureCursorVisible();
}

// ---------------------------------------------------------------------------------------------
// Listener

void TFormUDPInterface::openListener(quint16 port)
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

void TFormUDPInterface::bindClient()
{
    // Like the listener, the client takes the loopback address: unbound, the system would bind it
    // to every address at the first send and other hosts could reach its port.
    if (IdUDPClient1->state() == QAbstractSocket::BoundState)
        return;
    if (!IdUDPClient1->bind(QHostAddress(QHostAddress::LocalHost), 0))
        throw std::runtime_error(IdUDPClient1->errorString().toStdString());
}

void TFormUDPInterface::SetIdUDPServer(const QString &STRportnumber)
{
    IdUDPServer1->close();
    openListener(datagram::portNumber(STRportnumber));
}

bool TFormUDPInterface::listenerOpen() const
{
    return IdUDPServer1->state() == QAbstractSocket::BoundState;
}

void TFormUDPInterface::IdUDPServer1UDPRead()
{
    // One datagram per pass of the event loop: the socket reports the next one on the following
    // pass, so ticks and repaints run between datagrams even while a sibling floods the port.
    if (!IdUDPServer1->hasPendingDatagrams())
        return;
    const QNetworkDatagram received = IdUDPServer1->receiveDatagram();
    if (Flag_destroying)
        return;
    const QString line = datagram::stripLineBreaks(datagram::decodeAscii(received.data()));
    // An error while one datagram is handled ends that datagram only; the next is handled as
    // usual.
    try {
        if (TformNuvora *f = nuvoraapiclient::formNuvora)
            f->Processmessage(line);
    } catch (...) {
        IdUDPServer1UDPException(platform::errorText(std::current_exception()));
    }
}

void TFormUDPInterface::IdUDPServer1Status(QAbstractSocket::SocketState state)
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

void TFormUDPInterface::IdUDPServer1UDPException(const QString &errorText)
{
    FilterdebugMessage(QString(), QStringLiteral("UDP Server ") + errorText);
}

// ---------------------------------------------------------------------------------------------
// Calls heard on WSJT

void TFormUDPInterface::watchHeardList()
{
    const QAbstractItemModel *model = ListBoxWsjtcalls->model();
    platform::connectGuarded(model, &QAbstractItemModel::rowsInserted, this,
                             [this](const QModelIndex &, int first, int last) { indexHeardCalls(first, last, 1); });
    platform::connectGuarded(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                             [this](const QModelIndex &, int first, int last) { indexHeardCalls(first, last, -1); });
    platform::connectGuarded(model, &QAbstractItemModel::modelReset, this, [this] { rebuildHeardIndex(); });
    platform::connectGuarded(model, &QAbstractItemModel::dataChanged, this, [this] { rebuildHeardIndex(); });
}

void TFormUDPInterface::indexHeardCalls(int first, int last, int delta)
{
    for (int row = first; row <= last; ++row) {
        const QListWidgetItem *item = ListBoxWsjtcalls->item(row);
        if (!item)
            continue;
        const QString key = heardKey(item->text());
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

void TFormUDPInterface::rebuildHeardIndex()
{
    std::list<QString> before;
    before.swap(m_heardRecency);
    m_heardIndex.clear();
    indexHeardCalls(0, ListBoxWsjtcalls->count() - 1, 1);
    // Calls listed before keep their place in the order of hearing, ahead of the ones new to it.
    for (auto key = before.rbegin(); key != before.rend(); ++key) {
        const auto heard = m_heardIndex.find(*key);
        if (heard != m_heardIndex.end())
            m_heardRecency.splice(m_heardRecency.begin(), m_heardRecency, heard->recency);
    }
}

// Row at which the call keeps the list in alphabetical order: after every entry that sorts before
// or equal to it.
int TFormUDPInterface::heardInsertRow(const QString &call) const
{
    const QString key = call.toUpper();
    int low = 0;
    int high = ListBoxWsjtcalls->count();
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (QString::localeAwareCompare(ListBoxWsjtcalls->item(mid)->text().toUpper(), key) <= 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

// Row of an entry whose key is this one, -1 when there is none. The list is kept sorted, so the
// search starts where the call sorts; entries put out of order by hand are still found.
int TFormUDPInterface::heardRowOfKey(const QString &key) const
{
    const QString upper = key.toUpper();
    for (int row = heardInsertRow(key) - 1;
         row >= 0 && QString::localeAwareCompare(ListBoxWsjtcalls->item(row)->text().toUpper(), upper) == 0; --row)
        if (heardKey(ListBoxWsjtcalls->item(row)->text()) == key)
            return row;
    for (int row = 0; row < ListBoxWsjtcalls->count(); ++row)
        if (heardKey(ListBoxWsjtcalls->item(row)->text()) == key)
            return row;
    return -1;
}

void TFormUDPInterface::dropLeastRecentlyHeardCalls()
{
    while (ListBoxWsjtcalls->count() > kHeardCallsKept && !m_heardRecency.empty()) {
        const QString key = m_heardRecency.front();
        const int row = heardRowOfKey(key);
        if (row >= 0) {
            delete ListBoxWsjtcalls->takeItem(row); // leaves the order once its last row goes
        } else { // not listed after all
            m_heardIndex.remove(key);
            m_heardRecency.pop_front();
        }
    }
}

bool TFormUDPInterface::FT8CallSpotted(const QString &DX_Call) const
{
    return !m_heardIndex.contains(heardKey(DX_Call));
}

void TFormUDPInterface::ProcessWsjtReceivedcall(const QString &DX_call)
{
    if (DX_call == QLatin1String("F0X") || DX_call.size() > kHeardCallMaxChars)
        return;
    const auto heard = m_heardIndex.find(heardKey(DX_call));
    if (heard == m_heardIndex.end()) {
        ListBoxWsjtcalls->insertItem(heardInsertRow(DX_call), DX_call); // joins the order as the latest
        dropLeastRecentlyHeardCalls();
        ListBoxWsjtcalls->update();
    } else {
        m_heardRecency.splice(m_heardRecency.end(), m_heardRecency, heard->recency); // heard again just now
    }
    if (TformNuvora *f = nuvoraapiclient::formNuvora) {
        markHeardRows(f->SGNuv, nuvgrid::kCallsign, nuvgrid::kdb, DX_call);
        markHeardRows(f->SGPota, nuvgrid::kpotaActivator, nuvgrid::kpotaDB, DX_call);
    }
}

void TFormUDPInterface::ProcessWsjtReceivedband(const QString &DX_band)
{
    if (DX_band == previousband)
        return;
    previousband = DX_band;
    ListBoxWsjtcalls->clear();
    if (TformNuvora *f = nuvoraapiclient::formNuvora) {
        nuvgrid::nuvgrid_ClearDBclumn(f->SGNuv, kHeardMark, nuvgrid::kdb);
        nuvgrid::nuvgrid_ClearDBclumn(f->SGPota, kHeardMark, nuvgrid::kpotaDB);
    }
}

void TFormUDPInterface::UDPDeleteCall(const QString &Call)
{
    if (FT8CallSpotted(Call))
        return; // not listed in any case
    for (int i = ListBoxWsjtcalls->count() - 1; i >= 0; --i) {
        if (ListBoxWsjtcalls->item(i)->text() == Call) {
            delete ListBoxWsjtcalls->takeItem(i);
            return;
        }
    }
}

void TFormUDPInterface::ListBoxWsjtcallsDblClick()
{
    const QList<QListWidgetItem *> selected = ListBoxWsjtcalls->selectedItems();
    if (!selected.isEmpty())
        ProcessWsjtReceivedcall(selected.first()->text());
}

void TFormUDPInterface::EditwsjtcallDblClick()
{
    ProcessWsjtReceivedcall(Editwsjtcall->text());
}

void TFormUDPInterface::PopupMenuwsjstPopup()
{
    const QList<QListWidgetItem *> selected = ListBoxWsjtcalls->selectedItems();
    Delete1->setText(selected.isEmpty() ? QString() : QStringLiteral("Delete ") + selected.first()->text());
}

void TFormUDPInterface::Clear2Click()
{
    ListBoxWsjtcalls->clear();
}

void TFormUDPInterface::Delete1Click()
{
    const QList<QListWidgetItem *> selected = ListBoxWsjtcalls->selectedItems();
    if (!selected.isEmpty())
        delete ListBoxWsjtcalls->takeItem(ListBoxWsjtcalls->row(selected.first()));
}

} // namespace udpinterface
