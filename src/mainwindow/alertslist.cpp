// The alerts list of the "Nuv alerts" tab.

#include "nuvoraapiclient.h"

#include "jsonreader.h"
#include "kytdialog.h"
#include "kytmisc.h"
#include "nuvapi.h"

#include <QTreeWidgetItem>

void TformNuvora::SpeedButtonrefreshNuvAlertsClick()
{
    if (!kytmisc::MiSC_IsInternetAvailable()) {
        kytdialog::AskQuestion(QStringLiteral("Internet error"), QStringLiteral("No internet connection available"),
                               false, kytmisc::clError);
        return;
    }
    PopulateAlertsList(nuvapi::NUVAPI_GetSpots(QStringLiteral("ALERTS")));
}

void TformNuvora::PopulateAlertsList(const QString &JsonText)
{
    ListViewAlerts->clear();
    const std::optional<platform::JsonValue> parsed = platform::parseJson(JsonText);
    if (!parsed)
        return;
    const platform::JsonValue &alerts = parsed->requireArray();
    // Column 0 is titled "Date" but shows "alTime", column 1 the other way round, as the service's
    // keys have always been shown; column 7 stays empty.
    static const char *const keys[] = {"alTime", "alDay", "CallSign", "Location", "Freq", "MODE", "Comments"};
    for (std::size_t i = 0; i < alerts.size(); ++i) {
        auto *row = new QTreeWidgetItem(ListViewAlerts);
        const platform::JsonValue &alert = alerts[i].requireObject();
        for (int c = 0; c < 7; ++c)
            row->setText(c, alert.at(keys[c]).jsonText());
    }
}
