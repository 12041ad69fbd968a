#include "nuvini.h"

#include "colors.h"
#include "inifile.h"
#include "kytcommons.h"
#include "kytdialog.h"
#include "kytmisc.h"
#include "nuvapi.h"
#include "nuvgrid.h"
#include "udplink.h"
#include "windowplacement.h"

#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace kytmisc;

namespace nuvoraapiclient {
int favouritesig = 1;
int SiginLog = 1;
QString MyApikey;
} // namespace nuvoraapiclient

namespace nuvini {

namespace {

Windows &windows()
{
    static Windows handedIn;
    return handedIn;
}

// The last load found the file there but could not read it: the operator was told then, and the
// file may hold settings the program never saw (or be mended while it runs), so ending the
// program does not write over it. A load that reads the file, or a save, ends this.
bool &fileUnread()
{
    static bool unread = false;
    return unread;
}

// One key of the file and the value it stands for. Integers, booleans and colours go through
// the integer accessors (a boolean as 0 or 1), strings through the string ones.
struct Row {
    enum Kind { Integer, Boolean, String };
    QString section;
    QString key;
    Kind kind;
    std::function<int()> getInt;
    std::function<void(int)> setInt;
    std::function<QString()> getText;
    std::function<void(const QString &)> setText;
};

Row intRow(const QString &section, const QString &key, std::function<int()> get, std::function<void(int)> set)
{
    return {section, key, Row::Integer, std::move(get), std::move(set), {}, {}};
}

Row intVar(const QString &section, const QString &key, int &var)
{
    return intRow(section, key, [&var] { return var; }, [&var](int v) { var = v; });
}

Row colourVar(const QString &section, const QString &key, TColor &var)
{
    return intRow(section, key, [&var] { return int(var); }, [&var](int v) { var = TColor(v); });
}

Row boolRow(const QString &section, const QString &key, std::function<bool()> get, std::function<void(bool)> set)
{
    return {section, key, Row::Boolean, [get] { return get() ? 1 : 0; }, [set](int v) { set(v != 0); }, {}, {}};
}

Row boolVar(const QString &section, const QString &key, bool &var)
{
    return boolRow(section, key, [&var] { return var; }, [&var](bool v) { var = v; });
}

Row stringVar(const QString &section, const QString &key, QString &var)
{
    return {section, key, Row::String, {}, {}, [&var] { return var; }, [&var](const QString &v) { var = v; }};
}

// A stored data folder that is not there at this start (a stick not plugged in, a share not yet
// up, a copy of the program elsewhere since removed) and the folder beside the program that stands
// in for it this run.
struct KeptFolder {
    QString stored;
    QString standIn;
};

QHash<QString, KeptFolder> &keptFolders()
{
    static QHash<QString, KeptFolder> kept;
    return kept;
}

// A data folder. One that is not there gives way to the folder of that name beside the program,
// made as at start, so that saves and file dialogs never aim at a folder that is missing. The file
// keeps the stored folder all the same, so that the next start that finds it uses it again: a save
// writes it back while its stand-in is the folder in use.
Row folderVar(const QString &name, QString &var)
{
    return {QStringLiteral("Directories"), name, Row::String, {}, {},
            [&var, name] {
                const KeptFolder kept = keptFolders().value(name);
                return !kept.stored.isEmpty() && var == kept.standIn ? kept.stored : var;
            },
            [&var, name](const QString &stored) {
                if (QFileInfo(stored).isDir()) {
                    var = stored;
                    keptFolders().remove(name);
                } else {
                    var = ProgramDataFolder(name);
                    keptFolders().insert(name, {stored, var});
                }
            }};
}

template <typename W> W *required(W *window)
{
    if (!window)
        throw std::logic_error("window missing");
    return window;
}

template <typename R, typename... A> const std::function<R(A...)> &required(const std::function<R(A...)> &hook)
{
    if (!hook)
        throw std::logic_error("window missing");
    return hook;
}

// Window bounds are the outer ones, frame included. A window that is not on the screen, or whose
// frame the window manager is still building, is taken to get the frame the system gives a new
// window. The frame is asked of the window system each time: a widget's own frame geometry can
// still hold the size of a frame that the window manager was only just building (1 by 1), which
// would count as a frame below zero.
QMargins frameOf(const QWidget *w)
{
    QMargins m = w->isVisible() && w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins();
    if (m.isNull())
        m = platform::newWindowFrame();
    return {std::max(0, m.left()), std::max(0, m.top()), std::max(0, m.right()), std::max(0, m.bottom())};
}

enum class Bound { Top, Left, Height, Width };

int boundOf(const QWidget *w, Bound b)
{
    const QMargins m = frameOf(w);
    switch (b) {
    case Bound::Top:
        return w->pos().y();
    case Bound::Left:
        return w->pos().x();
    case Bound::Height:
        return w->height() + m.top() + m.bottom();
    case Bound::Width:
        return w->width() + m.left() + m.right();
    }
    return 0;
}

// A window's four stored bounds gathered as their rows are read: the window is placed once all
// four are there, so that no bound is judged against another that is still to come.
struct PendingBounds {
    platform::StoredBounds stored;
    int read = 0;
};

// Places a window from its stored outer bounds within the operator's reach (see
// platform::placeInReach). A window not yet created takes its position as that of its frame, so
// the window system puts the frame, not the inside, where it was left: it does not move once a
// window manager has framed it.
void place(QWidget *w, const platform::StoredBounds &stored)
{
    const QMargins m = frameOf(w);
    const QSize frame(m.left() + m.right(), m.top() + m.bottom());
    // A window's layout sets its smallest size only when it is first shown.
    const QSize minimum = w->minimumSize().expandedTo(w->minimumSizeHint()).expandedTo(QSize(1, 1));
    const QRect outer = platform::placeInReach(stored, minimum + frame);
    w->resize(outer.size() - frame);
    // A window the system does not have yet is always moved: it reports 0,0 without having been
    // put there, and a window never moved is placed by the window manager. Moving a window the
    // system already has, even to where it is, would make its position that of the inside from
    // then on.
    if (!w->testAttribute(Qt::WA_WState_Created) || w->pos() != outer.topLeft())
        w->move(outer.topLeft());
}

void setBound(QWidget *w, Bound b, int v, PendingBounds &pending)
{
    switch (b) {
    case Bound::Top:
        pending.stored.top = v;
        break;
    case Bound::Left:
        pending.stored.left = v;
        break;
    case Bound::Height:
        pending.stored.height = v;
        break;
    case Bound::Width:
        pending.stored.width = v;
        break;
    }
    if (++pending.read == 4) {
        place(w, pending.stored);
        pending = {};
    }
}

// One of a window's four bound rows; the four share one `pending`.
Row boundRow(const QString &section, const QString &key, std::function<QWidget *()> window, Bound b,
             const std::shared_ptr<PendingBounds> &pending)
{
    return intRow(
        section, key, [window, b] { return boundOf(required(window()), b); },
        [window, b, pending](int v) { setBound(required(window()), b, v, *pending); });
}

Row gridWidth(const QString &section, const QString &key, std::function<StringGrid *()> grid, int col)
{
    return intRow(
        section, key, [grid, col] { return grid()->colWidth(col); },
        [grid, col](int v) { grid()->setColWidth(col, v); });
}

QTreeWidget *alertsList()
{
    return required(windows().ListViewAlerts.data());
}

// An alerts-list column: -1 sizes it to its contents, -2 to its title; anything below is out of
// range and refused.
Row alertsWidth(const QString &key, int col)
{
    return intRow(
        QStringLiteral("Alerts"), key, [col] { return alertsList()->columnWidth(col); },
        [col](int v) {
            QTreeWidget *list = alertsList();
            if (v < -2)
                throw std::range_error("column width out of range");
            if (v == -1) {
                list->resizeColumnToContents(col);
            } else if (v == -2) {
                const QString title = list->headerItem()->text(col);
                list->setColumnWidth(col, list->header()->fontMetrics().horizontalAdvance(title) + 12);
            } else {
                list->setColumnWidth(col, v);
            }
        });
}

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// The table from its rows, each moved in: a list of rows in braces would be copied, and with it
// every hook a row holds.
template <typename... R> std::vector<Row> rowTable(R &&...row)
{
    std::vector<Row> table;
    table.reserve(sizeof...(row));
    (table.push_back(std::forward<R>(row)), ...);
    return table;
}

// The rows in load order.
std::vector<Row> rows()
{
    using namespace nuvgrid;
    using nuvoraapiclient::favouritesig;
    using nuvoraapiclient::MyApikey;
    using nuvoraapiclient::SiginLog;
    const auto main = [] { return required(windows().formNuvora.data()); };
    const auto spots = [] { return required(windows().SGNuv.data()); };
    const auto pota = [] { return required(windows().SGPota.data()); };
    const auto potaLog = [] { return required(windows().sgPOTAlog.data()); };
    const auto dialog = [] { return required(windows().FormSettings.data()); };
    const auto debug = [] { return required(windows().FormDebug.data()); };
    const auto udp = [] { return required(windows().FormUDPInterface.data()); };
    const auto pages = [] { return required(windows().PageControl1.data()); };
    const auto apiKeyTick = [] { return required(windows().CheckBoxAPIkey.data()); };
    const QString form = s("Form");
    const QString sc = s("Spots Col width");
    const QString pc = s("POTA Col width");
    const QString lc = s("POTA log Col width");
    const QString items = s("Items");
    const QString colours = s("Colours");
    const QString sounds = s("Sounds");
    const QString ports = s("UDP");
    const QString udpForm = s("UDPInterface");
    const auto mainBounds = std::make_shared<PendingBounds>();
    const auto dialogBounds = std::make_shared<PendingBounds>();
    const auto udpBounds = std::make_shared<PendingBounds>();
    const auto debugBounds = std::make_shared<PendingBounds>();
    return rowTable(
        boundRow(form, s("Nuv Top"), main, Bound::Top, mainBounds),
        boundRow(form, s("Nuv Left"), main, Bound::Left, mainBounds),
        boundRow(form, s("Nuv Height"), main, Bound::Height, mainBounds),
        boundRow(form, s("Nuv Width"), main, Bound::Width, mainBounds),
        // The page is shown without the tab-change reaction; a number that names no page
        // leaves the page as it is.
        intRow(
            form, s("ActiveTab"), [pages] { return pages()->currentIndex(); },
            [pages](int v) {
                if (v >= 0 && v < pages()->count())
                    required(windows().selectPageQuietly)(v);
            }),
        gridWidth(sc, s("Date"), spots, Knuvdate),
        gridWidth(sc, s("Time"), spots, Knuvtime),
        gridWidth(sc, s("Class"), spots, kClass),
        gridWidth(sc, s("Site ID"), spots, kID),
        gridWidth(sc, s("Callsign"), spots, kCallsign),
        gridWidth(sc, s("Frequency"), spots, kFrequency),
        gridWidth(sc, s("Mode"), spots, kMode),
        gridWidth(sc, s("Spotter"), spots, kspoter),
        gridWidth(sc, s("Location"), spots, kLocation),
        gridWidth(sc, s("Comments"), spots, kComments),
        gridWidth(sc, s("Alt class"), spots, kaltClass),
        gridWidth(sc, s("Alt WWFF"), spots, KWWFFid),
        gridWidth(sc, s("Age"), spots, knuvage),
        gridWidth(sc, s("Activation ID"), spots, kactID),
        gridWidth(sc, s("DB"), spots, kdb),
        intVar(s("Spots"), s("Refresh delay"), nuvREfreshDelay),
        gridWidth(pc, s("Date"), pota, kpotadate),
        gridWidth(pc, s("Age"), pota, kpotaage),
        gridWidth(pc, s("Time"), pota, kpotatime),
        gridWidth(pc, s("Site ID"), pota, kpotaID),
        gridWidth(pc, s("Callsign"), pota, kpotaActivator),
        gridWidth(pc, s("Frequency"), pota, kpotaFrequency),
        gridWidth(pc, s("Mode"), pota, kpotaMode),
        gridWidth(pc, s("Spotter"), pota, kpotaspotter),
        gridWidth(pc, s("Comments"), pota, kpotacomments),
        gridWidth(pc, s("Park name"), pota, kpotaparkname),
        gridWidth(pc, s("ActivationID"), pota, kpotaActivationID),
        gridWidth(pc, s("Grid"), pota, kpotagrid6),
        gridWidth(pc, s("DB"), pota, kpotaDB),
        intVar(s("POTA"), s("Refresh delay"), potaREfreshDelay),
        gridWidth(lc, s("Date "), potaLog, COL_potalogDATE),
        gridWidth(lc, s("Time"), potaLog, COL_potalogTIME),
        gridWidth(lc, s("Station"), potaLog, COL_potalogSTATION),
        gridWidth(lc, s("Operator"), potaLog, COL_potalogOPERATOR),
        gridWidth(lc, s("My call"), potaLog, COL_potalogMYCALL),
        gridWidth(lc, s("Band"), potaLog, COL_potalogBAND),
        gridWidth(lc, s("Mode"), potaLog, COL_potalogMODE),
        gridWidth(lc, s("Location"), potaLog, COL_potalogLOCATION),
        gridWidth(lc, s("SigID"), potaLog, COL_potalogSIGID),
        gridWidth(lc, s("Name"), potaLog, COL_potalogNAME),
        alertsWidth(s("Date"), 0),
        alertsWidth(s("Time"), 1),
        alertsWidth(s("Callsign"), 2),
        alertsWidth(s("Location"), 3),
        alertsWidth(s("Frequency"), 4),
        alertsWidth(s("Mode"), 5),
        alertsWidth(s("Comments"), 6),
        alertsWidth(s("Site ID"), 7),
        stringVar(items, s("My API"), MyApikey),
        stringVar(items, s("My call"), mycall),
        stringVar(items, s("My Grid"), MyGrid),
        intVar(items, s("favouritesig"), favouritesig),
        intVar(items, s("Nuv Waitime"), nuvREfreshDelay),
        boolVar(items, s("Add [KYTlog]"), FlagKYT_Log),
        intVar(items, s("Favourite Sig"), SiginLog),
        boolVar(items, s("Auto search log"), flag_autosearch),
        boolVar(items, s("Debug"), flag_debug),
        boolVar(items, s("Auto tune radio"), FlagAutoTune),
        boolVar(items, s("Auto copy spot to current spots"), Flagcopytocurentspot),
        boolVar(items, s("Nuv Spots"), flagNuvoraSpots),
        boolVar(items, s("POTA Spots"), Flagpotaspots),
        colourVar(colours, s("SOTA"), COLOR_SOTA),
        colourVar(colours, s("WWFF"), COLOR_WWFF),
        colourVar(colours, s("POTA"), COLOR_POTA),
        colourVar(colours, s("SiOTA"), COLOR_SIOTA),
        colourVar(colours, s("SHIRES"), COLOR_SHIRES),
        colourVar(colours, s("SANOPC"), COLOR_SANPCPA),
        colourVar(colours, s("KRMNPA"), COLOR_KRMNPA),
        colourVar(colours, s("Sig worked"), clsigworked),
        colourVar(colours, s("Sig not worked"), clsignotworked),
        colourVar(colours, s("Activator call"), clactivatorcall),
        colourVar(colours, s("Hot"), clhot),
        colourVar(colours, s("Warm"), clwarm),
        colourVar(colours, s("Faded"), clfaded),
        colourVar(colours, s("Cold"), clcold),
        colourVar(colours, s("Dont bother"), cldead),
        colourVar(colours, s("Errror"), clError),
        colourVar(colours, s("WSJT"), clwsjt),
        colourVar(colours, s("Difference"), cldifference),
        boolVar(sounds, s("All"), nuvapi::FlagSoundALL),
        boolVar(sounds, s("SOTA"), nuvapi::FlagSoundSOTA),
        boolVar(sounds, s("WWFF"), nuvapi::FlagSoundWWFF),
        boolVar(sounds, s("POTA"), nuvapi::FlagSoundPOTA),
        boolVar(sounds, s("SiOTA"), nuvapi::FlagSoundSiOTA),
        boolVar(sounds, s("Sig in log"), nuvapi::FlagSoundSiginlog),
        folderVar(s("Files"), Dirfiles),
        folderVar(s("Sounds"), DirSounds),
        boundRow(form, s("Settings Top"), dialog, Bound::Top, dialogBounds),
        boundRow(form, s("Settings Left"), dialog, Bound::Left, dialogBounds),
        boundRow(form, s("Settings Height"), dialog, Bound::Height, dialogBounds),
        boundRow(form, s("Settings Width"), dialog, Bound::Width, dialogBounds),
        // Setting the tick runs its click reaction, so the key box follows it.
        boolRow(
            form, s("Hide APIkey"), [apiKeyTick] { return apiKeyTick()->isChecked(); },
            [apiKeyTick](bool v) { apiKeyTick()->setChecked(v); }),
        boundRow(udpForm, s("width"), udp, Bound::Width, udpBounds),
        boundRow(udpForm, s("height"), udp, Bound::Height, udpBounds),
        boundRow(udpForm, s("top"), udp, Bound::Top, udpBounds),
        boundRow(udpForm, s("left"), udp, Bound::Left, udpBounds),
        stringVar(ports, s("PortCluster"), kytcommons::PortCluster),
        stringVar(ports, s("PortEditor"), kytcommons::PortEditor),
        stringVar(ports, s("portLink"), kytcommons::portLink),
        stringVar(ports, s("PortLog"), kytcommons::portLog),
        stringVar(ports, s("PortPSK"), kytcommons::PortPSK),
        stringVar(ports, s("PortContest"), kytcommons::PortContest),
        stringVar(ports, s("PortCNuv"), kytcommons::portNuv),
        boolVar(ports, s("Show messages"), udplink::Flag_debugUDP),
        boundRow(form, s("Debug Top"), debug, Bound::Top, debugBounds),
        boundRow(form, s("Debug Left"), debug, Bound::Left, debugBounds),
        boundRow(form, s("Debug Height"), debug, Bound::Height, debugBounds),
        boundRow(form, s("Debug Width"), debug, Bound::Width, debugBounds)
    );
}

constexpr std::size_t kActiveTabRow = 4;

void readRow(const platform::IniFile &ini, const Row &row, bool fixedDefault)
{
    switch (row.kind) {
    case Row::Integer:
    case Row::Boolean: {
        const int dflt = fixedDefault ? 0 : row.getInt();
        row.setInt(row.kind == Row::Boolean ? int(ini.readBool(row.section, row.key, dflt != 0))
                                            : ini.readInteger(row.section, row.key, dflt));
        break;
    }
    case Row::String:
        row.setText(ini.readString(row.section, row.key, row.getText()));
        break;
    }
}

void writeRow(platform::IniFile &ini, const Row &row)
{
    if (row.kind == Row::String)
        ini.writeString(row.section, row.key, row.getText());
    else
        ini.writeInteger(row.section, row.key, row.getInt());
}

// Written on every save, never read back.
const QString kPotaWff = QStringLiteral("QMT8RXVHD2NEYC4FS");

// The box's text, with the reason on a line below it when there is one.
void reportFailure(const QString &text, const QString &reason)
{
    kytdialog::AskQuestion(Errorstring, reason.isEmpty() ? text : text + QLatin1Char('\n') + reason, false, clError);
}

} // namespace

bool ReadnuvINIData(QString *reason)
{
    platform::IniFile ini(platform::settingsFilePath());
    // The file is read once for all rows. One that is there but cannot be read (unreadable, far
    // too large, a folder, a FIFO) is a failure to report, not silent defaults; no row is read then,
    // and the program does not write its own values over the file when it ends.
    fileUnread() = !ini.beginUpdate();
    if (fileUnread()) {
        if (reason)
            *reason = ini.lastError();
        return false;
    }
    // A value that cannot be applied leaves its target as it was and costs no other row: the rows
    // after it are read all the same, so the next save keeps what else the file held.
    QStringList refused;
    const std::vector<Row> table = rows();
    for (std::size_t i = 0; i < table.size(); ++i) {
        try {
            readRow(ini, table[i], i == kActiveTabRow); // a missing page means the first one
        } catch (...) {
            refused << QStringLiteral("[%1] %2=%3").arg(table[i].section, table[i].key,
                                                       ini.readString(table[i].section, table[i].key, QString()));
        }
    }
    ini.cancelUpdate();
    if (reason)
        *reason = refused.join(QLatin1Char('\n'));
    return refused.isEmpty();
}

void ReportnuvINILoadFailure(const QString &reason)
{
    reportFailure(QStringLiteral("Loading ini file"), reason);
}

void LoadnuvINIData()
{
    QString reason;
    if (!ReadnuvINIData(&reason))
        ReportnuvINILoadFailure(reason);
}

void WritenuvNIData()
{
    platform::IniFile ini(platform::settingsFilePath());
    QString reason; // why the file could not be read or written, for the box
    try {
        // All keys go into one new file that replaces the old one, so a save that fails, or a
        // crash in the middle of one, never leaves a half-written file.
        if (!ini.beginUpdate()) {
            reason = ini.lastError();
            throw std::runtime_error("settings file unreadable");
        }
        const std::vector<Row> table = rows();
        // Rows 1 to 5, the identity and option rows, the fixed key, then the rest in table order.
        const auto writeRange = [&](std::size_t first, std::size_t last) {
            for (std::size_t i = first; i <= last; ++i)
                writeRow(ini, table[i - 1]);
        };
        writeRange(1, 5);
        writeRange(54, 66);
        ini.writeString(QStringLiteral("Items"), QStringLiteral("POTA_WFF"), kPotaWff);
        writeRange(6, 53);
        writeRange(67, table.size());
        if (!ini.commitUpdate()) {
            reason = ini.lastError();
            throw std::runtime_error("settings file not written");
        }
        fileUnread() = false; // the file now holds the values in use
    } catch (...) {
        ini.cancelUpdate();
        reportFailure(QStringLiteral("Saving ini file"), reason);
    }
}

void WritenuvNIDataOnExit()
{
    if (!fileUnread())
        WritenuvNIData();
}

void setWindows(Windows handedIn)
{
    windows() = std::move(handedIn);
}

services::Addresses ReadServiceAddresses(const QString &fileName)
{
    platform::IniFile ini(fileName);
    ini.beginUpdate(); // one reading of the file for all keys; an unreadable file gives the defaults
    const QString section = QStringLiteral("Services");
    services::Addresses a = services::defaults();
    a.nuvoraApi = ini.readString(section, QStringLiteral("Nuvora API"), a.nuvoraApi);
    a.nuvoraWeb = ini.readString(section, QStringLiteral("Nuvora web"), a.nuvoraWeb);
    a.potaApi = ini.readString(section, QStringLiteral("POTA API"), a.potaApi);
    a.potaApp = ini.readString(section, QStringLiteral("POTA app"), a.potaApp);
    a.qrz = ini.readString(section, QStringLiteral("QRZ"), a.qrz);
    a.sota = ini.readString(section, QStringLiteral("SOTA"), a.sota);
    return a;
}

void initialization()
{
    fileUnread() = false;
    keptFolders().clear();
    services::setAddresses(ReadServiceAddresses(platform::settingsFilePath()));
}

} // namespace nuvini
