#pragma once
// The UDP window: shows the link (src/link/udplink.h) — its traffic memo, the port table's edits,
// the tracing switch and the calls heard on WSJT — and hands its commands to the link. The link
// works whether or not the window is ever shown.

#include <QAbstractSocket>
#include <QWidget>

#include "udplink.h"
#include "ui_udpinterface.h"

class QMenu;
class QMenuBar;

namespace udpinterface {

extern bool FlagFirstTime;

class TFormUDPInterface : public QWidget, public Ui::TFormUDPInterface {
    Q_OBJECT
public:
    explicit TFormUDPInterface(udplink::TUDPLink *link, QWidget *parent = nullptr);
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

    void SetEditboxes();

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

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void connectHandlers();
    void followLink();
    void showDebugState();
    void portEditChanged(QLineEdit *edit, QString &port);
    static void showPortValidity(QLineEdit *edit);
    void showTraceLine(const QString &line, bool received);
    void scrollMemoToCaretAtEnd();
    void watchHeardList();
    void showHeardCalls();
    QStringList listedCalls(int first, int last) const;

    udplink::TUDPLink *m_link;
    bool m_memoScrollPending = false;
    // ListBoxWsjtcalls mirrors the link's heard list: while the window follows a change of the
    // link, or hands one made in the list box to the link, the other direction stands still.
    bool m_followingLink = false;
    bool m_editingLink = false;
};

extern TFormUDPInterface *FormUDPInterface;

} // namespace udpinterface
