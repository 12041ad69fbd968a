#include "formnuvora.h"

#include "application.h"
#include "clock.h"
#include "colors.h"
#include "http.h"
#include "kytcommons.h"
#include "kytdialog.h"
#include "kytmisc.h"
#include "memoryrelease.h"
#include "nuvapi.h"
#include "nuvgrid.h"
#include "nuvini.h"
#include "pota.h"
#include "trace.h"
#include "tracememo.h"
#include "udplink.h"
#include "widgets.h"
#include "windowplacement.h"

#include <QCloseEvent>
#include <QSignalBlocker>
#include <QWindow>
#include <algorithm>

using namespace kytmisc;
using platform::clWindow;

namespace nuvoraapiclient {

TformNuvora *formNuvora = nullptr;
bool flagfirstime = true;
int nuvtimetozero = 1;
int potatimetozero = 1;

namespace {

// Holds the "Auto copy spot to current spot" option off while it lives and gives the saved value
// back when it ends, also when a refresh raises.
class AutoCopyHeldOff {
public:
    AutoCopyHeldOff() : m_saved(Flagcopytocurentspot) { Flagcopytocurentspot = false; }
    ~AutoCopyHeldOff() { Flagcopytocurentspot = m_saved; }
    bool saved() const { return m_saved; }
    AutoCopyHeldOff(const AutoCopyHeldOff &) = delete;
    AutoCopyHeldOff &operator=(const AutoCopyHeldOff &) = delete;

private:
    bool m_saved;
};

// The wait before a source's next automatic refresh. After fetches that ran into the request's time
// limit it is at least a minute, twice as long for each further time-out in a row, at most ten
// minutes: a service that takes the connection and never answers then holds the window still
// for one request in each such wait, not on nearly every tick.
int refreshWait(int delay, int timeoutsInRow)
{
    if (timeoutsInRow <= 0)
        return delay;
    const int backedOff = std::min(60 << std::min(timeoutsInRow - 1, 4), 600);
    return std::max(delay, backedOff);
}

void countTimeout(int &timeoutsInRow, bool timedOut)
{
    timeoutsInRow = timedOut ? std::min(timeoutsInRow + 1, 5) : 0;
}

void setCountdownPaused(QLineEdit *display, bool paused)
{
    platform::setWidgetColor(display, paused ? platform::clRed : clWindow);
    display->setToolTip(paused ? QStringLiteral("Click to continue countdown")
                               : QStringLiteral("Click to pause countdown"));
}

} // namespace

void endapplication()
{
    TformNuvora *f = formNuvora;
    f->Timer1->stop();
    if (auto *link = udplink::UDPLink) {
        platform::runGuarded([link] { link->SendUDPAllMessage(kytcommons::portLog, QStringLiteral("KYTLog,0,OFF")); });
        platform::runGuarded(
            [link] { link->SendUDPAllMessage(kytcommons::PortContest, QStringLiteral("KYTContest,0,OFF")); });
    }
    platform::runGuarded([] { nuvini::WritenuvNIDataOnExit(); });
    platform::terminateApplication();
}

} // namespace nuvoraapiclient

using namespace nuvoraapiclient;

