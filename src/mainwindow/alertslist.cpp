// The alerts list of the "Nuv alerts" tab.

#include "formnuvora.h"

#include "jsonreader.h"
#include "kytdialog.h"
#include "kytmisc.h"
#include "nuvapi.h"
#include "stringgrid.h"

#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidgetItem>

namespace {

// The report view's grid lines: a line along the right and the bottom edge of every cell.
class GridLinesDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(p, option, index);
        const QWidget *view = option.widget;
        QStyleOptionViewItem opt = option;
        const QColor line = QColor::fromRgba(
            QRgb(view ? view->style()->styleHint(QStyle::SH_Table_GridLineColor, &opt, view) : 0xffc0c0c0));
        p->save();
        p->setPen(line);
        p->drawLine(option.rect.topRight(), option.rect.bottomRight());
        p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        p->restore();
    }
};

} // namespace

void TformNuvora::setupAlertsList()
{
    ListViewAlerts->setItemDelegate(new GridLinesDelegate(ListViewAlerts));
}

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
            // Only what the list can show is kept: a huge text would be measured whole at every
            // repaint, and nothing else reads the rows.
            row->setText(c, shownText(alert.at(keys[c]).jsonText()));
    }
}
