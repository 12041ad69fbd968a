#pragma once
// What the spot services reach of the window that shows the spots, as interfaces that window
// implements: the trace memo with its tick boxes, and the Nuvora list with the panel a refresh
// copies its top spot into. The spot layer itself knows no window.

#include <QString>

class StringGrid;

namespace spotwindow {

// The "API messages" memo and the tick boxes that choose what is traced into it.
class TraceMemo {
public:
    virtual ~TraceMemo() = default;
    // Adds the line at the memo's end.
    virtual void traceLine(const QString &line) = 0;
    // "Refreshes" ticked: the refreshes' requests and answers are traced (while debug is on).
    virtual bool refreshesTraced() const = 0;
    // "Spots" ticked: the spots sent and the services' answers are traced (while debug is on).
    virtual bool spotsSentTraced() const = 0;
};

// The memo the spot services trace into, set by the main window for as long as it lives; without
// one nothing is traced.
void setTraceMemo(TraceMemo *memo);
void traceLine(const QString &line);
bool refreshesTraced();
bool spotsSentTraced();

// The Nuvora spot list and the current-spot panel, as a refresh of that list reaches them.
class NuvSpotList {
public:
    virtual ~NuvSpotList() = default;
    // The grid the list fills (row 0 holds the titles).
    virtual StringGrid &nuvGrid() = 0;
    // The chosen mode filter (spotrows::mfAll ...).
    virtual int nuvModeFilter() const = 0;
    // Copies the grid's top spot into the current-spot panel.
    virtual void copyTopSpotToPanel() = 0;
    // Asks the radio to tune to the panel's frequency and mode.
    virtual void tuneToPanelSpot() = 0;
};

} // namespace spotwindow