TformNuvora::TformNuvora(QWidget *parent) : QMainWindow(parent), Timer1(new QTimer(this))
{
    setupUi(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Timer1->setTimerType(Qt::PreciseTimer); // the clock: a coarse timer may run a tick 50 ms late
    Timer1->stop();
    connectHandlers();
    setupCurrentSpotPanel();
    setupGridCommands();
    setupLogging();
    setupLinkLamps();
    setupSpotSubmission();
    setupPOTAlog();
    setupAlertsList();
    setupMenus();
    FormCreate();
}

void TformNuvora::connectHandlers()
{
    for (QComboBox *combo : {ComboBoxActivity, ComboBoxClass, ComboBoxnewMode, ComboBoxRX, ComboBoxTX})
        platform::makeTypedTextOnly(combo);
    // Each tick first re-arms the timer for just past the clock's next full second, in the timer's
    // own event, so the ticks keep to the clock's seconds however late their work runs.
    platform::connectGuarded(Timer1, &QTimer::timeout, this, [this] {
        if (Timer1->isActive())
            startTimer1();
    });
    // Queued: the timer's own event has returned before the tick's work starts, so a box opened by
    // that work (an error, "Internet error") runs a loop in which the next ticks are delivered.
    platform::connectGuarded(Timer1, &QTimer::timeout, this, &TformNuvora::Timer1Timer, Qt::QueuedConnection);
    platform::connectGuarded(Close1, &QAction::triggered, this, &TformNuvora::Close1Click);
    platform::connectGuarded(EditnuvTimetorefresh, &platform::ClickEdit::clicked, this,
            &TformNuvora::EditnuvTimetorefreshClick);
    platform::connectGuarded(EditPotaTimetoRefresh, &platform::ClickEdit::clicked, this,
            &TformNuvora::EditPotaTimetoRefreshClick);
    platform::connectGuarded(EditnuvTimetorefresh, &QLineEdit::textChanged, this,
            &TformNuvora::EditnuvTimetorefreshChange);
    // The operator's own refresh forgets earlier time-outs: the normal delay follows again.
    platform::connectGuarded(speedbuttonrefreshnuvspots, &QPushButton::clicked, this, [this] {
        m_nuvoraTimeouts = 0;
        speedbuttonrefreshnuvspotsClick();
    });
    platform::connectGuarded(SpeedButtonRefrechPOTAspots, &QPushButton::clicked, this, [this] {
        m_potaTimeouts = 0;
        SpeedButtonRefrechPOTAspotsClick();
    });
    platform::connectGuarded(ComboBoxActivity, &QComboBox::activated, this, &TformNuvora::ComboBoxActivityClick);
    platform::connectGuarded(RadioGroupNuv, &platform::RadioGroup::clicked, this, &TformNuvora::RadioGroupNuvClick);
    platform::connectGuarded(RadioGroupPOTA, &platform::RadioGroup::clicked, this, &TformNuvora::RadioGroupPOTAClick);
    platform::connectGuarded(PageControl1, &QTabWidget::currentChanged, this, &TformNuvora::PageControl1Change);
    platform::connectGuarded(SpeedButtonrefreshNuvAlerts, &QPushButton::clicked, this,
            &TformNuvora::SpeedButtonrefreshNuvAlertsClick);
    platform::connectGuarded(SpeedButtonclear, &QPushButton::clicked, this, &TformNuvora::SpeedButtonclearClick);
    platform::connectGuarded(ComboBoxClass, &QComboBox::activated, this, &TformNuvora::ComboBoxClassClick);
    platform::connectGuarded(ComboBoxSiginLog, &QComboBox::activated, this, &TformNuvora::ComboBoxSiginLogClick);
    platform::connectGuarded(CheckBoxcopytocurrentspot, &QCheckBox::toggled, this,
            &TformNuvora::CheckBoxcopytocurrentspotClick);
    platform::connectGuarded(CheckBoxautosearchlog, &QCheckBox::toggled, this,
            &TformNuvora::CheckBoxautosearchlogClick);
    TabSheetnuvspots->installEventFilter(this);
}

void TformNuvora::FormCreate()
{
    Options1->menuAction()->setVisible(false);
    favouritesig = 1;

    ComboBoxActivity->clear();
    ComboBoxActivity->addItems({QStringLiteral("VK"), QStringLiteral("ALL"), QStringLiteral("SOTA"),
                                QStringLiteral("WWFF"), QStringLiteral("POTA"), QStringLiteral("SiOTA")});
    ComboBoxActivity->setCurrentIndex(favouritesig);

    ComboBoxSiginLog->clear();
    ComboBoxSiginLog->addItems({QStringLiteral("WWFF"), QStringLiteral("POTA"), QStringLiteral("SOTA"),
                                QStringLiteral("SiOTA"), QStringLiteral("ALL")});
    ComboBoxSiginLog->setCurrentIndex(-1);

    ComboBoxClass->clear();
    ComboBoxClass->addItems({QStringLiteral("SOTA"), QStringLiteral("WWFF"), QStringLiteral("POTA"),
                             QStringLiteral("SiOTA"), QStringLiteral("SHIRES"), QStringLiteral("SANPCPA"),
                             QStringLiteral("KRMNPA")});
    ComboBoxClass->setCurrentIndex(-1);

    ComboBoxnewMode->clear();
    ComboBoxnewMode->addItems({QStringLiteral("SSB"), QStringLiteral("CW"), QStringLiteral("FM"),
                               QStringLiteral("FT8"), QStringLiteral("FT4")});
    ComboBoxnewMode->setCurrentIndex(0);

    Labeluptime->clear();

    const QStringList modeFilters{QStringLiteral("All"), QStringLiteral("SSB"), QStringLiteral("CW"),
                                  QStringLiteral("FT4"), QStringLiteral("FT8"), QStringLiteral("Digital")};
    for (platform::RadioGroup *group : {RadioGroupNuv, RadioGroupPOTA}) {
        const QSignalBlocker detached(group); // setting the filters must not start a refresh
        group->setTitle(QStringLiteral("Mode Filter"));
        group->setItems(modeFilters);
        group->setItemIndex(0);
    }

    EditnuvTimetorefresh->clear();
    EditPotaTimetoRefresh->clear();

    SiginLog = 1;
    flagfirstime = true;

    SpeedButtonclearClick();

    nuvtimetozero = 1;
    potatimetozero = 1;
    MyApikey.clear();

    Memo1->clear();
    platform::boundTraceMemo(Memo1);
    selectPageQuietly(0);

    // The three grids, and their painters reading the current-spot call at every cell.
    nuvgrid::nuvgrid_initializeStringgridsports(SGNuv);
    nuvgrid::nuvgrid_InitializePOTAGrid(SGPota);
    nuvgrid::nuvgrid_InitializePOTALogGrid(sgPOTAlog);
    SGNuv->setPainter([this](const StringTable &t, int col, int row) { return SGNuvDrawCell(t, col, row); });
    SGPota->setPainter([this](const StringTable &t, int col, int row) { return SGPotaDrawCell(t, col, row); });
    sgPOTAlog->setPainter(nuvgrid::nuvgrid_SGSPOTALOgDrawCell);

    // The alerts list: report view with its eight columns.
    ListViewAlerts->setColumnCount(8);
    ListViewAlerts->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Callsign"),
                                     QStringLiteral("Location"), QStringLiteral("Frequency"), QStringLiteral("Mode"),
                                     QStringLiteral("Comments"), QStringLiteral("ID")});
    const int widths[8] = {123, 50, 85, 200, 90, 64, 284, 50};
    for (int i = 0; i < 8; ++i)
        ListViewAlerts->setColumnWidth(i, widths[i]);
}

