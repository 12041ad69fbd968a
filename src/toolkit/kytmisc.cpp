/*
 * Holds the program's shared station, colour, threshold and option variables and gives them their
 * start values. It works out the application folder and makes the data folders under it. It also
 * supplies the clock texts, the band plan lookups, frequency and call formatting, and text
 * trimming that other units call. A folder that cannot be made is shown in the message box if that
 * box exists; otherwise the report is queued until takePendingFolderReports hands the queue out.
 * Runningtime is private to this unit: MSC_update_time advances it one second per call and
 * rewrites struptime, and the reset and set routines overwrite it.
 */
#include "kytmisc.h"

#include "clock.h"
#include "internet.h"
#include "kytdialog.h"
#include "shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kytmisc {

// Storage for the variables declared in kytmisc.h; initialization gives each of them its start
// value.
QString mycall;
QString MyGrid;
QString mypower;
QString Nuvpower;
QString STR_system_time;
QString struptime;
QString DirApplication;
QString Dirfiles;
QString DirSounds;
QString POTAscraprefile;

TColor clError;
TColor clhot;
TColor clwarm;
TColor clcold;
TColor clfaded;
TColor cldead = 0;
TColor cldifference;
TColor clwsjt;
TColor clsigworked;
TColor clsignotworked;
TColor clactivatorcall;
TColor COLOR_SOTA;
TColor COLOR_WWFF;
TColor COLOR_POTA;
TColor COLOR_SIOTA;
TColor COLOR_SHIRES;
TColor COLOR_SANPCPA;
TColor COLOR_KRMNPA;

int minhot;
int minwarm;
int mincold;
int minfaded;
int mindead;

int nuvREfreshDelay;
int potaREfreshDelay;

bool flasigactivation;
bool flag_debug;
bool flagNuvoraSpots;
bool Flagpotaspots;
bool FlagShowSpotResult;
bool flag_autosearch;
bool Flagcopytocurentspot;
bool FlagAutoTune;
bool FlagKYT_Log;

namespace {

// Elapsed running time kept as separate counters; MSC_update_time keeps seconds and minutes within
// 0 to 59 and hours within 0 to 23 by carrying into the next field.
struct Tuptime {
    int upsecs = 0;
    int upmins = 0;
    int uphrs = 0;
    int updays = 0;
};

// The one running-time reading, shared by the reset, set and update routines below.
Tuptime Runningtime;
// Folder failure texts raised while kytdialog::FormUserdialog is still null; EnsureDirectoryExists
// fills this list and takePendingFolderReports empties it.
QStringList pendingFolderReports;

// Pads a value below 10 with one leading zero, so 7 gives "07" and 42 stays "42"; values of 100
// and up come out with three or more digits.
QString twoDigits(int v)
{
    return v < 10 ? QStringLiteral("0") + QString::number(v) : QString::number(v);
}

} // namespace

