// The POTA spot list against a loopback stand-in of the POTA API.

#include "appfixture.h"
#include "gridtext.h"
#include "application.h"
#include "http.h"
#include "kytmisc.h"
#include "modalanswerer.h"
#include "nuvgrid.h"
#include "formnuvora.h"
#include "pota.h"
#include "potaapi.h"
#include "spotstandins.h"
#include "stringgrid.h"
#include "testmain.h"
#include "udpinterface.h"
#include "jsonreader.h"
#include "tracememo.h"
#include "widgets.h"

#include <QFile>
#include <QLocale>
#include <QSignalBlocker>
#include <QTest>
#include <QTextDocument>
#include <memory>

using namespace testsupport;
using namespace nuvgrid;
using nuvoraapiclient::formNuvora;

namespace {

// Reads a named file from the directory given by the KYT_TEST_DATA environment variable. A missing
// or unreadable file ends the run through qFatal, so a test never goes on with an empty body.
QByteArray fixture(const QString &name)
{
    QFile f(qEnvironmentVariable("KYT_TEST_DATA") + "/" + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing test data %s", qPrintable(name));
    return f.readAll();
}

// Signals from the radio group are blocked while the index is set, so no connected slot runs here.
// Each test then triggers the fetch itself, through refresh() or RadioGroupPOTAClick().
void chooseFilter(int index)
{
    const QSignalBlocker quiet(formNuvora->RadioGroupPOTA);
    formNuvora->RadioGroupPOTA->setItemIndex(index);
}

} // namespace

// init() gives every test a new AppFixture and SpotServices, and cleanup() destroys them again.
// The helpers below put a reply on the loopback server's /spot/activator path and then run the
// form's refresh handler.
class TestPotaSpots : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> fx;
    // Holds the loopback HTTP server that answers the POTA paths. It also records the requests
    // made, so tests can check which targets were asked for.
    std::unique_ptr<SpotServices> svc;

    // Replaces the reply for /spot/activator with the given spots serialised to JSON. The status
    // is 200 unless a test asks for another.
    void serve(const QJsonArray &spots, int status = 200)
    {
        svc->server.setJson("/spot/activator", jsonText(spots), status);
    }
    void refresh() { formNuvora->SpeedButtonRefrechPOTAspotsClick(); }
    // Runs the refresh inside platform::runGuarded. Tests that expect a failure use this and then
    // count errorBoxes() instead of letting the failure leave the test.
    void refreshGuarded() { platform::runGuarded([this] { refresh(); }); }
    // Loads three known rows that later tests check are left in place. With the clock at 14:30:40,
    // their ages are 00:11, 00:12 and 00:13.
    void fillThree()
    {
        serve({potaSpot("OLD1", "2024-05-01T14:20:00"), potaSpot("OLD2", "2024-05-01T14:19:00"),
               potaSpot("OLD3", "2024-05-01T14:18:00")});
        refresh();
        QCOMPARE(testsupport::gridColumn(formNuvora->SGPota, kpotaActivator), QStringList({"OLD1", "OLD2", "OLD3"}));
    }

private slots:
    // The clock is fixed at 14:30:40 UTC, so ages can be worked out by hand. Flagpotaspots is
    // switched on so that refresh actually fetches.
    void init()
    {
        fx = std::make_unique<AppFixture>();
        svc = std::make_unique<SpotServices>();
        fx->setUtc(testsupport::utc("2024-05-01T14:30:40Z"));
        kytmisc::Flagpotaspots = true;
    }
    // The services are torn down before the application fixture. The default locale is put back
    // because convertsKilohertzToMegahertz sets a German one.
    void cleanup()
    {
        svc.reset();
        fx.reset();
        QLocale::setDefault(QLocale::c());
    }