void TformNuvora::setVisible(bool visible)
{
    // The settings are read as the window is first shown, before the window system has the
    // window, so that its first frame already has the stored bounds, page and column widths, and
    // the stored position is taken as that of the frame; a failure is reported in the first-show
    // sequence, over the window.
    if (visible && flagfirstime && !m_settingsRead) {
        m_settingsRead = true;
        m_settingsReadFailed = !nuvini::ReadnuvINIData(&m_settingsReadError);
        m_frameAtRead = platform::newWindowFrame();
    }
    QMainWindow::setVisible(visible);
}

void TformNuvora::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!flagfirstime)
        return;
    // The first-show sequence starts once the window has been painted (see event()), so that the
    // operator sees the window while the first fetches run. A window that is not painted soon
    // (shown minimised) still gets its first show, and its timer.
    QTimer::singleShot(1000, this, [this] { queueFirstShow(); });
}

void TformNuvora::queueFirstShow()
{
    if (!flagfirstime || m_firstShowQueued)
        return;
    m_firstShowQueued = true;
    QTimer::singleShot(0, this, [this] { platform::runGuarded([this] { FormShow(); }); });
}

void TformNuvora::FormShow()
{
    if (!flagfirstime)
        return;
    flagfirstime = false;

    // Each step runs even when an earlier one raised, so the timer always starts. Errors are
    // reported once the whole sequence has run, so the clock and the countdowns go on under the box.
    QStringList errors;
    const auto step = [&errors](const std::function<void()> &fn) {
        try {
            fn();
        } catch (...) {
            errors << platform::errorText(std::current_exception());
        }
    };
    step([this] {
        // A window manager that gave the window another frame than it said it would (or said
        // nothing) made the stored outer sizes wrong by the difference: read them again. The frame
        // already stands where it was stored, so only the size changes.
        if (!m_settingsRead || windowFrame() != m_frameAtRead)
            nuvini::LoadnuvINIData();
        else if (m_settingsReadFailed)
            nuvini::ReportnuvINILoadFailure(m_settingsReadError);
    });
    {
        const AutoCopyHeldOff heldOff;
        step([this] { setWindowTitle(mycall + QStringLiteral("'s ") + STR_Version); });
        step([this] {
            ComboBoxSiginLog->setCurrentIndex(SiginLog);
            ComboBoxSiginLogClick();
        });
        step([this] {
            ComboBoxClass->setCurrentIndex(favouritesig);
            ComboBoxClassClick();
        });
        {
            // The first fills must not count as the operator's choice of a row.
            const QSignalBlocker nuvDetached(SGNuv);
            const QSignalBlocker potaDetached(SGPota);
            step([this] { SpeedButtonRefrechPOTAspotsClick(); });
            step([this] { speedbuttonrefreshnuvspotsClick(); });
        }
        step([this] {
            const QSignalBlocker detached(CheckBoxautosearchlog);
            CheckBoxautosearchlog->setChecked(flag_autosearch);
        });
        step([this, &heldOff] {
            const QSignalBlocker detached(CheckBoxcopytocurrentspot);
            CheckBoxcopytocurrentspot->setChecked(heldOff.saved());
        });
        STR_system_time = Msc_maketimestring();
        step([] {
            if (udplink::UDPLink)
                udplink::UDPLink->announceAlive();
        });
        step([this] { synckytlogparameters(); });
        startTimer1();
        step([this] { ComboBoxClassChange(); }); // the Sig combo's colour rule
    }
    for (const QString &error : errors)
        platform::showErrorBox(error);
}

