/*
 * Shows the UDP link in a window and passes the operator's commands to it. The constructor builds
 * the form and menus, wires the controls, subscribes to the link and fills everything through
 * FormCreate. The port edits write the kytcommons port strings on every change, and the first show
 * refills them, since the settings file is read after the window is made. Trace lines from the
 * link go into the memo, and scrolling is put off while the window is hidden. The heard-calls list
 * box and the link's list mirror each other, and the m_followingLink and m_editingLink flags keep
 * a change from being echoed back to where it came from.
 */
#include "udpinterface.h"

#include "application.h"
#include "colors.h"
#include "kytcommons.h"
#include "kytdialog.h"
#include "kytmisc.h"
#include "widgets.h"
#include "savedialog.h"
#include "textfile.h"
#include "tracememo.h"

#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <functional>

namespace udpinterface {

using namespace kytcommons;
using udplink::Flag_debugUDP;
using udplink::KYTMyPort;

TFormUDPInterface *FormUDPInterface = nullptr;
// Set by FormCreate and cleared by the first FormShow, so the one-time part of FormShow runs on
// the first show after the window is made and never again.
bool FlagFirstTime = true;

TFormUDPInterface::TFormUDPInterface(udplink::TUDPLink *link, QWidget *parent)
    : QWidget(parent, Qt::Window), m_link(link)
{
    setupUi(this);
    Splitter1->setSizes({93, 500});
    buildMenus();
    platform::makeUpperCaseOnly(Editwsjtcall);
    // The memo is on from the start and gets a line per datagram: it keeps the newest lines only.
    platform::boundTraceMemo(Memo1);
    // All entries have one height, so a long list is laid out without measuring every entry.
    ListBoxWsjtcalls->setUniformItemSizes(true);
    // The list box's model is watched before FormCreate fills it. That fill runs under
    // m_followingLink, so it is not handed back to the link as new calls.
    watchHeardList();
    connectHandlers();
    followLink();
    FormCreate();
}

TFormUDPInterface::~TFormUDPInterface()
{
    ListBoxWsjtcalls->model()->disconnect(this); // the list box outlives this part of the window
    // Cutting both connections in this destructor keeps model and link signals from reaching this
    // window's lambdas while its members are being torn down.
    m_link->disconnect(this);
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
    // This needs the layout that setupUi gave the form, which is why buildMenus runs only after
    // setupUi.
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
    // The requested position is in the memo viewport's coordinates, so the menu's screen position
    // is mapped from the viewport, not from the memo.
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
        // Sets the Delete caption from the current selection before the menu opens; the same
        // handler also runs on the menu's aboutToShow.
        PopupMenuwsjstPopup();
        PopupMenuwsjst->popup(ListBoxWsjtcalls->viewport()->mapToGlobal(pos));
    });
}

void TFormUDPInterface::connectHandlers()
{
    platform::connectGuarded(CheckBox1, &QCheckBox::toggled, this, &TFormUDPInterface::CheckBox1Click);
    platform::connectGuarded(SpeedButton2, &QPushButton::clicked, this, &TFormUDPInterface::SpeedButton2Click);
    // The Close menu entry and SpeedButton2 share one handler, which only closes the window.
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
    // A double click on a list entry is delivered to the viewport, not to the list widget, so the
    // filter sits on the viewport.
    ListBoxWsjtcalls->viewport()->installEventFilter(this);
    Editwsjtcall->installEventFilter(this);

    // Each edit writes its text into its port string on every change, whether typed or set in
    // code, since textChanged also fires for setText. The QString is taken by reference, so the
    // variable itself changes.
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
    for (QLineEdit *edit : {Edit65, Edit51, Edit69, Edit67, Edit64, Edit70nuv, Edit68, Edit66})
        edit->clear();

    // Setting the flag again makes the next show refill the edits and the tick box from the
    // settings read in the meantime.
    FlagFirstTime = true;

    SetEditboxes();
    showHeardCalls();
    // After the fill, no row is current.
    ListBoxWsjtcalls->setCurrentRow(-1);

    setWindowTitle(KYTMyPort + QStringLiteral(" UDP Test and debugging panel version 0.1.1"));
}

