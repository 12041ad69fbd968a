// Start-up, the first show, the one-second tick with both countdowns, the pause toggles, the tab
// change and the two ways out of the program.

#include "appfixture.h"
#include "kytmisc.h"
#include "modalanswerer.h"
#include "nuvapi.h"
#include "nuvoraapiclient.h"
#include "spotstandins.h"
#include "testmain.h"

#include <QCloseEvent>
#include <QSignalSpy>

using namespace kytmisc;
using namespace nuvoraapiclient;
using testsupport::ModalAnswerer;

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_app = std::make_unique<testsupport::AppFixture>();
        // the mode filters fetch whatever the flags say: from stand-ins that answer 404
        m_services = std::make_unique<testsupport::SpotServices>();
        m_app->setUtc(QDateTime(QDate(2024, 3, 9), QTime(14, 30, 40), Qt::UTC));
        // No source is fetched here: these cases are about the scheduler itself.
        flagNuvoraSpots = false;
        Flagpotaspots = false;
    }
    void cleanup()
    {
        m_services.reset();
        m_app.reset();
    }

    void createdWindowHasItsFixedListsAndTabs()
    {
        TformNuvora *f = formNuvora;
        QCOMPARE(f->PageControl1->count(), 5);
        const QStringList tabs{"Nuv spots", "POTA spots", "Nuv alerts", "API messages", "POTA log"};
        for (int i = 0; i < tabs.size(); ++i)
            QCOMPARE(f->PageControl1->tabText(i), tabs[i]);
        QCOMPARE(f->PageControl1->currentIndex(), 0);
        QCOMPARE(f->ComboBoxActivity->currentText(), QStringLiteral("ALL"));
        QCOMPARE(f->ComboBoxnewMode->currentText(), QStringLiteral("SSB"));
        QCOMPARE(f->RadioGroupNuv->items(), (QStringList{"All", "SSB", "CW", "FT4", "FT8", "Digital"}));
        QCOMPARE(f->RadioGroupPOTA->itemIndex(), 0);
        QCOMPARE(f->GroupBox18->title(), QStringLiteral(" Current spot (QSO)"));
        QVERIFY(!f->Options1->menuAction()->isVisible());
        QVERIFY(!f->Timer1->isActive());
        QVERIFY(flagfirstime);
        QCOMPARE(f->ListViewAlerts->columnCount(), 8);
        QCOMPARE(f->ListViewAlerts->headerItem()->text(6), QStringLiteral("Comments"));
    }

    void firstShowSetsCaptionStartsCountdownsAndTimer()
    {
        TformNuvora *f = formNuvora;
        testsupport::showMainWindow();
        QCOMPARE(f->windowTitle(), QStringLiteral("MYCALL's KYT Nuv v  0.0.14.21"));
        QVERIFY(!flagfirstime);
        QVERIFY(f->Timer1->isActive());
        QCOMPARE(nuvtimetozero, 90);
        QCOMPARE(potatimetozero, 10);
        QCOMPARE(STR_system_time, QStringLiteral("14:30:40"));
        QCOMPARE(f->ComboBoxSiginLog->currentText(), QStringLiteral("POTA"));
        QCOMPARE(f->ComboBoxClass->currentText(), QStringLiteral("WWFF"));
        QCOMPARE(platform::widgetColor(f->ComboBoxClass), cldifference);
        f->Timer1Timer();
        QCOMPARE(f->EditnuvTimetorefresh->text(), QStringLiteral("89"));
        QCOMPARE(f->EditPotaTimetoRefresh->text(), QStringLiteral("9"));
        QCOMPARE(f->LabelSBtime->text(), QStringLiteral("14:30:40"));
        QCOMPARE(f->Labeluptime->text(), QStringLiteral("000:00:00:01"));
        // A later show runs nothing again.
        nuvtimetozero = 5;
        f->hide();
        f->show();
        QCOMPARE(nuvtimetozero, 5);
    }

    void firstShowKeepsTheLoadedAutoCopyOption()
    {
        Flagcopytocurentspot = true;
        testsupport::showMainWindow();
        QVERIFY(Flagcopytocurentspot);
        QVERIFY(formNuvora->CheckBoxcopytocurrentspot->isChecked());
    }

    void tickBeforeTheFirstShowOnlyShowsTheClock()
    {
        TformNuvora *f = formNuvora;
        f->Timer1Timer();
        QCOMPARE(f->LabelSBtime->text(), QStringLiteral("14:30:40"));
        QCOMPARE(nuvtimetozero, 1);
        QVERIFY(f->EditnuvTimetorefresh->text().isEmpty());
        QVERIFY(f->EditPotaTimetoRefresh->text().isEmpty());
    }

    void expiryReloadsAndShowsTheFullDelay()
    {
        nuvREfreshDelay = 3;
        potaREfreshDelay = 2;
        testsupport::showMainWindow();
        QStringList nuv, pota;
        for (int i = 0; i < 5; ++i) {
            formNuvora->Timer1Timer();
            nuv << formNuvora->EditnuvTimetorefresh->text();
            pota << formNuvora->EditPotaTimetoRefresh->text();
        }
        QCOMPARE(nuv, (QStringList{"2", "1", "3", "2", "1"}));
        QCOMPARE(pota, (QStringList{"1", "2", "1", "2", "1"}));
    }

    void delayOfZeroReloadsOnEveryTick()
    {
        nuvREfreshDelay = 0;
        testsupport::showMainWindow();
        for (int i = 0; i < 3; ++i) {
            formNuvora->Timer1Timer();
            QCOMPARE(formNuvora->EditnuvTimetorefresh->text(), QStringLiteral("0"));
        }
    }

    void pauseFreezesTheNuvoraDisplayButNotThePotaDisplay()
    {
        TformNuvora *f = formNuvora;
        testsupport::showMainWindow();
        f->Timer1Timer();
        QTest::mouseClick(f->EditnuvTimetorefresh, Qt::LeftButton);
        QTest::mouseClick(f->EditPotaTimetoRefresh, Qt::LeftButton);
        QVERIFY(nuvapi::Flag_pausenuvrefreshtime);
        QCOMPARE(platform::widgetColor(f->EditnuvTimetorefresh), TColor(0x0000FF));
        QCOMPARE(f->EditnuvTimetorefresh->toolTip(), QStringLiteral("Click to continue countdown"));
        f->Timer1Timer();
        QCOMPARE(nuvtimetozero, 89);
        QCOMPARE(f->EditnuvTimetorefresh->text(), QStringLiteral("89"));
        // The refresh button still resets the value; the display keeps the old number.
        QTest::mouseClick(f->speedbuttonrefreshnuvspots, Qt::LeftButton);
        QCOMPARE(nuvtimetozero, 90);
        potatimetozero = 7;
        f->Timer1Timer();
        QCOMPARE(f->EditnuvTimetorefresh->text(), QStringLiteral("89"));
        QCOMPARE(f->EditPotaTimetoRefresh->text(), QStringLiteral("7"));
        // Running again.
        QTest::mouseClick(f->EditnuvTimetorefresh, Qt::LeftButton);
        QVERIFY(!nuvapi::Flag_pausenuvrefreshtime);
        QCOMPARE(platform::widgetColor(f->EditnuvTimetorefresh), platform::clWindow);
        QCOMPARE(f->EditnuvTimetorefresh->toolTip(), QStringLiteral("Click to pause countdown"));
        f->Timer1Timer();
        QCOMPARE(f->EditnuvTimetorefresh->text(), QStringLiteral("89"));
    }

    void modeFilterRestartsOnlyItsOwnCountdown()
    {
        TformNuvora *f = formNuvora;
        testsupport::showMainWindow();
        nuvtimetozero = 50;
        potatimetozero = 5;
        f->RadioGroupPOTA->setItemIndex(2);
        QCOMPARE(potatimetozero, 10);
        QCOMPARE(nuvtimetozero, 50);
        f->RadioGroupNuv->setItemIndex(1);
        QCOMPARE(nuvtimetozero, 90);
    }

    void tabChangeSetsTheDebugEdit()
    {
        TformNuvora *f = formNuvora;
        testsupport::showMainWindow();
        flag_debug = true;
        f->PageControl1->setCurrentIndex(3);
        QVERIFY(!f->Edit1->isEnabled());
        flag_debug = false;
        f->PageControl1->setCurrentIndex(1);
        QVERIFY(f->Edit1->isEnabled());
    }

    void closeBoxAsksAndEndsOnlyOnOk()
    {
        TformNuvora *f = formNuvora;
        testsupport::showMainWindow();
        {
            ModalAnswerer answer(ModalAnswerer::Cancel);
            QVERIFY(!f->close());
            QCOMPARE(answer.count(), 1);
            QCOMPARE(answer.last().title, QStringLiteral("KYT Nuv v  0.0.14.21"));
            QCOMPARE(answer.last().text, QStringLiteral("Are you sure ?"));
            QCOMPARE(m_app->terminations(), 0);
            QVERIFY(f->isVisible());
        }
        ModalAnswerer answer(ModalAnswerer::Ok);
        QVERIFY(f->close());
        QCOMPARE(m_app->terminations(), 1);
        QVERIFY(f->Timer1->isActive()); // this path leaves the timer alone
    }

    void exitMenuAsksStopsTheTimerAndEnds()
    {
        TformNuvora *f = formNuvora;
        testsupport::showMainWindow();
        {
            ModalAnswerer answer(ModalAnswerer::Cancel);
            f->Close1->trigger();
            QCOMPARE(answer.count(), 1);
            QVERIFY(f->Timer1->isActive());
            QCOMPARE(m_app->terminations(), 0);
        }
        ModalAnswerer answer(ModalAnswerer::Ok);
        f->Close1->trigger();
        QCOMPARE(answer.last().text, QStringLiteral("Are you sure ?"));
        QVERIFY(!f->Timer1->isActive());
        QCOMPARE(m_app->terminations(), 1);
    }

private:
    std::unique_ptr<testsupport::AppFixture> m_app;
    std::unique_ptr<testsupport::SpotServices> m_services;
};

KYT_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
