#pragma once
// The settings file beside the executable: the operator's settings, the windows' bounds, the
// main window's page and the width of every grid and alerts-list column. Both routines report
// their own failure in the error box and never raise to their caller.

#include "services.h"
#include "stringgrid.h"

#include <QCheckBox>
#include <QPointer>
#include <QString>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>

#include <functional>

// The main window's settings that the settings file holds and other layers read (the spot
// submission reads the key). They keep the namespace of the main window's other shared values,
// where their readers look for them.
namespace nuvoraapiclient {
extern int favouritesig; // the "Sig" box's choice
extern int SiginLog;     // the "Sig in log" box's choice
extern QString MyApikey;
} // namespace nuvoraapiclient

namespace nuvini {

// The windows and controls whose bounds, page and column widths the settings file holds, handed
// in by the program when it creates its windows. A window or control that is missing (never
// handed in, or deleted since) refuses its rows in a load, and ends a save at its row; either
// reports the failure.
struct Windows {
    QPointer<QWidget> formNuvora; // the main window; its frame also stands for windows never shown
    QPointer<QTabWidget> PageControl1;
    std::function<void(int)> selectPageQuietly; // shows a page without the tab-change reaction
    QPointer<StringGrid> SGNuv;
    QPointer<StringGrid> SGPota;
    QPointer<StringGrid> sgPOTAlog;
    QPointer<QTreeWidget> ListViewAlerts;
    QPointer<QWidget> FormSettings;
    QPointer<QCheckBox> CheckBoxAPIkey; // the settings dialog's tick that shows the key
    QPointer<QWidget> FormUDPInterface;
    QPointer<QWidget> FormDebug;
};

// The windows the rows below reach from now on; an empty set before the windows are deleted.
void setWindows(Windows windows);

// Reads the settings file into the shared variables, the windows and the columns. A missing key
// or an unreadable value leaves its target as it was; so does a value that cannot be applied,
// which is reported (the other rows are read all the same).
void LoadnuvINIData();
// The same reading with the report left to the caller: false when the file could not be read (no
// row read; reason then says why) or a value could not be applied (reason then names each such
// row as "[section] key=value", one a line). ReportnuvINILoadFailure(reason) then shows what
// LoadnuvINIData shows.
bool ReadnuvINIData(QString *reason = nullptr);
void ReportnuvINILoadFailure(const QString &reason = QString());
// Writes the values in use into the settings file, keeping what else the file holds. The file is
// replaced as a whole: a save that fails leaves the old file as it was.
void WritenuvNIData();
// The save as the program ends: none when the last load could not read the file (it was reported
// then), until a load reads it or a save writes it.
void WritenuvNIDataOnExit();

// The outside services' addresses of the section [Services]: read at start only, never written.
services::Addresses ReadServiceAddresses(const QString &fileName);
// Puts the settings file's service addresses in use.
void initialization();

} // namespace nuvini