void TFormUDPInterface::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // FormShow runs after the base handler, inside runGuarded. A scroll that was put off while the
    // window was hidden is done once here, after the show.
    platform::runGuarded([this] { FormShow(); });
    if (m_memoScrollPending)
        scrollMemoToCaretAtEnd();
}

void TFormUDPInterface::FormShow()
{
    // Only the first show after FormCreate does anything; later shows return here.
    if (!FlagFirstTime)
        return;
    {
        // The box is set with its signals blocked, so CheckBox1Click does not run. Flag_debugUDP
        // already holds the value, and showDebugState is called below.
        const QSignalBlocker detached(CheckBox1);
        CheckBox1->setChecked(Flag_debugUDP);
    }
    FlagFirstTime = false;
    // The settings file was read after the window was created: the edits show the ports in use.
    SetEditboxes();
    showDebugState();
    // Unless kytmisc::flag_debug is set, the first show throws away the calls heard before it. The
    // link's list is cleared, the list box follows it through followLink, and the call edit is
    // emptied.
    if (!kytmisc::flag_debug) {
        m_link->clearHeardCalls();
        Editwsjtcall->clear();
    }
}

bool TFormUDPInterface::event(QEvent *event)
{
    // Every activation of the window runs FormActivate before the base handling, which still gets
    // the event.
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
            // Returning true consumes the double click, so the list widget's own double-click
            // handling never runs.
            return true;
        }
        if (watched == Editwsjtcall)
            platform::runGuarded([this] { EditwsjtcallDblClick(); });
    }
    // A double click on Editwsjtcall reaches this line after its handler has run. The base filter
    // lets it through, so the edit still does its own double-click handling.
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
    // The listening port is read before resetUDPPorts. It is handed to SetIdUDPServer as decimal
    // text after the edits have been refilled with the reset values.
    const quint16 port = m_link->listenerPort();
    resetUDPPorts();
    SetEditboxes();
    m_link->SetIdUDPServer(QString::number(port));
}

void TFormUDPInterface::SetUDPpoerdfaultfavlues1Click()
{
    resetUDPPorts();
    // Unlike SpeedButton1Click, this leaves the listener alone. Edit70nuv keeps showing the
    // listening port while the listener is open, so the reset portNuv shows only when it is
    // closed.
    SetEditboxes();
}

void TFormUDPInterface::SendUDPIamactivemessages1Click()
{
    m_link->announceAlive();
}

void TFormUDPInterface::Clear1Click()
{
    Memo1->clear();
}

void TFormUDPInterface::Scrolltotop1Click()
{
    // Moving the caret to the start and making it visible is what scrolls the memo; the caret
    // stays there afterwards.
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
    // The proposed name joins the call made fit for a file name, the date with dashes and " UDP
    // data.txt".
    request.fileName = kytmisc::mycallForFileName() + QLatin1Char(' ')
        + kytmisc::Msc_makedatestring(QLatin1Char('-')) + QStringLiteral(" UDP data") + QStringLiteral(".txt");
    const QString path = platform::chooseSaveFile(request);
    // An empty path means the dialog was cancelled, and nothing is written.
    if (path.isEmpty())
        return;
    // The question comes only when the file already exists, and a false answer leaves the file
    // untouched.
    if (QFileInfo::exists(path)
        && !kytdialog::AskQuestion(QStringLiteral("Warning"), QStringLiteral("File  will be overwitten"), false,
                                   kytmisc::clError))
        return;

    // Writes the memo's lines as they stand.
    platform::saveLinesToFile(path, platform::memoLines(Memo1));
}

void TFormUDPInterface::portEditChanged(QLineEdit *edit, QString &port)
{
    // The text is stored exactly as typed, with no check of its digits or range.
    port = edit->text();
    showPortValidity(edit);
}

