// The alerts list on the "Nuv alerts" tab against a loopback stand-in of the spotting service.

#include "appfixture.h"
#include "application.h"
#include "kytmisc.h"
#include "modalanswerer.h"
#include "formnuvora.h"
#include "spotstandins.h"
#include "testmain.h"

#include <QTest>
#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QTreeWidgetItem>
#include <memory>

using namespace testsupport;
using nuvoraapiclient::formNuvora;

namespace {

// Reads all eight columns of a top-level row; the row must exist, and in every row the tests
// check, the eighth column comes back empty.
QStringList rowTexts(int row)
{
    QStringList out;
    const QTreeWidgetItem *item = formNuvora->ListViewAlerts->topLevelItem(row);
    for (int c = 0; c < 8; ++c)
        out << item->text(c);
    return out;
}

int rows()
{
    return formNuvora->ListViewAlerts->topLevelItemCount();
}

// One Freq is a JSON number with a trailing zero and the other a string, and one Comments is null:
// the list shows the number as written and the null as the text "null".
const QByteArray twoAlerts = R"([
 {"alTime":"2024-05-02","alDay":"Thursday","CallSign":"VK2ABC","Location":"Mt Test","Freq":7.1440,"MODE":"SSB","Comments":null},
 {"alTime":"2024-05-01","alDay":"Wednesday","CallSign":"VK3DEF","Location":"Park","Freq":"14.062","MODE":"CW","Comments":"am"}
])";

} // namespace

// init gives each test a new AppFixture and SpotServices; cleanup drops them in the reverse order.
class TestAlertsList : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> fx;
    std::unique_ptr<SpotServices> svc;

    // The operator selects the alerts tab, coming from the first one.
    void selectAlertsTab()
    {
        // Starting from the first tab makes setting index 2 a real change; setting the index that
        // is already current fetches nothing.
        formNuvora->selectPageQuietly(0);
        formNuvora->PageControl1->setCurrentIndex(2);
    }