    void fillsTheGridFromTheServiceList()
    {
        // The clock is moved next to the fixture's spot times, so the ages come out as small
        // minute counts.
        fx->setUtc(testsupport::utc("2026-12-12T15:00:00Z"));
        svc->server.setJson("/spot/activator", fixture("pota-spot-activator.json"));
        refresh();
        QCOMPARE(svc->server.targets(), QList<QByteArray>({"/spot/activator"}));
        const StringGrid *g = formNuvora->SGPota;
        // 41 rows are one title row plus the 40 spots, the same count the "All" filter keeps
        // below.
        QCOMPARE(g->rowCount(), 41);
        // The newest spot, at 14:59, gets age 00:01 against the 15:00 clock. The frequency is
        // written in MHz with six decimals.
        QCOMPARE(g->table().row(1), QStringList({"2026/12/12", "14:59", "00:01", "CA-0405", "KX0TST", "28.400000", "FT8",
                                                 "W1AW", "FM17ab", "Blue Ridge Parkway National Park", "", "31000000",
                                                 "-"}));
        const QStringList ages = testsupport::gridColumn(g, kpotaage);
        QVERIFY(std::is_sorted(ages.begin(), ages.end()));
        // The oldest spot at 14:20:27 loses its seconds, becoming 14:20. That is 40 minutes before
        // 15:00.
        QCOMPARE(ages.last(), QStringLiteral("00:40")); // 14:20:27 is read as 14:20
    }

