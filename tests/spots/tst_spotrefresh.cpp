// Both spot lists at start and on their countdowns, against loopback stand-ins of both services.

#include "appfixture.h"
#include "kytmisc.h"
#include "nuvgrid.h"
#include "formnuvora.h"
#include "spotstandins.h"
#include "stringgrid.h"
#include "testmain.h"

#include <QTest>
#include <memory>

using namespace testsupport;
using nuvoraapiclient::formNuvora;

class TestSpotRefresh : public QObject {
    Q_OBJECT

private slots:
    void firstShowFillsBothGridsAndTheCountdownsRefetch()
    {
        AppFixture fx;
        SpotServices svc;
        fx.setUtc(QDateTime::fromString("2024-05-01T14:30:40Z", Qt::ISODate));
        svc.server.setJson("/api/ALL", jsonText({nuvSpot("VK2ABC", "2024-05-01 14:25")}));
        svc.server.setJson("/spot/activator", jsonText({potaSpot("K1ABC", "2024-05-01T14:26:00")}));
        // Both list flags are on, so showing the window fetches both lists.
        kytmisc::flagNuvoraSpots = true;
        kytmisc::Flagpotaspots = true;

        testsupport::showMainWindow();
        formNuvora->Timer1->stop(); // the test gives the ticks itself
        // One fetch per list at show, the POTA activator list first; comparing the exact list also
        // catches a repeated fetch.
        QCOMPARE(svc.server.targets(), QList<QByteArray>({"/spot/activator", "/api/ALL"}));
        QCOMPARE(formNuvora->SGNuv->cell(nuvgrid::kCallsign, 1), QStringLiteral("VK2ABC"));
        QCOMPARE(formNuvora->SGPota->cell(nuvgrid::kpotaActivator, 1), QStringLiteral("K1ABC"));

        // Cleared so the counts below hold only the refetches caused by the ticks.
        svc.server.clearRequests();
        // Each Timer1Timer() call stands for one countdown tick.
        for (int second = 1; second <= 90; ++second)
            formNuvora->Timer1Timer();
        const QList<QByteArray> targets = svc.server.targets();
        // Nine POTA fetches in 90 ticks against one Nuvora fetch: the POTA countdown comes round
        // far more often, for example once per 10 ticks.
        QCOMPARE(targets.count("/spot/activator"), 9);
        QCOMPARE(targets.count("/api/ALL"), 1);
    }
};

KYT_TEST_MAIN(TestSpotRefresh)
#include "tst_spotrefresh.moc"