private slots:
    void init()
    {
        fx = std::make_unique<AppFixture>();
        svc = std::make_unique<SpotServices>();
    }
    void cleanup()
    {
        svc.reset();
        fx.reset();
    }

    void selectingTheTabListsTheAlertsInTheServiceOrder()
    {
        svc->server.setJson("/api/ALERTS", twoAlerts);
        selectAlertsTab();
        // There is one request to /api/ALERTS, and the rows keep the service's order even though
        // the dates run backwards.
        QCOMPARE(svc->server.targets(), QList<QByteArray>({"/api/ALERTS"}));
        QCOMPARE(rows(), 2);
        QCOMPARE(rowTexts(0), QStringList({"2024-05-02", "Thursday", "VK2ABC", "Mt Test", "7.1440", "SSB", "null", ""}));
        QCOMPARE(rowTexts(1), QStringList({"2024-05-01", "Wednesday", "VK3DEF", "Park", "14.062", "CW", "am", ""}));

        formNuvora->PageControl1->setCurrentIndex(2); // already there: nothing
        QCOMPARE(svc->server.targets().size(), 1);
        selectAlertsTab(); // each new selection fetches anew
        QCOMPARE(svc->server.targets().size(), 2);
        QCOMPARE(rows(), 2);
    }

    void emptyOrUnreadableAnswersLeaveTheListEmpty_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("raises");
        QTest::newRow("empty array") << QByteArray("[]") << false;
        QTest::newRow("not JSON") << QByteArray("<html/>") << false;
        // Only the object answer raises an error box; "[]" and text that is not JSON both empty
        // the list without one.
        QTest::newRow("not an array") << QByteArray(R"({"alerts":[]})") << true;
    }
    void emptyOrUnreadableAnswersLeaveTheListEmpty()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, raises);
        svc->server.setJson("/api/ALERTS", twoAlerts);
        selectAlertsTab();
        // The list is filled first, so each row shows that the refresh clears the rows that were
        // there before.
        svc->server.setJson("/api/ALERTS", body);
        platform::runGuarded([] { formNuvora->SpeedButtonrefreshNuvAlertsClick(); });
        QCOMPARE(errorBoxes().size(), raises ? 1 : 0);
        QCOMPARE(rows(), 0);
    }

    void failedRequestLeavesTheListEmpty()
    {
        svc->server.setJson("/api/ALERTS", twoAlerts);
        selectAlertsTab();
        // With kytmisc::flag_debug set, a refused request leaves no error box, an empty list, and
        // the line "Returned data error" in Memo1.
        kytmisc::flag_debug = true;
        svc->setNuvoraApi(LoopbackHttpServer::refusingUrl() + "/api/");
        selectAlertsTab();
        QCOMPARE(rows(), 0);
        QVERIFY(errorBoxes().isEmpty());
        QCOMPARE(formNuvora->Memo1->toPlainText(), QStringLiteral("Returned data error"));
    }

    void elementThatIsNoObjectStopsAfterItsEmptyRow()
    {
        // The second element, 3, is no object: the first row is filled, an empty second row is
        // added, then one error box follows and no further rows.
        svc->server.setJson("/api/ALERTS", R"([{"alTime":"a","alDay":"b","CallSign":"c","Location":"d","Freq":1,"MODE":"e","Comments":"f"},3])");
        platform::runGuarded([] { formNuvora->SpeedButtonrefreshNuvAlertsClick(); });
        QCOMPARE(errorBoxes().size(), 1);
        QCOMPARE(rows(), 2);
        QCOMPARE(rowTexts(1), QStringList(8, QString()));
    }

    void hugeCommentShowsItsFirstCharacters()
    {
        // About ten million characters in one comment; the cell keeps only the first 1000, and the
        // callsign column of the same row is still read.
        const QByteArray comment = "QRT soon " + QByteArray(10'000'000, 'c');
        svc->server.setJson("/api/ALERTS", R"([{"alTime":"a","alDay":"b","CallSign":"VK2ABC","Location":"d",)"
                                           R"("Freq":1,"MODE":"e","Comments":")" + comment + R"("}])");
        selectAlertsTab();
        QCOMPARE(rows(), 1);
        QCOMPARE(rowTexts(0).at(6), QString::fromLatin1(comment.left(1000)));
        QCOMPARE(rowTexts(0).at(2), QStringLiteral("VK2ABC"));
    }

    void cellsAreDrawnWithGridLines()
    {
        svc->server.setJson("/api/ALERTS", twoAlerts);
        testsupport::showMainWindow();
        selectAlertsTab();
        QTreeWidget *list = formNuvora->ListViewAlerts;
        QVERIFY(QTest::qWaitForWindowExposed(formNuvora));
        const QImage image = list->viewport()->grab().toImage();
        const QRect cell = list->visualItemRect(list->topLevelItem(0));
        // This is the last pixel before the eighth column's section; the pixel three to its left
        // lies inside the Comments cell and must differ from the grid colour, or the two line
        // checks would prove nothing.
        const int columnEnd = list->header()->sectionViewportPosition(7) - 1; // right edge of "Comments"
        QStyleOptionViewItem opt;
        const QColor line =
            QColor::fromRgba(QRgb(list->style()->styleHint(QStyle::SH_Table_GridLineColor, &opt, list)));
        const QColor inside = image.pixelColor(columnEnd - 3, cell.top() + 1);
        QVERIFY(inside != line);
        QCOMPARE(image.pixelColor(columnEnd, cell.center().y()), line);     // between two cells
        QCOMPARE(image.pixelColor(columnEnd - 3, cell.bottom()), line);     // between two rows
    }

    void noConnectionKeepsTheAlerts()
    {
        svc->server.setJson("/api/ALERTS", twoAlerts);
        selectAlertsTab();
        // With no internet, the second selection shows one message titled "Internet error",
        // answered Ok, keeps both rows and sends no request.
        fx->setInternet(false);
        ModalAnswerer answerer(ModalAnswerer::Ok);
        selectAlertsTab();
        QCOMPARE(answerer.count(), 1);
        QCOMPARE(answerer.last().title, QStringLiteral("Internet error"));
        QCOMPARE(rows(), 2);
        QCOMPARE(svc->server.targets().size(), 1);
    }
};

KYT_TEST_MAIN(TestAlertsList)
#include "tst_alertslist.moc"
