// The main window's controls that follow the link states.

#include "formnuvora.h"

#include "kytcommons.h"
#include "settings.h"

void TformNuvora::synckytlogparameters()
{
    const bool logLinked = kytcommons::lanlinkLogstate > 0;
    CheckBoxautosearchlog->setEnabled(logLinked);
    GroupBox31->setEnabled(logLinked);
    // Panel5 stands right after the "Log search result" group while the log is linked, else right
    // after the "Uptime" group.
    auto *row = PanelTopLayout;
    row->removeWidget(Panel5);
    QWidget *anchor = logLinked ? static_cast<QWidget *>(GroupBox31) : static_cast<QWidget *>(GroupBoxUptime);
    row->insertWidget(row->indexOf(anchor) + 1, Panel5);
    if (settings::FormSettings)
        settings::FormSettings->CheckBoxtuneradio->setEnabled(kytcommons::LanLinkcontestState > 0);
}