QMargins TformNuvora::windowFrame() const
{
    return windowHandle() ? windowHandle()->frameMargins() : QMargins();
}

bool TformNuvora::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::Paint && flagfirstime)
        queueFirstShow();
    return handled;
}

bool TformNuvora::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TabSheetnuvspots && event->type() == QEvent::Show)
        platform::runGuarded([this] { TabSheetnuvspotsShow(); });
    return QMainWindow::eventFilter(watched, event);
}

void TformNuvora::FormActivate()
{
    platform::clearFocusedControl(this);
}

void TformNuvora::closeEvent(QCloseEvent *event)
{
    // The close box: on OK the settings are saved and the program ends; nothing is sent to the
    // siblings on this path.
    // A failure is shown in the error box and the window stays open.
    bool closing = false;
    platform::runGuarded([&closing] {
        if (kytdialog::AskQuestion(STR_Version, Areyousurestring, false, clWindow)) {
            nuvini::WritenuvNIDataOnExit();
            closing = true;
        }
    });
    if (closing) {
        event->accept();
        platform::terminateApplication();
    } else {
        event->ignore();
    }
}

void TformNuvora::Close1Click()
{
    if (kytdialog::AskQuestion(STR_Version, Areyousurestring, false, clWindow))
        endapplication();
}

void TformNuvora::startTimer1()
{
    // A few ms past the boundary: a tick is never early for the second it is to show.
    constexpr int kTickPastSecondMs = 5;
    Timer1->start(platform::msUntilPastNextSecond(kTickPastSecondMs));
}

void TformNuvora::Timer1Timer()
{
    STR_system_time = Msc_maketimestring();
    MSC_update_time();
    Labeluptime->setText(struptime);
    DecrimentRefreshDelay();
}

void TformNuvora::DecrimentRefreshDelay()
{
    LabelSBtime->setText(STR_system_time);
    // Painted now, not when the tick's work is done: a refresh below blocks until its answer is
    // in, and the clock must not wait for it to show its second.
    LabelSBtime->repaint();
    if (flagfirstime)
        return;
    const AutoCopyHeldOff heldOff; // a tick never copies a spot into the current-spot panel

    if (!nuvapi::Flag_pausenuvrefreshtime) {
        --nuvtimetozero;
        if (nuvtimetozero <= 0) {
            nuvtimetozero = nuvREfreshDelay;
            speedbuttonrefreshnuvspotsClick();
        }
        EditnuvTimetorefresh->setText(QString::number(nuvtimetozero));
    }
    if (!nuvapi::Flag_pausepotarefreshtime) {
        --potatimetozero;
        if (potatimetozero <= 0) {
            potatimetozero = potaREfreshDelay;
            SpeedButtonRefrechPOTAspotsClick();
        }
    }
    EditPotaTimetoRefresh->setText(QString::number(potatimetozero));
}