void TFormUDPInterface::showPortValidity(QLineEdit *edit)
{
    // Validity depends on length alone. "2237" gets the window colour, while "223" or an empty
    // edit gets the error colour; "abcd" would pass too.
    platform::setWidgetColor(edit, edit->text().size() >= 4 ? platform::clWindow : kytmisc::clError);
}

void TFormUDPInterface::SetEditboxes()
{
    // setText fires each of these handlers, which writes the same value back into its own port
    // string and recolours the edit.
    Edit65->setText(PortCluster);
    Edit51->setText(PortContest);
    Edit69->setText(PortEditor);
    Edit67->setText(portLink);
    Edit64->setText(portLog);
    // The own port's edit shows where the program listens, which the port read from the settings
    // file does not move. It is filled past its handler: showing the port must not replace the
    // stored one, which the next save writes back as it was.
    {
        const QSignalBlocker shownOnly(Edit70nuv);
        Edit70nuv->setText(m_link->listenerOpen() ? QString::number(m_link->listenerPort()) : portNuv);
    }
    // The blocked signal skipped portEditChanged, so the validity colour is set here by hand.
    showPortValidity(Edit70nuv);
    Edit68->setText(PortPSK);
    Edit66->setText(portradio);
}

// ---------------------------------------------------------------------------------------------
// The link

void TFormUDPInterface::followLink()
{
    platform::connectGuarded(m_link, &udplink::TUDPLink::traceLine, this, &TFormUDPInterface::showTraceLine);
    platform::connectGuarded(m_link, &udplink::TUDPLink::heardCallsInserted, this,
                             [this](int row, const QStringList &calls) {
                                 // A change that came from the list box is already there, so it is
                                 // not inserted a second time.
                                 if (m_editingLink)
                                     return;
                                 // While this flag is set, the rowsInserted handler in
                                 // watchHeardList ignores these rows instead of sending them back
                                 // to the link.
                                 m_followingLink = true;
                                 // One call goes in as a single item, and several go in as a block
                                 // at the same row.
                                 if (calls.size() == 1)
                                     ListBoxWsjtcalls->insertItem(row, calls.first());
                                 else
                                     ListBoxWsjtcalls->insertItems(row, calls);
                                 m_followingLink = false;
                             });
    platform::connectGuarded(m_link, &udplink::TUDPLink::heardCallsRemoved, this, [this](int first, int last) {
        if (m_editingLink)
            return;
        m_followingLink = true;
        // Rows go from last to first so that the row numbers still to be removed stay valid; first
        // 2 and last 4 removes rows 4, 3 and 2. takeItem hands the item back, and it is deleted
        // here.
        for (int row = last; row >= first; --row)
            delete ListBoxWsjtcalls->takeItem(row);
        m_followingLink = false;
    });
    platform::connectGuarded(m_link, &udplink::TUDPLink::heardCallsReset, this, [this] {
        // A reset refills the whole list box from the link.
        if (!m_editingLink)
            showHeardCalls();
    });
}

void TFormUDPInterface::showTraceLine(const QString &line, bool received)
{
    platform::appendTraceLine(Memo1, line);
    // Sent lines are only appended; the memo scrolls for received lines alone.
    if (!received)
        return;
    // Placing the caret lays the line out again; while the window is hidden that is done once, when
    // it is shown, not for every datagram of a busy band.
    if (Memo1->isVisible())
        scrollMemoToCaretAtEnd();
    else
        m_memoScrollPending = true;
}

void TFormUDPInterface::scrollMemoToCaretAtEnd()
{
    // The flag is cleared first, so a scroll done at show time is not done again at the next show.
    m_memoScrollPending = false;
    QTextCursor c = Memo1->textCursor();
    c.movePosition(QTextCursor::End);
    Memo1->setTextCursor(c);
    Memo1->ensureCursorVisible();
}

