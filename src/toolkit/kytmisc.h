#pragma once
// Shared station and option variables, named constants, the data folders and the time routines.
// Every unit reads these directly when it needs them; nothing announces a change.

#include "colors.h"

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QStringList>

namespace kytmisc {

using platform::TColor;

// Named constants.
inline const QString STR_Version = QStringLiteral("KYT Nuv v  0.0.14.21");
inline const QString Errorstring = QStringLiteral("KYT Log error");
inline const QString Areyousurestring = QStringLiteral("Are you sure ?");
inline const QString Notepadeditor = QStringLiteral("c:\\Windows\\notepad.exe");
constexpr int nuvREfreshDelayMin = 90;
constexpr int potaREfreshDelayMin = 10;

// The platform's folder separator; DirApplication ends with it.
inline const QString PathDelim = QStringLiteral("/");

// Station variables.
extern QString mycall;
extern QString MyGrid;
extern QString mypower;
extern QString Nuvpower;
extern QString STR_system_time;
extern QString struptime;
extern QString DirApplication;
extern QString Dirfiles;
extern QString DirSounds;
extern QString POTAscraprefile;

// Colours (0x00BBGGRR).
extern TColor clError;
extern TColor clhot;
extern TColor clwarm;
extern TColor clcold;
extern TColor clfaded;
extern TColor cldead;
extern TColor cldifference;
extern TColor clwsjt;
extern TColor clsigworked;
extern TColor clsignotworked;
extern TColor clactivatorcall;
extern TColor COLOR_SOTA;
extern TColor COLOR_WWFF;
extern TColor COLOR_POTA;
extern TColor COLOR_SIOTA;
extern TColor COLOR_SHIRES;
extern TColor COLOR_SANPCPA;
extern TColor COLOR_KRMNPA;

// Age thresholds in minutes.
extern int minhot;
extern int minwarm;
extern int mincold;
extern int minfaded;
extern int mindead;

// Refresh delays in seconds.
extern int nuvREfreshDelay;
extern int potaREfreshDelay;

// Option flags.
extern bool flasigactivation;
extern bool flag_debug;
extern bool flagNuvoraSpots;
extern bool Flagpotaspots;
extern bool FlagShowSpotResult;
extern bool flag_autosearch;
extern bool Flagcopytocurentspot;
extern bool FlagAutoTune;
extern bool FlagKYT_Log;

// Sets every variable above to its start value and makes the two data folders.
// applicationDir is the executable's folder; empty means QCoreApplication::applicationDirPath().
void initialization(const QString &applicationDir = QString());

QString Msc_makedatestring(QChar separator);
QString Msc_maketimestring();
// The same texts for a given UTC moment, so that a date and a time read together agree.
QString Msc_makedatestring(QChar separator, const QDateTime &utc);
QString Msc_maketimestring(const QDateTime &utc);
// The operator's call as the start of a proposed file name: a "/" (WW9REV/P) would make the part
// before it a folder, so it becomes "-".
QString mycallForFileName();
void MISC_ResetRunningtime();
void MSC_update_time();
// Puts the running-time clock at a given reading (tests start it just before a boundary).
void MISC_SetRunningtime(int days, int hours, int minutes, int seconds);
void EnsureDirectoryExists(const QString &DirPath);
// The data folder of that name ("Files", "Sounds") beside the program, made when it is not there
// (a failure is reported as at start).
QString ProgramDataFolder(const QString &name);
bool MiSC_IsInternetAvailable();

// Band plan, mode words and formats.
QString MISC_BandtoFrequency(const QString &DX_band);
QString MSC_determineband(double DX_freq);
QString MSC_FormatFrequency(const QString &FrequencyString);
bool MSC_IsDigitalMode(const QString &mode);
QString MSC_getbasecall(const QString &hiscall);

// Opens a web address, a file or a program through the shell runner; the editor path
// Notepadeditor with a file as parameter opens that file in the desktop's text editor. A refusal
// is shown in the "External Application" box. True when the request was accepted.
bool MSC_RunExternal(const QString &Apptorun, const QString &Appdatafile);
// The text the "External Application" box shows for a shell result code of 32 or below.
QString ShellErrorText(int code);

// Removes every character with a code up to 32 at both ends of the text, nothing inside it.
QString Trim(const QString &s);
// The same cut as a view of the text, without copying it.
QStringView TrimView(QStringView s);

// Folder reports raised before the message box exists; shown once it does.
QStringList takePendingFolderReports();

} // namespace kytmisc