void initialization(const QString &applicationDir)
{
    mycall = QStringLiteral("MYCALL");
    MyGrid.clear();
    mypower.clear();
    Nuvpower = QStringLiteral("Power");
    STR_system_time.clear();
    struptime.clear();

    // FormSettings shows each of these colours on its swatch and replaces the value when another
    // colour is chosen.
    clError = 0x0000FF;
    clhot = 0x00FF00;
    clwarm = 0x00FFFF;
    clcold = 0xFFFF00;
    clfaded = 0x808080;
    // cldead has no start value of its own: it stays black until the settings set it.
    cldifference = 0xFFFF00;
    clwsjt = 0x00FF00;
    clsigworked = 0x00FFFF;
    clsignotworked = 0x00FF00;
    clactivatorcall = 0xC0C0C0;
    COLOR_SOTA = 0xE0E0FF;
    COLOR_WWFF = 0xE0FFE0;
    COLOR_POTA = 0xFFE0E0;
    COLOR_SIOTA = 0xE0FFFF;
    COLOR_SHIRES = 0xFFE0FF;
    COLOR_SANPCPA = 0xFFFFE0;
    COLOR_KRMNPA = 0xE0F0FF;

    // The threshold start values rise from minhot to mindead.
    minhot = 4;
    minwarm = 8;
    mincold = 12;
    minfaded = 20;
    mindead = 25;

    flasigactivation = false;
    flag_debug = false;
    flagNuvoraSpots = true;
    Flagpotaspots = true;
    FlagShowSpotResult = true;
    flag_autosearch = false;
    Flagcopytocurentspot = false;
    FlagAutoTune = false;
    FlagKYT_Log = true;

    // The start delays equal nuvREfreshDelayMin and potaREfreshDelayMin, the lowest values the
    // settings window lets through.
    nuvREfreshDelay = 90;
    potaREfreshDelay = 10;

    // An empty argument falls back to the executable's folder. Separators are turned into "/" so
    // the text matches PathDelim, and a missing trailing one is added, so that DirApplication +
    // "Files" names a folder inside it rather than a sibling with a joined name.
    QString dir = applicationDir.isEmpty() ? QCoreApplication::applicationDirPath() : applicationDir;
    dir = QDir::fromNativeSeparators(dir);
    if (!dir.endsWith(PathDelim))
        dir += PathDelim;
    DirApplication = dir;
    // This must follow the DirApplication assignment, because ProgramDataFolder prepends that
    // value. At start-up the message box does not exist yet, so a failure here is queued rather
    // than shown.
    Dirfiles = ProgramDataFolder(QStringLiteral("Files"));
    DirSounds = ProgramDataFolder(QStringLiteral("Sounds"));
    POTAscraprefile.clear();
}

QString Msc_makedatestring(QChar separator)
{
    return Msc_makedatestring(separator, platform::utcNow());
}

QString mycallForFileName()
{
    // Works on a copy and replaces every "/", so a call with two slashes gets two "-".
    return QString(mycall).replace(QLatin1Char('/'), QLatin1Char('-'));
}

QString Msc_maketimestring()
{
    return Msc_maketimestring(platform::utcNow());
}

QString Msc_makedatestring(QChar separator, const QDateTime &utc)
{
    const QDate d = utc.date();
    // The year is not padded but month and day are; with "-" as separator, the 7th of March gives
    // the year, then "-03-07".
    return QString::number(d.year()) + separator + twoDigits(d.month()) + separator + twoDigits(d.day());
}

QString Msc_maketimestring(const QDateTime &utc)
{
    const QTime t = utc.time();
    return twoDigits(t.hour()) + QLatin1Char(':') + twoDigits(t.minute()) + QLatin1Char(':')
        + twoDigits(t.second());
}

void MISC_ResetRunningtime()
{
    // Zeroes all four counters; the next MSC_update_time then gives "000:00:00:01".
    Runningtime = Tuptime{};
}

void MISC_SetRunningtime(int days, int hours, int minutes, int seconds)
{
    // Braced initialisation follows the field order of Tuptime, seconds first, so the arguments go
    // in the reverse of this function's parameter order.
    Runningtime = Tuptime{seconds, minutes, hours, days};
}

void MSC_update_time()
{
    Tuptime &r = Runningtime;
    // Each call adds exactly one second, so the reading is right only if it is called once per
    // second. Carries ripple upward: from 0 days 23:59:59, one call gives 1 day 00:00:00, shown as
    // "001:00:00:00".
    ++r.upsecs;
    if (r.upsecs > 59) {
        r.upsecs = 0;
        ++r.upmins;
        if (r.upmins > 59) {
            r.upmins = 0;
            ++r.uphrs;
            if (r.uphrs > 23) {
                r.uphrs = 0;
                ++r.updays;
            }
        }
    }
    struptime.clear();
    // Days are shown with at least three digits: 5 gives "005:", 42 gives "042:", 123 gives
    // "123:". A day count of 999 or more resets the reading to zero instead.
    if (r.updays < 10)
        struptime = QStringLiteral("00") + QString::number(r.updays) + QLatin1Char(':');
    else if (r.updays < 100)
        struptime = QStringLiteral("0") + QString::number(r.updays) + QLatin1Char(':');
    else if (r.updays < 999)
        struptime = QString::number(r.updays) + QLatin1Char(':');
    else
        MISC_ResetRunningtime();
    struptime += twoDigits(r.uphrs) + QLatin1Char(':') + twoDigits(r.upmins) + QLatin1Char(':')
        + twoDigits(r.upsecs);
}