void TformNuvora::EditnuvTimetorefreshClick()
{
    nuvapi::Flag_pausenuvrefreshtime = !nuvapi::Flag_pausenuvrefreshtime;
    setCountdownPaused(EditnuvTimetorefresh, nuvapi::Flag_pausenuvrefreshtime);
}

void TformNuvora::EditPotaTimetoRefreshClick()
{
    nuvapi::Flag_pausepotarefreshtime = !nuvapi::Flag_pausepotarefreshtime;
    setCountdownPaused(EditPotaTimetoRefresh, nuvapi::Flag_pausepotarefreshtime);
}

void TformNuvora::EditnuvTimetorefreshChange() {}

bool nuvoraapiclient::callNotHeard(const QString &call)
{
    return !udplink::UDPLink || udplink::UDPLink->FT8CallSpotted(call);
}

void TformNuvora::traceLine(const QString &line)
{
    platform::appendTraceLine(Memo1, line);
}

bool TformNuvora::refreshesTraced() const
{
    return CB_Refreshes->isChecked();
}

bool TformNuvora::spotsSentTraced() const
{
    return CB_spots->isChecked();
}

StringGrid &TformNuvora::nuvGrid()
{
    return *SGNuv;
}

int TformNuvora::nuvModeFilter() const
{
    return RadioGroupNuv->itemIndex();
}

void TformNuvora::copyTopSpotToPanel()
{
    ExtractNuvRowToEdits(1);
}

void TformNuvora::tuneToPanelSpot()
{
    TuneRadioviaKYTCluster(Editspotfrequency->text(), ComboBoxnewMode->currentText());
}

void TformNuvora::fetchNuvoraSpots()
{
    const platform::trace::Span traced("nuvora-refresh");
    bool timedOut = false;
    const QString answer = nuvapi::NUVAPI_GetSpots(ComboBoxActivity->currentText(), &timedOut);
    countTimeout(m_nuvoraTimeouts, timedOut);
    nuvapi::NUVAPI_processspots(answer, *this, nuvoraapiclient::callNotHeard);
    platform::releaseFreedMemorySoon();
}

void TformNuvora::fetchPotaSpots()
{
    const platform::trace::Span traced("pota-refresh");
    pota::TPotaSpots spots(*SGPota, nuvoraapiclient::callNotHeard); // released also when the load raises
    try {
        spots.LoadPOTASpots(RadioGroupPOTA);
    } catch (const platform::HttpTimeout &) {
        // The refresh fails, but the source waits longer before it asks again.
        countTimeout(m_potaTimeouts, true);
        potatimetozero = refreshWait(potaREfreshDelay, m_potaTimeouts);
        throw;
    } catch (...) {
        countTimeout(m_potaTimeouts, false);
        throw;
    }
    countTimeout(m_potaTimeouts, false);
    platform::releaseFreedMemorySoon();
}

void TformNuvora::speedbuttonrefreshnuvspotsClick()
{
    if (flagNuvoraSpots)
        fetchNuvoraSpots();
    nuvtimetozero = refreshWait(nuvREfreshDelay, m_nuvoraTimeouts);
}

void TformNuvora::SpeedButtonRefrechPOTAspotsClick()
{
    if (Flagpotaspots)
        fetchPotaSpots();
    potatimetozero = potaREfreshDelay;
}

void TformNuvora::ComboBoxActivityClick()
{
    speedbuttonrefreshnuvspotsClick();
}

void TformNuvora::RadioGroupNuvClick()
{
    fetchNuvoraSpots();
    nuvtimetozero = refreshWait(nuvREfreshDelay, m_nuvoraTimeouts);
}

void TformNuvora::RadioGroupPOTAClick()
{
    fetchPotaSpots();
    potatimetozero = potaREfreshDelay;
}

void TformNuvora::selectPageQuietly(int index)
{
    const QSignalBlocker quiet(PageControl1);
    PageControl1->setCurrentIndex(index);
}

void TformNuvora::PageControl1Change()
{
    if (PageControl1->currentIndex() == 2)
        SpeedButtonrefreshNuvAlertsClick();
    Edit1->setEnabled(!flag_debug);
}

void TformNuvora::TabSheetnuvspotsShow()
{
    SiginlogAudio1->setEnabled(kytcommons::LanLinkcontestState > 0);
}