    // "kept" counts spots only, and the grid adds one title row on top of it.
    void keepsSpotsOfTheChosenMode_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("kept");
        QTest::newRow("All") << 0 << 40;
        QTest::newRow("SSB") << 1 << 6;
        QTest::newRow("CW") << 2 << 10;
        QTest::newRow("FT4") << 3 << 7;
        QTest::newRow("FT8") << 4 << 7;
        QTest::newRow("Digital") << 5 << 14;
    }
    void keepsSpotsOfTheChosenMode()
    {
        QFETCH(int, filter);
        QFETCH(int, kept);
        fx->setUtc(testsupport::utc("2026-12-12T15:00:00Z"));
        svc->server.setJson("/spot/activator", fixture("pota-spot-activator.json"));
        chooseFilter(filter);
        kytmisc::Flagpotaspots = false; // the filter fetches even with POTA spots switched off
        // The click handler of the radio group fetches by itself, which is why no refresh() call
        // is made here.
        formNuvora->RadioGroupPOTAClick();
        QCOMPARE(formNuvora->SGPota->rowCount(), kept + 1);
    }

    // " ssb " is kept under SSB, while "USB" is not. "xFT8y" is kept under FT8, so the mode is
    // found inside longer text regardless of case or surrounding blanks.
    void modeFilterLooksInsideTheModeText_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("SSB") << 1 << QStringList{"A"};
        QTest::newRow("FT8") << 4 << QStringList{"C"};
    }
    void modeFilterLooksInsideTheModeText()
    {
        QFETCH(int, filter);
        QFETCH(QStringList, kept);
        const QString t = QStringLiteral("2024-05-01T14:25:00");
        serve({potaSpot("A", t, {{"mode", " ssb "}}), potaSpot("B", t, {{"mode", "USB"}}),
               potaSpot("C", t, {{"mode", "xFT8y"}})});
        chooseFilter(filter);
        refresh();
        QCOMPARE(testsupport::gridColumn(formNuvora->SGPota, kpotaActivator), kept);
    }

    // Ages are rounded to whole minutes from the spot's minute. For example, 14:30:40 minus 14:23
    // is 7 min 40 s, giving 00:08. A spot in the future gets a sign on each part: 65 minutes ahead
    // is written -01:-05.
    void writesTheAge_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("spotTime");
        QTest::addColumn<QString>("age");
        QTest::newRow("7 min 40 s") << "2024-05-01T14:30:40Z" << "2024-05-01T14:23:00" << "00:08";
        QTest::newRow("7 min 10 s") << "2024-05-01T14:30:10Z" << "2024-05-01T14:23:00" << "00:07";
        QTest::newRow("seconds of the spot play no part") << "2024-05-01T14:30:10Z" << "2024-05-01T14:23:59" << "00:07";
        QTest::newRow("5 min ahead") << "2024-05-01T14:30:00Z" << "2024-05-01T14:35:00" << "00:-05";
        QTest::newRow("65 min ahead") << "2024-05-01T14:30:00Z" << "2024-05-01T15:35:00" << "-01:-05";
    }
    void writesTheAge()
    {
        QFETCH(QString, now);
        QFETCH(QString, spotTime);
        QFETCH(QString, age);
        fx->setUtc(testsupport::utc(now));
        serve({potaSpot("K1ABC", spotTime)});
        refresh();
        QCOMPARE(formNuvora->SGPota->cell(kpotaage, 1), age);
        // The time column shows the HH:mm part cut from the ISO text, which starts at index 11.
        QCOMPARE(formNuvora->SGPota->cell(kpotatime, 1), spotTime.mid(11, 5));
    }

    void sortsByAgeWithTheExchangeOrder()
    {
        // ages 5, 3, 5, 1 in arrival order end as D, B, C, A; an unreadable time is left out
        serve({potaSpot("A", "2024-05-01T14:26:00"), potaSpot("B", "2024-05-01T14:28:00"),
               potaSpot("C", "2024-05-01T14:26:00"), potaSpot("X", "yesterday"), potaSpot("D", "2024-05-01T14:30:00")});
        refresh();
        // At 14:30:40 the ages are A 5, B 3, C 5, D 1, which gives the exchange trace [A,B,C,D] →
        // [B,A,C,D] → [D,A,C,B] → [D,B,C,A]. A and C tie, yet they end reversed, so the sort is
        // not stable.
        QCOMPARE(testsupport::gridColumn(formNuvora->SGPota, kpotaActivator), QStringList({"D", "B", "C", "A"}));
    }

    void longListsTakeTheExchangeOrderToo()
    {
        // Many spots of few distinct ages, in orders that make the exchange many swaps: the order
        // of equal ages must be the one the plain exchange gives.
        for (const int seed : {1, 2, 3}) {
            // Reseeding makes each random list the same on every run. Seed 3 instead uses strictly
            // falling ages, 299 down to 0, which forces the most swaps.
            std::srand(unsigned(seed));
            QJsonArray spots;
            QList<QPair<int, QString>> expected;
            for (int i = 0; i < 300; ++i) {
                const int age = seed == 3 ? 299 - i : std::rand() % 25;
                const QString call = QStringLiteral("K%1").arg(i);
                // The spot time is 14:30:00 minus the age in minutes, written without a zone.
                // Equal clock times make the age exactly that number of minutes.
                spots.append(potaSpot(call, utc("2024-05-01T14:30:00Z").addSecs(-60 * age).toString("yyyy-MM-ddTHH:mm:ss")));
                expected.append({age, call});
            }
            // This is the expected order, built with the same exchange sort the list must match.
            // Each position is compared with every later one and swapped when it is greater, so
            // ties do not keep arrival order.
            for (qsizetype i = 0; i + 1 < expected.size(); ++i)
                for (qsizetype j = i + 1; j < expected.size(); ++j)
                    if (expected[i].first > expected[j].first)
                        std::swap(expected[i], expected[j]);
            // A one-row table holds only the title row. Filling it directly tests the sorting
            // without the network or the form. The predicate returns true for every call, so no
            // call is marked as heard.
            StringTable table(kpotamaxcol, 1);
            pota::FillPotaSpotTable(table, *platform::parseJson(jsonText(spots)), 0, utc("2024-05-01T14:30:00Z"),
                                    [](const QString &) { return true; });
            QStringList calls;
            for (const auto &e : expected)
                calls << e.second;
            // 301 rows are the title row plus 300 spots.
            QCOMPARE(table.rowCount(), 301);
            QStringList shown;
            for (int r = 1; r < table.rowCount(); ++r)
                shown << table.cell(kpotaActivator, r);
            QCOMPARE(shown, calls);
        }
    }

    void convertsKilohertzToMegahertz_data()
    {
        QTest::addColumn<QString>("khz");
        QTest::addColumn<QString>("mhz");
        QTest::newRow("whole") << "14074" << "14.074000";
        QTest::newRow("half") << "7144.5" << "7.144500";
        // Digits past the sixth decimal are dropped, not rounded. For example, 10136.123456 kHz is
        // 10.136123456 MHz, which is written 10.136123. In the same way, 7199.9999999 gives
        // 7.199999 and not 7.200000.
        QTest::newRow("cut, not rounded") << "10136.123456" << "10.136123";
        QTest::newRow("cut 9s") << "7199.9999999" << "7.199999";
        QTest::newRow("VHF") << "146520" << "146.520000";
        QTest::newRow("blanks around") << " 3573 " << "3.573000";
        QTest::newRow("below 1 MHz") << "475.5" << "0.475500";
        QTest::newRow("exponent") << "1.4074E4" << "14.074000";
        QTest::newRow("zero") << "0" << "0.000000";
    }
    void convertsKilohertzToMegahertz()
    {
        QFETCH(QString, khz);
        QFETCH(QString, mhz);
        // Even with this locale as the default, the input is read with "." and the output is
        // written with ".".
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // "," as decimal separator
        QCOMPARE(pota::KhzToMhzText(khz), mhz);
    }

    void rejectsFrequenciesThatAreNoNumber()
    {
        // Each of these strings must throw std::runtime_error, including a comma decimal, a unit
        // suffix, a bare exponent, inf, nan and hex.
        for (const char *bad : {"", "abc", "14,074", "14074kHz", "1e", "inf", "nan", "0x10"})
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, pota::KhzToMhzText(QString::fromLatin1(bad)));
    }

    void marksCallsHeardOnWsjt()
    {
        StringTable table(kpotamaxcol, 1);
        const auto spots = platform::parseJson(
            jsonText({potaSpot("K1ABC", "2024-05-01T14:25:00"), potaSpot("K2DEF", "2024-05-01T14:24:00")}));
        pota::FillPotaSpotTable(table, *spots, 0, testsupport::utc("2024-05-01T14:30:00Z"),
                                [](const QString &call) { return call != "K2DEF"; });
        QCOMPARE(table.cell(kpotaDB, 1), QStringLiteral("-"));
        QCOMPARE(table.cell(kpotaDB, 2), QStringLiteral("W"));
    }

    void marksCallsHeardOnWsjtInTheGrid()
    {
        // A call listed in the UDP interface's WSJT call list is marked "W" when the grid is
        // filled.
        udpinterface::FormUDPInterface->ListBoxWsjtcalls->addItem(QStringLiteral("K2DEF"));
        serve({potaSpot("K1ABC", "2024-05-01T14:25:00"), potaSpot("K2DEF", "2024-05-01T14:24:00")});
        refresh();
        QCOMPARE(testsupport::gridColumn(formNuvora->SGPota, kpotaDB), QStringList({"-", "W"}));
    }

    void nothingKeptLeavesTitleAndOneEmptyRow()
    {
        fillThree();
        serve({});
        refresh();
        // When an empty answer replaces old rows, only the title and one row of kpotamaxcol empty
        // cells remain.
        QCOMPARE(formNuvora->SGPota->rowCount(), 2);
        QCOMPARE(formNuvora->SGPota->table().row(1), QStringList(kpotamaxcol, QString()));
        fillThree();
        serve({potaSpot("CW1", "2024-05-01T14:25:00", {{"mode", "CW"}})});
        // Filter 1 is SSB, so the only spot, a CW one, is filtered out. This must give the same
        // single empty row as an empty answer.
        chooseFilter(1);
        refresh();
        QCOMPARE(formNuvora->SGPota->rowCount(), 2);
        QCOMPARE(formNuvora->SGPota->table().row(1), QStringList(kpotamaxcol, QString()));
    }

    void noConnectionShowsOneBoxAndChangesNothing()
    {
        fillThree();
        // The requests from fillThree are cleared, so the check below sees only what this refresh
        // asks for.
        svc->server.clearRequests();
        fx->setInternet(false);
        ModalAnswerer answerer(ModalAnswerer::Ok);
        refreshGuarded();
        // With no connection, there is exactly one modal box, answered Ok. No error box appears,
        // no request reaches the server and the old rows stay.
        QCOMPARE(answerer.count(), 1);
        QCOMPARE(answerer.last().title, QStringLiteral("Internet error"));
        QCOMPARE(answerer.last().text, QStringLiteral("No internet connection available"));
        QVERIFY(errorBoxes().isEmpty());
        QVERIFY(svc->server.requests().isEmpty());
        QCOMPARE(testsupport::gridColumn(formNuvora->SGPota, kpotaActivator), QStringList({"OLD1", "OLD2", "OLD3"}));
    }

    // HTTP failures and bodies that are not JSON give no error box and reset potatimetozero to
    // potaREfreshDelay. JSON of the wrong shape raises one error box and leaves potatimetozero
    // untouched.
    void badAnswersLeaveTheGrid_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("raises");
        QTest::newRow("not found") << 404 << QByteArray("[]") << false;
        QTest::newRow("server error") << 500 << QByteArray("oops") << false;
        QTest::newRow("not JSON") << 200 << QByteArray("<html></html>") << false;
        QTest::newRow("not an array") << 200 << QByteArray(R"({"spots":[]})") << true;
        QTest::newRow("element not an object") << 200 << QByteArray(R"(["K1ABC"])") << true;
        QTest::newRow("spotTime missing") << 200 << QByteArray(R"([{"mode":"CW"}])") << true;
    }
    void badAnswersLeaveTheGrid()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, raises);
        fillThree();
        svc->server.setReply("/spot/activator", HttpReply{status, body, {}});
        // 3 is set as a marker, so the check can tell whether the refresh reset the counter.
        nuvoraapiclient::potatimetozero = 3;
        refreshGuarded();
        QCOMPARE(errorBoxes().size(), raises ? 1 : 0);
        QCOMPARE(nuvoraapiclient::potatimetozero, raises ? 3 : kytmisc::potaREfreshDelay);
        QCOMPARE(testsupport::gridColumn(formNuvora->SGPota, kpotaActivator), QStringList({"OLD1", "OLD2", "OLD3"}));
        // After a bad answer, the next good answer must still replace the grid.
        serve({potaSpot("NEW", "2024-05-01T14:25:00")});
        refresh();
        QCOMPARE(testsupport::gridColumn(formNuvora->SGPota, kpotaActivator), QStringList({"NEW"}));
    }

    // A comment the service cut inside a character (half of an escaped surrogate pair) costs that
    // character only, not the refresh of the whole list.
    void commentCutInsideACharacterStillRefreshesTheList()
    {
        fillThree();
        QByteArray body = jsonText({potaSpot("NEW", "2024-05-01T14:25:00", {{"comments", "CUT"}})});
        // The placeholder is swapped for an escaped lone high surrogate. This can only be done on
        // the raw bytes, since JSON building would not write it.
        body.replace("\"CUT\"", "\"Nice park \\ud83d\"");
        svc->server.setJson("/spot/activator", body);
        refresh();
        QCOMPARE(testsupport::gridColumn(formNuvora->SGPota, kpotaActivator), QStringList({"NEW"}));
        // The broken character becomes U+FFFD, and the rest of the comment is kept.
        QCOMPARE(formNuvora->SGPota->cell(kpotacomments, 1), QStringLiteral("Nice park ") + QChar(0xFFFD));
        QVERIFY(errorBoxes().isEmpty());
    }

    void requestWithoutResponseReachesTheErrorBox()
    {
        fillThree();
        // The API address is pointed at a URL that refuses connections. This must raise one error
        // box and keep the old rows.
        svc->setPotaApi(LoopbackHttpServer::refusingUrl());
        refreshGuarded();
        QCOMPARE(errorBoxes().size(), 1);
        QCOMPARE(testsupport::gridColumn(formNuvora->SGPota, kpotaActivator), QStringList({"OLD1", "OLD2", "OLD3"}));
    }

    void failingSpotStopsTheFillAtThatRow()
    {
        // Rows are written in place over the old ones, so a failure part way through leaves a mix
        // of old and new cells.
        fillThree();
        // the second spot lacks its grid locator: its earlier cells are written, the rest kept
        serve({potaSpot("N1", "2024-05-01T14:25:00"), potaSpot("N2", "2024-05-01T14:24:00", {{"grid6", QVariant()}}),
               potaSpot("N3", "2024-05-01T14:23:00")});
        refreshGuarded();
        QCOMPARE(errorBoxes().size(), 1);
        const StringGrid *g = formNuvora->SGPota;
        QCOMPARE(g->rowCount(), 3);
        QCOMPARE(g->cell(kpotaActivator, 1), QStringLiteral("N1"));
        QCOMPARE(g->cell(kpotaActivator, 2), QStringLiteral("N2"));
        QCOMPARE(g->cell(kpotaActivationID, 2), QStringLiteral("31000001"));
        // OLD2 was spotted at 14:19, which is 11 min 40 s before 14:30:40 and rounds to 00:12. N2
        // at 14:24 would have shown 00:07.
        QCOMPARE(g->cell(kpotaage, 2), QStringLiteral("00:12")); // the old row's age stays
        QCOMPARE(g->cell(kpotaDB, 2), QStringLiteral("-"));

        // a frequency that is no number: none of the failing row's cells change
        fillThree();
        serve({potaSpot("N1", "2024-05-01T14:25:00"), potaSpot("N2", "2024-05-01T14:24:00", {{"frequency", "n/a"}})});
        refreshGuarded();
        // errorBoxes() counts for the whole test, so 2 means this second refresh added one box.
        QCOMPARE(errorBoxes().size(), 2);
        QCOMPARE(g->rowCount(), 3);
        QCOMPARE(g->cell(kpotaActivator, 1), QStringLiteral("N1"));
        QCOMPARE(g->cell(kpotaActivator, 2), QStringLiteral("OLD2"));
    }

    void leavesTheAutoSearchOptionAlone()
    {
        // A refresh must leave flag_autosearch as it found it, whether it was on or off.
        for (bool option : {true, false}) {
            kytmisc::flag_autosearch = option;
            serve({potaSpot("K1ABC", "2024-05-01T14:25:00")});
            refresh();
            QCOMPARE(kytmisc::flag_autosearch, option);
        }
    }

    void tracesTheListWhenDebugging()
    {
        serve({potaSpot("K1ABC", "2024-05-01T14:25:00", {{"comments", "line\nbreak"}})});
        kytmisc::flag_debug = true;
        formNuvora->CB_Refreshes->setChecked(true);
        refresh();
        const QStringList lines = formNuvora->Memo1->toPlainText().split('\n');
        // The whole list is traced as one line. The newline inside the comment stays escaped as \n
        // in the JSON text, so it does not split the trace.
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines[0].startsWith("[{"));
        QVERIFY(lines[0].contains(R"("spotId":31000001)"));
        QVERIFY(lines[0].contains(R"("comments":"line\nbreak")"));
    }

    void tracedListsKeepTheMemoBoundedAndShowLongOnesCut()
    {
        // Two lists of 1,500 spots, each traced as one line of more than 256 Ki characters.
        QJsonArray lists[2];
        for (int i = 0; i < 1500; ++i)
            for (int l = 0; l < 2; ++l)
                lists[l].append(potaSpot(QStringLiteral("K%1L%2").arg(i).arg(l), "2024-05-01T14:25:00"));
        qsizetype traced[2];
        for (int l = 0; l < 2; ++l)
            traced[l] = QString::fromStdString(platform::parseJson(jsonText(lists[l]))->dump()).size();
        // This confirms the lines really exceed the cap, so the truncation path is exercised.
        QVERIFY(traced[0] > platform::kTraceLineMaxChars);
        kytmisc::flag_debug = true;
        // A real mouse click turns the checkbox on, and the next check confirms it ended up
        // checked.
        QTest::mouseClick(formNuvora->CB_Refreshes, Qt::LeftButton);
        QVERIFY(formNuvora->CB_Refreshes->isChecked());
        for (int i = 0; i < 24; ++i) { // enough to fill the memo several times over
            serve(lists[i % 2]);
            refresh();
        }

        QTextDocument *doc = formNuvora->Memo1->document();
        // The document must stay within kTraceMemoMaxChars after 24 refreshes of long lines.
        QVERIFY2(doc->characterCount() <= platform::kTraceMemoMaxChars, qPrintable(QString::number(doc->characterCount())));
        const QStringList lines = platform::memoLines(formNuvora->Memo1);
        QVERIFY(lines.size() >= 10); // the newest lists stay
        for (int i = 0; i < lines.size(); ++i) {
            // Remaining line i comes from refresh number 24 − lines.size() + i, and its parity
            // picks the list. For example, with 10 lines left, the first is refresh 14 (list 0)
            // and the last is refresh 23 (list 1).
            const int l = (24 - lines.size() + i) % 2;
            // The tail reports how many characters were cut: the traced length minus
            // kTraceLineMaxChars.
            const QString tail = QStringLiteral(" ... [%1 characters left out]").arg(traced[l] - platform::kTraceLineMaxChars);
            QVERIFY(lines[i].startsWith(QStringLiteral("[{\"")));
            QVERIFY2(lines[i].endsWith(tail), qPrintable(lines[i].right(60)));
            // A cut line keeps exactly kTraceLineMaxChars characters plus the tail.
            QCOMPARE(lines[i].size(), platform::kTraceLineMaxChars + tail.size());
        }
        // The last refresh used list 1, whose first spot is K0L1.
        QVERIFY(lines.last().contains(QStringLiteral("K0L1")));
    }

    void lookUpsRequestTheirAddresses()
    {
        // The slash in "N0ABC/P" must reach the server encoded as %2F in the comments path. The
        // stats path is requested for N0ABC without the /P.
        svc->server.setJson("/spot/comments/N0ABC%2FP/US-0001", "[]");
        svc->server.setJson("/stats/user/N0ABC", R"({"callsign":"N0ABC"})");
        svc->server.setJson("/park/US-0001", R"({"reference":"US-0001"})");
        svc->server.setJson("/programs/locations/", "[]");
        potaapi::TPotaApi api(QStringLiteral("1.0"));
        QVERIFY(api.GetSpotComments("N0ABC/P", "US-0001"));
        QCOMPARE(api.GetActivatorStats("N0ABC/P")->stringAt("callsign"), QStringLiteral("N0ABC"));
        QVERIFY(api.GetPark("US-0001")->isObject());
        QVERIFY(api.GetLocations()->isArray());
        // No reply is set for this park, so the server answers 404 and GetPark gives an empty
        // result instead of throwing.
        QVERIFY(!api.GetPark("US-9999")); // 404
        svc->server.setJson("/spot/comments/N0ABC/x", "{}"); // an object where a list belongs
        // An object where an array belongs must throw platform::JsonError.
        QVERIFY_THROWS_EXCEPTION(platform::JsonError, api.GetSpotComments("N0ABC", "x"));
        // Only the first five targets are compared, which leaves out the request that threw.
        QCOMPARE(svc->server.targets().mid(0, 5),
                 QList<QByteArray>({"/spot/comments/N0ABC%2FP/US-0001", "/stats/user/N0ABC", "/park/US-0001",
                                    "/programs/locations/", "/park/US-9999"}));
    }
};

KYT_TEST_MAIN(TestPotaSpots)
#include "tst_potaspots.moc"