void EnsureDirectoryExists(const QString &DirPath)
{
    // ok stays false unless the folder was made and now reads as a folder; any exception from the
    // checks counts as a failure.
    bool ok = false;
    try {
        const QFileInfo info(DirPath);
        if (info.exists() && info.isDir())
            return; // a symbolic link to a folder counts as existing
        // An empty path is refused without calling mkpath. A path that exists as a file fails the
        // first test, and mkpath cannot turn it into a folder, so it is reported.
        ok = !DirPath.isEmpty() && QDir().mkpath(DirPath) && QFileInfo(DirPath).isDir();
    } catch (...) {
        ok = false;
    }
    if (ok)
        return;
    const QString text = QStringLiteral("Could not create directory") + DirPath;
    // Before the message box is created the text is kept for later, so start-up failures are not
    // lost; after that, each failure is shown at once as an error with the field not editable.
    if (kytdialog::FormUserdialog)
        kytdialog::AskQuestion(Errorstring, text, false, clError);
    else
        pendingFolderReports << text;
}

QString ProgramDataFolder(const QString &name)
{
    // name is appended directly, so it must not start with a separator; DirApplication already
    // ends with one.
    const QString folder = DirApplication + name;
    EnsureDirectoryExists(folder);
    return folder;
}

bool MiSC_IsInternetAvailable()
{
    return platform::isInternetAvailable();
}

QString MISC_BandtoFrequency(const QString &DX_band)
{
    static const struct {
        const char *band;
        const char *frequency;
    } plan[] = {{"160", "1.800000"}, {"80", "3.500000"}, {"60", "5.300000"}, {"40", "7.000000"},
                {"30", "10.10000"},  {"20", "14.00000"}, {"17", "18.10000"}, {"15", "21.00000"},
                {"12", "24.00000"},  {"10", "28.00000"}, {"8", "40.00000"},  {"6", "50.00000"},
                {"4", "70.00000"},   {"2", "144.0000"},  {"70c", "432.0000"}};
    // Exact, case-sensitive match on the band text as MSC_determineband returns it: "20" gives
    // "14.00000", while "70C" or an unknown band gives an empty string.
    for (const auto &p : plan)
        if (DX_band == QLatin1String(p.band))
            return QLatin1String(p.frequency);
    return QString();
}

QString MSC_determineband(double DX_freq)
{
    // Lower bound included, upper bound excluded. 40 MHz has a band text ("8") but no band range.
    static const struct {
        double from;
        double below;
        const char *band;
    } ranges[] = {{1, 2, "160"},    {3, 4, "80"},    {5, 6, "60"},     {7, 8, "40"},     {10, 11, "30"},
                  {14, 15, "20"},   {18, 20, "17"},  {21, 22, "15"},   {24, 25, "12"},   {28, 30, "10"},
                  {50, 56, "6"},    {70, 74, "4"},   {144, 148, "2"},  {420, 450, "70c"}};
    // The first matching range wins, and the ranges do not overlap. 14.074 falls in 14 to below 15
    // and gives "20"; 15.0, 8.5 and 40.0 match nothing and give an empty string.
    for (const auto &r : ranges)
        if (r.from <= DX_freq && DX_freq < r.below)
            return QLatin1String(r.band);
    return QString();
}

QString MSC_FormatFrequency(const QString &FrequencyString)
{
    // Without a dot, six zeros are appended: "7" gives "7.000000". With a dot, the text is padded
    // and then cut six places after the first dot: "14.07" gives "14.070000" and "14.0745678"
    // gives "14.074567".
    const qsizetype dot = FrequencyString.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return FrequencyString + QStringLiteral(".000000");
    // cut, never rounded, and padded with zeros to six decimals
    return (FrequencyString + QStringLiteral("000000")).left(dot + 1 + 6);
}

