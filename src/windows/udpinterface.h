#pragma once
// The UDP window: the link's client, listener and traffic memo, the port table's edits and the
// calls heard on WSJT.

#include <QAbstractSocket>
#include <QHash>
#include <QWidget>
#include <list>

#include "ui_udpinterface.h"

class QMenu;
class QMenuBar;
class QUdpSocket;

namespace udpinterface {

// Sender word of every outgoing datagram.
extern QString KYTMyPort;
// "Show UDP messages": trace lines reach the memo only while it is on.
extern bool Flag_debugUDP;
// Band of the last "Wsjt" datagram.
extern QString previousband;
extern bool FlagFirstTime;
extern bool Flag_destroying;
// The window opens its listener on the own port when it is created. Tests turn this off so that
// they never depend on the own port being free, and open the listener on a port of their own.
extern bool openListenerAtCreation;

// Word of the program whose port text equals the given one, or "Unknown UDP address".
QString PorttoKYTstring(const QString &port);
// Status word of a listener state, with its trailing blank.
QString SetStrSatus(QAbstractSocket::SocketState state);

class TFormUDPInterface : public QWidget, public Ui::TFormUDPInterface {
    Q_OBJECT
public:
    explicit TFormUDPInterface(QWidget *parent = nullptr);
    ~TFormUDPInterface() override;

    QMenuBar *MainMenu1;
    QMenu *Test1;
    QAction *SendUDPIamactivemessages1;
    QAction *SetUDPpoerdfaultfavlues1;
    QAction *Close1;
    QMenu *Help1;
    QMenu *PopupMenu1; // the memo's
    QAction *Clear1;
    QAction *Scrolltotop1;
    QAction *Scrooltobottom1;
    QAction *Savetofile1;
    QMenu *PopupMenuwsjst;
    QAction *Clear2;
    QAction *Delete1;
    QUdpSocket *IdUDPServer1;
    QUdpSocket *IdUDPClient1;

    // Sending (the link's two send operations and the announcement).
    void SendUDPMessage(const QString &portstring, const QString &MessageText);
    void SendUDPAllMessage(const QString &portstring, const QString &MessageText);
    void announceAlive();

    // Traffic memo.
    void FilterdebugMessage(const QString &source, const QString &linestring);
    void showdebugline(const QString &id, const QString &msg);

    // Listener: closes it and opens it on the port in the text (0 to 65535); raises when the port
    // text is no port number or the port cannot be opened, and the listener then stays closed.
    void SetIdUDPServer(const QString &STRportnumber);
    bool listenerOpen() const;
    quint16 listenerPort() const { return m_listenerPort; }
    void SetEditboxes();

    // Calls heard on WSJT.
    void ProcessWsjtReceivedcall(const QString &DX_call);
    void ProcessWsjtReceivedband(const QString &DX_band);
    // True when the call is NOT in the list of calls heard on WSJT.
    bool FT8CallSpotted(const QString &DX_Call) const;
    void UDPDeleteCall(const QString &Call);

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormActivate();
    void CheckBox1Click();
    void SpeedButton2Click();
    void SpeedButton1Click();
    void SetUDPpoerdfaultfavlues1Click();
    void SendUDPIamactivemessages1Click();
    void Clear1Click();
    void Scrolltotop1Click();
    void Scrooltobottom1Click();
    void Savetofile1Click();
    void ListBoxWsjtcallsDblClick();
    void EditwsjtcallDblClick();
    void PopupMenuwsjstPopup();
    void Clear2Click();
    void Delete1Click();
    void IdUDPServer1UDPRead();
    void IdUDPServer1Status(QAbstractSocket::SocketState state);
    void IdUDPServer1UDPException(const QString &errorText);

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void connectHandlers();
    void showDebugState();
    void portEditChanged(QLineEdit *edit, QString &port);
    void openListener(quint16 port);
    void bindClient();
    void scrollMemoToCaretAtEnd();
    void watchHeardList();
    void indexHeardCalls(int first, int last, int delta);
    void rebuildHeardIndex();
    int heardInsertRow(const QString &call) const;
    int heardRowOfKey(const QString &key) const;
    void dropLeastRecentlyHeardCalls();

    quint16 m_listenerPort = 0;
    bool m_memoScrollPending = false;
    // Each call standing in ListBoxWsjtcalls, keyed case-blind: how often it stands there and its
    // place in the order of hearing. It follows the list box through its model, whoever changes
    // it, so a look-up never scans the list and a call that leaves the list leaves the order too.
    struct HeardCall {
        int rows = 0;
        std::list<QString>::iterator recency;
    };
    QHash<QString, HeardCall> m_heardIndex;
    // The listed calls' keys, the one heard least recently first, so a band heard for hours keeps
    // the calls heard lately within a bounded list.
    std::list<QString> m_heardRecency;

    bool m_binding = false; // a failed opening is reported by the error box alone
};

extern TFormUDPInterface *FormUDPInterface;

} // namespace udpinterface