// ---------------------------------------------------------------------------------------------
// Calls heard on WSJT

void TFormUDPInterface::showHeardCalls()
{
    // Both the clear (a model reset) and the fill (an insert) happen under the flag, so neither
    // one goes back to the link.
    m_followingLink = true;
    ListBoxWsjtcalls->clear();
    ListBoxWsjtcalls->addItems(m_link->heardCalls());
    m_followingLink = false;
}

QStringList TFormUDPInterface::listedCalls(int first, int last) const
{
    QStringList calls;
    // The range is inclusive and missing rows are skipped. On an empty list, listedCalls(0, -1)
    // never enters the loop and returns an empty list.
    for (int row = first; row <= last; ++row)
        if (const QListWidgetItem *item = ListBoxWsjtcalls->item(row))
            calls << item->text();
    return calls;
}

// Changes made in the list box itself, by whoever makes them, reach the link's list.
void TFormUDPInterface::watchHeardList()
{
    const QAbstractItemModel *model = ListBoxWsjtcalls->model();
    // Does nothing while the window is following the link. Otherwise it runs the edit under
    // m_editingLink, so followLink drops the link's answering signals.
    const auto editLink = [this](const std::function<void()> &edit) {
        if (m_followingLink)
            return;
        m_editingLink = true;
        edit();
        m_editingLink = false;
    };
    platform::connectGuarded(model, &QAbstractItemModel::rowsInserted, this,
                             [this, editLink](const QModelIndex &, int first, int last) {
                                 // The rows exist by now, so their texts can be read. If rows 3 to
                                 // 4 were inserted, two calls go to the link at row 3.
                                 editLink([&] { m_link->insertHeardCalls(first, listedCalls(first, last)); });
                             });
    platform::connectGuarded(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                             [this, editLink](const QModelIndex &, int first, int last) {
                                 // This signal comes before the rows go, so the link removes the
                                 // same row numbers while both lists still agree.
                                 editLink([&] { m_link->removeHeardCalls(first, last); });
                             });
    const auto relist = [this, editLink] {
        // A reset or an edited item text sends the whole list again, rows 0 to count - 1.
        editLink([this] { m_link->setHeardCalls(listedCalls(0, ListBoxWsjtcalls->count() - 1)); });
    };
    platform::connectGuarded(model, &QAbstractItemModel::modelReset, this, relist);
    platform::connectGuarded(model, &QAbstractItemModel::dataChanged, this, relist);
}

void TFormUDPInterface::ListBoxWsjtcallsDblClick()
{
    const QList<QListWidgetItem *> selected = ListBoxWsjtcalls->selectedItems();
    // Only the first selected call is handled; with nothing selected, nothing happens.
    if (!selected.isEmpty())
        m_link->ProcessWsjtReceivedcall(selected.first()->text());
}

void TFormUDPInterface::EditwsjtcallDblClick()
{
    // The edit's text is passed on as it stands, even when empty.
    m_link->ProcessWsjtReceivedcall(Editwsjtcall->text());
}

void TFormUDPInterface::PopupMenuwsjstPopup()
{
    const QList<QListWidgetItem *> selected = ListBoxWsjtcalls->selectedItems();
    // With nothing selected, the caption is empty.
    platform::setLiteralCaption(Delete1,
                                selected.isEmpty() ? QString() : QStringLiteral("Delete ") + selected.first()->text());
}

void TFormUDPInterface::Clear2Click()
{
    // Only the link's list is cleared here; the list box changes through the handlers in
    // followLink.
    m_link->clearHeardCalls();
}

void TFormUDPInterface::Delete1Click()
{
    const QList<QListWidgetItem *> selected = ListBoxWsjtcalls->selectedItems();
    if (!selected.isEmpty()) {
        // The row of the first selected item is removed from the link's list only, and the list
        // box follows through followLink.
        const int row = ListBoxWsjtcalls->row(selected.first());
        m_link->removeHeardCalls(row, row);
    }
}

} // namespace udpinterface