bool MSC_IsDigitalMode(const QString &mode)
{
    // Text made only of characters up to code 32 is not a mode. The word search then runs on the
    // untrimmed text, is case-sensitive and matches anywhere: "FT8" contains "FT", "ft8" does not.
    if (Trim(mode).isEmpty())
        return false;
    static const char *const words[] = {"FT", "PSK", "RTTY", "JS8", "JT", "WSPR", "MFSK", "OLIVIA", "CONTEST", "FSK", "DATA"};
    for (const char *w : words)
        if (mode.contains(QLatin1String(w)))
            return true;
    return false;
}

QString MSC_getbasecall(const QString &hiscall)
{
    // Only the first "/" counts. An index of 0 to 2 means at most two characters before it, taken
    // as a prefix: "AB/CDEF" and "/CDEF" both give "CDEF", and "AB/CDEF/P" gives "CDEF/P". Further
    // along, the part before it is kept: "ABCD/P" gives "ABCD".
    const qsizetype slash = hiscall.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return hiscall;
    if (slash < 3) // "/" at position 1, 2 or 3 counted from 1: a short prefix
        return hiscall.mid(slash + 1);
    return hiscall.left(slash);
}

QString ShellErrorText(int code)
{
    // Maps the shell runner's failure codes to fixed texts; codes not listed, such as 1 or 4, fall
    // through to "Unknown error".
    switch (code) {
    case 0: return QStringLiteral("The operating system is out of memory or resources.");
    case 2: return QStringLiteral("The specified external application file was not found");
    case 3: return QStringLiteral("The specified path was not found.");
    case 5: return QStringLiteral("Windows 95 only: The operating system denied access to the specified file");
    case 8: return QStringLiteral("Windows 95 only: There was not enough memory to complete the operation.");
    case 10: return QStringLiteral("Wrong Windows version");
    case 11: return QStringLiteral("The .EXE file is invalid (non-Win32 .EXE or error in .EXE image)");
    case 12: return QStringLiteral("Application was designed for a different operating system");
    case 13: return QStringLiteral("Application was designed for MS-DOS 4.0");
    case 15: return QStringLiteral("Attempt to load a real-mode program");
    case 16:
        return QStringLiteral("Attempt to load a second instance of an application with non-readonly data segments.");
    case 19: return QStringLiteral("Attempt to load a compressed application file.");
    case 20: return QStringLiteral("Dynamic-link library (DLL) file failure.");
    case 26: return QStringLiteral("A sharing violation occurred.");
    case 27: return QStringLiteral("The filename association is incomplete or invalid.");
    case 28: return QStringLiteral("The DDE transaction could not be completed because the request timed out.");
    case 29: return QStringLiteral("The DDE transaction failed.");
    case 30:
        return QStringLiteral(
            "The DDE transaction could not be completed because other DDE transactions were being processed.");
    case 31: return QStringLiteral("There is no application associated with the given extension.");
    case 32: return QStringLiteral("Windows 95 only: The specified dynamic-link library was not found.");
    default: return QStringLiteral("Unknown error");
    }
}

bool MSC_RunExternal(const QString &Apptorun, const QString &Appdatafile)
{
    // Results above 32 count as accepted; 32 and below are failures, described by ShellErrorText.
    // Notepadeditor is passed to the runner on every call.
    const int result = platform::shellOpen(Apptorun, Appdatafile, Notepadeditor);
    if (result > 32)
        return true;
    kytdialog::AskQuestion(QStringLiteral("External Application"), ShellErrorText(result), false, clError);
    return false;
}

QStringView TrimView(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    // Both loops stop when b reaches e, so text made only of such characters gives an empty view.
    // For example, " \tAB \n" gives "AB"; spaces inside the text stay.
    while (b < e && s[b].unicode() <= 32)
        ++b;
    while (e > b && s[e - 1].unicode() <= 32)
        --e;
    return s.sliced(b, e - b);
}

QString Trim(const QString &s)
{
    const QStringView t = TrimView(s);
    // When nothing was cut the argument itself is returned, with no new string built; otherwise
    // the view is copied into a new one.
    return t.size() == s.size() ? s : t.toString();
}

QStringList takePendingFolderReports()
{
    // Swapping with an empty list hands out the queue and empties it in one step, so each report
    // is returned only once.
    QStringList out;
    out.swap(pendingFolderReports);
    return out;
}

} // namespace kytmisc
