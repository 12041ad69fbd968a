// The Nuvora spot list against a loopback stand-in of the spotting service.

#include "appfixture.h"
#include "gridtext.h"
#include "application.h"
#include "kytmisc.h"
#include "kytsounds.h"
#include "modalanswerer.h"
#include "nuvapi.h"
#include "nuvgrid.h"
#include "formnuvora.h"
#include "spotstandins.h"
#include "spotwindow.h"
#include "stringgrid.h"
#include "testmain.h"
#include "soundoutput.h"
#include "udpinterface.h"
#include "widgets.h"

#include <QFile>
#include <QSignalBlocker>
#include <QTest>
#include <memory>

using namespace testsupport;
using namespace nuvgrid;
using nuvoraapiclient::formNuvora;

namespace {

// Records the sounds handed to the sound device.
class RecordingSound : public platform::SoundOutput {
public:
    // Keeps each path in call order, so the tests can count sounds and check which file was
    // played.
    void play(const QString &path) override { played << path; }
    QStringList played;
};

// Tuning requests to the contest program; it is not linked here, so each request is dropped
// and only its trace line in the UDP window tells of it.
QStringList tuneRequests()
{
    // Needs Flag_debugUDP, set in init, for the trace lines to be written. It keeps the text after
    // "Set Frequency, " (15 characters) and drops the line's last character, which leaves the
    // frequency text, such as "7.032000".
    QStringList out;
    const QStringList lines = udpinterface::FormUDPInterface->Memo1->toPlainText().split(QLatin1Char('\n'));
    for (const QString &line : lines)
        if (line.contains(QLatin1String("Set Frequency")))
            out << line.mid(line.indexOf(QLatin1String("Set Frequency, ")) + 15).chopped(1);
    return out;
}

// A window of its own for a refresh: its grid and mode filter, and a count of the panel copies
// and tuning requests asked of it.
class StandInSpotList : public spotwindow::NuvSpotList {
public:
    StringGrid grid;
    // Starts as mfAll, so a test sets it only when it wants another mode filter.
    int filter = spotrows::mfAll;
    int copies = 0;
    int tunes = 0;
    // Each refresh step aimed at a window is redirected to these members, so the main form's grid
    // and panel stay untouched.
    StringGrid &nuvGrid() override { return grid; }
    int nuvModeFilter() const override { return filter; }
    void copyTopSpotToPanel() override { ++copies; }
    void tuneToPanelSpot() override { ++tunes; }
};

void chooseFilter(int index)
{
    // The blocker stops the index change from starting a refresh of its own. The tests then call
    // RadioGroupNuvClick themselves, so each change makes exactly one request.
    const QSignalBlocker quiet(formNuvora->RadioGroupNuv);
    formNuvora->RadioGroupNuv->setItemIndex(index);
}

} // namespace

class TestNuvoraSpots : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> fx;
    // The fixture and the services are built afresh in init and released in cleanup, services
    // first.
    std::unique_ptr<SpotServices> svc;
    RecordingSound sound;

    // Serves only the target asked for with the "ALL" activity, which is the default choice.
    void serve(const QJsonArray &spots, int status = 200)
    {
        svc->server.setJson("/api/ALL", jsonText(spots), status);
    }
    // A refresh by the operator's button.
    void refresh() { formNuvora->speedbuttonrefreshnuvspotsClick(); }
    // A refresh whose error reaches the error box, as the application object shows it.
    void refreshGuarded() { platform::runGuarded([this] { refresh(); }); }
    // Three spots 10 to 12 minutes old, given newest first. They fill the grid in this order and
    // are what later tests expect to see kept after a failure.
    void fillThree()
    {
        serve({nuvSpot("OLD1", "2024-05-01 14:20"), nuvSpot("OLD2", "2024-05-01 14:19"),
               nuvSpot("OLD3", "2024-05-01 14:18")});
        refresh();
        QCOMPARE(testsupport::gridColumn(formNuvora->SGNuv, kCallsign), QStringList({"OLD1", "OLD2", "OLD3"}));
    }

private slots:
    // Every spot time in the tests is measured against the fixed clock time of 14:30:40.
    void init()
    {
        fx = std::make_unique<AppFixture>();
        svc = std::make_unique<SpotServices>();
        fx->setUtc(testsupport::utc("2024-05-01T14:30:40Z"));
        kytmisc::flagNuvoraSpots = true;
        // Sounds on, with the new-park file present and a recording device.
        platform::setSoundOutput(&sound);
        kytsounds::Flag_sound = true;
        // Opening the file for writing creates it, so the new-park sound has a file to play.
        QFile newPark(kytsounds::SoundFiles[kytsounds::sound_newnuv]);
        QVERIFY(newPark.open(QIODevice::WriteOnly));
        // Makes the UDP window write its trace lines, which is how tuneRequests sees tuning.
        udplink::Flag_debugUDP = true;
    }
    void cleanup()
    {
        // Detaches the recording device before the next test, so no later test plays into the one
        // from this test.
        platform::setSoundOutput(nullptr);
        sound.played.clear();
        udplink::Flag_debugUDP = false;
        svc.reset();
        fx.reset();
    }

    // The request word is read from the activity box at each refresh. Index 2 gives SOTA, and a
    // typed "WWFF" with a filter click gives WWFF.
    void requestsTheActivityWordChosen()
    {
        serve({});
        refresh();
        formNuvora->ComboBoxActivity->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to start the
        // refresh.
        formNuvora->ComboBoxActivity->activated(2);
        formNuvora->ComboBoxActivity->setEditText(QStringLiteral("WWFF"));
        chooseFilter(1);
        formNuvora->RadioGroupNuvClick();
        QCOMPARE(svc->server.targets(), QList<QByteArray>({"/api/ALL", "/api/SOTA", "/api/WWFF"}));
        QCOMPARE(svc->server.requests().first().method, QByteArray("GET"));
    }

    // Filter index: 0 All, 1 SSB, 2 CW, 3 FT4, 4 FT8, 5 Digital.
    void keepsSpotsOfTheChosenMode_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("All") << 0 << QStringList{"A", "B", "C", "D", "E", "F", "G"};
        QTest::newRow("SSB") << 1 << QStringList{"A", "G"};
        QTest::newRow("CW") << 2 << QStringList{"C"};
        QTest::newRow("FT4") << 3 << QStringList{"D"};
        QTest::newRow("FT8") << 4 << QStringList{"E"};
        QTest::newRow("Digital") << 5 << QStringList{"D", "E", "F"};
    }
    void keepsSpotsOfTheChosenMode()
    {
        QFETCH(int, filter);
        QFETCH(QStringList, kept);
        const QString t = QStringLiteral("2024-05-01 14:25");
        // Modes match case-blind anywhere in the text: " ssb\t" and "SSB-LSB" are SSB, "xft8y" is
        // FT8 and also Digital, "USB" is not SSB, and JT65 counts only as Digital.
        serve({nuvSpot("A", t, {{"actMode", " ssb\t"}}), nuvSpot("B", t, {{"actMode", "USB"}}),
               nuvSpot("C", t, {{"actMode", "cw"}}), nuvSpot("D", t, {{"actMode", "FT4"}}),
               nuvSpot("E", t, {{"actMode", "xft8y"}}), nuvSpot("F", t, {{"actMode", "JT65"}}),
               nuvSpot("G", t, {{"actMode", "SSB-LSB"}})});
        chooseFilter(filter);
        formNuvora->RadioGroupNuvClick();
        QCOMPARE(testsupport::gridColumn(formNuvora->SGNuv, kCallsign), kept);
        // The Mode cell keeps the service text with its blanks and tab.
        if (kept.first() == "A")
            QCOMPARE(formNuvora->SGNuv->cell(kMode, 1), QStringLiteral(" ssb\t")); // written as received
    }

    // The age is whole minutes, with halves going to the even minute: 7.5 minutes gives 8 and 6.5
    // gives 6. A time ahead puts a minus on each part, so 65 minutes ahead is "-01:-05". Hours are
    // not capped.
    void writesAgeDateAndTime_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("actTime");
        QTest::addColumn<QString>("age");
        QTest::newRow("7 min 40 s rounds up") << "2024-05-01T14:30:40Z" << "2024-05-01 14:23:00" << "00:08";
        QTest::newRow("7 min 10 s rounds down") << "2024-05-01T14:30:10Z" << "2024-05-01 14:23:00" << "00:07";
        QTest::newRow("7.5 min goes to 8") << "2024-05-01T14:30:30Z" << "2024-05-01 14:23:00" << "00:08";
        QTest::newRow("6.5 min goes to 6") << "2024-05-01T14:29:30Z" << "2024-05-01 14:23:00" << "00:06";
        QTest::newRow("5 min ahead") << "2024-05-01T14:30:00Z" << "2024-05-01 14:35:00" << "00:-05";
        QTest::newRow("65 min ahead") << "2024-05-01T14:30:00Z" << "2024-05-01 15:35:00" << "-01:-05";
        // From 1 May 10:30 to 5 May 14:29 is 4 days, 3 hours and 59 minutes, which is 99:59.
        QTest::newRow("99 h 59 min") << "2024-05-05T14:29:00Z" << "2024-05-01 10:30:00" << "99:59";
        QTest::newRow("100 hours") << "2024-05-05T14:30:00Z" << "2024-05-01 10:30:00" << "100:00";
        QTest::newRow("across midnight") << "2024-05-02T00:05:00Z" << "2024-05-01 23:58:00" << "00:07";
    }
    void writesAgeDateAndTime()
    {
        QFETCH(QString, now);
        QFETCH(QString, actTime);
        QFETCH(QString, age);
        fx->setUtc(testsupport::utc(now));
        serve({nuvSpot("VK2ABC", actTime)});
        refresh();
        QCOMPARE(formNuvora->SGNuv->rowCount(), 2);
        QCOMPARE(formNuvora->SGNuv->cell(knuvage, 1), age);
        // The date becomes "yyyy/MM/dd", and the time keeps only "HH:mm".
        QCOMPARE(formNuvora->SGNuv->cell(Knuvdate, 1), actTime.left(10).replace('-', '/'));
        QCOMPARE(formNuvora->SGNuv->cell(Knuvtime, 1), actTime.mid(11, 5));
    }

    // Sorting is by age, youngest first, so a time ahead (negative) comes first. Equal ages keep
    // the service order. A spot with an unreadable time is left out.
    void sortsNewestFirstKeepingTheServiceOrderOfEqualAges()
    {
        // now 14:30:40: A and C are 5 minutes old, B 3, D 1, E stamped 5 minutes ahead
        serve({nuvSpot("A", "2024-05-01 14:26"), nuvSpot("B", "2024-05-01 14:28"), nuvSpot("C", "2024-05-01 14:26"),
               nuvSpot("X", "not a time"), nuvSpot("D", "2024-05-01 14:30"), nuvSpot("E", "2024-05-01 14:36")});
        refresh();
        QCOMPARE(testsupport::gridColumn(formNuvora->SGNuv, kCallsign), QStringList({"E", "D", "B", "A", "C"}));
        QCOMPARE(testsupport::gridColumn(formNuvora->SGNuv, knuvage), QStringList({"00:-05", "00:01", "00:03", "00:05", "00:05"}));
    }

    void writesEveryColumnFromItsKey()
    {
        // The values cover a long decimal, an empty frequency, a plain number, an integer ID, a
        // null and a boolean.
        serve({nuvSpot("VK2ABC", "2024-05-01 14:25", {{"actFreq", "7.1449999"}, {"actComments", "QRV now"}}),
               nuvSpot("VK3DEF", "2024-05-01 14:24", {{"actFreq", ""}}),
               nuvSpot("VK4GHI", "2024-05-01 14:23", {{"actFreq", 14}, {"actID", 4711}, {"WWFFid", QJsonValue()}}),
               nuvSpot("VK5JKL", "2024-05-01 14:22", {{"actFreq", "21.2"}, {"altClass", true}})});
        refresh();
        const StringGrid *g = formNuvora->SGNuv;
        // A frequency text shows six decimals and is cut, not rounded: "7.1449999" becomes
        // "7.144999". Column 14 holds "-" because the call was not heard on WSJT.
        QCOMPARE(g->table().row(1), QStringList({"2024/05/01", "14:25", "00:06", "SOTA", "VK2/HU-001", "VK2ABC",
                                                 "7.144999", "SSB", "VK2SPT", "Mt Test", "QRV now", "WWFF",
                                                 "VKFF-0001", "VK2ABC-id", "-"}));
        // A numeric 14 and a text "21.2" both get six decimals, and an empty frequency stays
        // empty.
        QCOMPARE(testsupport::gridColumn(g, kFrequency), QStringList({"7.144999", "", "14.000000", "21.200000"}));
        QCOMPARE(g->cell(kactID, 3), QStringLiteral("4711"));
        // A null value gives an empty cell, while the number 4711 and true are written as their
        // texts.
        QCOMPARE(g->cell(KWWFFid, 3), QString());
        QCOMPARE(g->cell(kaltClass, 4), QStringLiteral("true"));
    }

    void marksCallsHeardOnWsjt()
    {
        StringTable table(Kcolmax, 1);
        const QByteArray json = jsonText({nuvSpot("VK2ABC", "2024-05-01 14:25"), nuvSpot("VK3DEF", "2024-05-01 14:24")});
        // The callback answers true for every call except VK3DEF, and only VK3DEF's row gets W, so
        // W marks the rows for which it answers false.
        const bool parsed = nuvapi::FillNuvSpotTable(table, QString::fromUtf8(json), 0, testsupport::utc("2024-05-01T14:30:00Z"),
                                                     [](const QString &call) { return call != "VK3DEF"; });
        QVERIFY(parsed);
        QCOMPARE(table.cell(kdb, 1), QStringLiteral("-"));
        QCOMPARE(table.cell(kdb, 2), QStringLiteral("W"));
    }

    void copiesTheTopRowIntoThePanelAndMarksHeardCalls()
    {
        // VK3DEF is placed in the WSJT call list, which the refresh turns into its W mark.
        udpinterface::FormUDPInterface->ListBoxWsjtcalls->addItem(QStringLiteral("VK3DEF"));
        kytmisc::Flagcopytocurentspot = true;
        serve({nuvSpot("VK2ABC", "2024-05-01 14:25", {{"actFreq", "7.032"}}), nuvSpot("VK3DEF", "2024-05-01 14:24")});
        refresh();
        QCOMPARE(testsupport::gridColumn(formNuvora->SGNuv, kdb), QStringList({"-", "W"}));
        QCOMPARE(formNuvora->Editspotcall->text(), QStringLiteral("VK2ABC"));
        // The panel frequency takes the grid's six-decimal text.
        QCOMPARE(formNuvora->Editspotfrequency->text(), QStringLiteral("7.032000"));
        QCOMPARE(nuvapi::currentActivationID, QStringLiteral("VK2ABC-id"));
    }

    // Shows that both an empty answer and an answer the filter empties leave just the title row,
    // so no old rows survive.
    void emptyOrFullyFilteredListLeavesTheTitleRow()
    {
        fillThree();
        serve({});
        refresh();
        QCOMPARE(formNuvora->SGNuv->rowCount(), 1);
        fillThree();
        serve({nuvSpot("CW1", "2024-05-01 14:25", {{"actMode", "CW"}})});
        chooseFilter(1);
        formNuvora->RadioGroupNuvClick();
        QCOMPARE(formNuvora->SGNuv->rowCount(), 1);
    }

    // The follow-up after a fill, watched through its outside effects: the panel, the tuning
    // requests and the sound device.
    void followUpCopiesTopRowAndReactsToNewActivations()
    {
        const QString newPark = kytsounds::SoundFiles[kytsounds::sound_newnuv];
        kytmisc::FlagAutoTune = true;
        kytmisc::Flagcopytocurentspot = true;

        // A new activation at the top is copied to the panel, tuned to and announced with the
        // new-park sound, one of each.
        serve({nuvSpot("VK2ABC", "2024-05-01 14:25", {{"actFreq", "7.032"}, {"actMode", "CW"}})});
        refresh();
        QCOMPARE(formNuvora->Editspotcall->text(), QStringLiteral("VK2ABC"));
        QCOMPARE(nuvapi::currentActivationID, formNuvora->SGNuv->cell(kactID, 1));
        QCOMPARE(tuneRequests(), QStringList({"7.032000"}));
        QCOMPARE(sound.played, QStringList({newPark}));

        formNuvora->Editspotcall->clear();
        // The top activation is the one already reacted to, so it is copied again but neither
        // tuned to nor announced.
        refresh(); // the same top spot: copied again, no second reaction
        QCOMPARE(formNuvora->Editspotcall->text(), QStringLiteral("VK2ABC"));
        QCOMPARE(tuneRequests().size(), 1);
        QCOMPARE(sound.played.size(), 1);

        // auto-copy off: an activation copied by hand is reacted to at the next refresh, sound only
        // without auto-tune
        kytmisc::Flagcopytocurentspot = false;
        kytmisc::FlagAutoTune = false;
        // A different remembered activation makes the same top spot count as new again. With
        // auto-tune off, only the sound follows, and with auto-copy off the panel stays empty.
        nuvapi::currentActivationID = QStringLiteral("by-hand");
        formNuvora->Editspotcall->clear();
        refresh();
        QVERIFY(formNuvora->Editspotcall->text().isEmpty());
        QCOMPARE(tuneRequests().size(), 1);
        QCOMPARE(sound.played.size(), 2);
    }

    // A refresh fills, copies and tunes through the window it is handed, with that window's filter
    // and the heard check it is given; the main window stays as it was.
    void refreshReachesOnlyTheWindowItIsHandedTo()
    {
        fillThree();
        kytmisc::FlagAutoTune = true;
        kytmisc::Flagcopytocurentspot = true;
        StandInSpotList list;
        list.grid.setColCount(Kcolmax);
        // The CW filter of the window drops VK3SSB, which shows that the window's filter, not the
        // main form's, is applied.
        list.filter = spotrows::mfCW;
        const QByteArray json = jsonText({nuvSpot("VK2ABC", "2024-05-01 14:25", {{"actMode", "CW"}}),
                                          nuvSpot("VK3SSB", "2024-05-01 14:25", {{"actMode", "SSB"}}),
                                          nuvSpot("VK3DEF", "2024-05-01 14:24", {{"actMode", "CW"}})});
        nuvapi::currentActivationID = QStringLiteral("VK2ABC-id");
        // The callback makes VK3DEF's row the one marked W, as in marksCallsHeardOnWsjt.
        nuvapi::NUVAPI_processspots(QString::fromUtf8(json), list, [](const QString &call) { return call != "VK3DEF"; });

        QCOMPARE(testsupport::gridColumn(&list.grid, kCallsign), QStringList({"VK2ABC", "VK3DEF"}));
        QCOMPARE(testsupport::gridColumn(&list.grid, kdb), QStringList({"-", "W"}));
        // Copy and tune each go through the handed window once, and the sound still plays on the
        // shared device.
        QCOMPARE(list.copies, 1);
        QCOMPARE(list.tunes, 1);
        QCOMPARE(sound.played.size(), 1);
        QCOMPARE(testsupport::gridColumn(formNuvora->SGNuv, kCallsign), QStringList({"OLD1", "OLD2", "OLD3"}));
        QVERIFY(formNuvora->Editspotcall->text() != QStringLiteral("VK2ABC"));
        // No tuning request reached the UDP window, so tuning happened only through the handed
        // window.
        QVERIFY(tuneRequests().isEmpty());
    }

    void followUpIgnoresActivationsThatWentQrtOrQsy_data()
    {
        QTest::addColumn<QString>("comments");
        QTest::addColumn<bool>("reacts");
        // The comments are searched case-blind for QRT or QSY, and a match suppresses both the
        // tuning and the sound.
        QTest::newRow("plain") << "calling cq" << true;
        QTest::newRow("qrt") << "going qrt now" << false;
        QTest::newRow("QSY") << "QSY to 7.144" << false;
        QTest::newRow("mixed case") << "Qsy" << false;
    }
    void followUpIgnoresActivationsThatWentQrtOrQsy()
    {
        QFETCH(QString, comments);
        QFETCH(bool, reacts);
        kytmisc::FlagAutoTune = true;
        serve({nuvSpot("VK2ABC", "2024-05-01 14:25", {{"actComments", comments}})});
        nuvapi::currentActivationID = QStringLiteral("VK2ABC-id");
        refresh();
        // Auto-tune is on, so one reaction means one tuning request plus one sound, which gives 2.
        const int reactions = int(tuneRequests().size() + sound.played.size());
        QCOMPARE(reactions, reacts ? 2 : 0);
        // The activation counts as handled after the first refresh, even when it was ignored for
        // QRT or QSY.
        refresh(); // remembered either way
        QCOMPARE(int(tuneRequests().size() + sound.played.size()), reactions);
    }

    // Without a connection, one error box is shown, no request is sent, the old rows stay, and the
    // follow-up still copies the top row.
    void noConnectionShowsOneBoxAndKeepsTheGrid()
    {
        fillThree();
        svc->server.clearRequests();
        fx->setInternet(false);
        kytmisc::Flagcopytocurentspot = true;
        ModalAnswerer answerer(ModalAnswerer::Ok);
        refresh();
        QCOMPARE(answerer.count(), 1);
        QCOMPARE(answerer.last().title, QStringLiteral("Internet error"));
        QCOMPARE(answerer.last().text, QStringLiteral("No internet connection available"));
        QVERIFY(svc->server.requests().isEmpty());
        QCOMPARE(testsupport::gridColumn(formNuvora->SGNuv, kCallsign), QStringList({"OLD1", "OLD2", "OLD3"}));
        QCOMPARE(formNuvora->Editspotcall->text(), QStringLiteral("OLD1")); // the unchanged top row is copied again
    }

    void failedRequestKeepsTheGrid_data()
    {
        QTest::addColumn<QString>("address");
        // Each address fails before any JSON arrives: a refused connection, an empty address, a
        // malformed address, or a scheme other than HTTP.
        QTest::newRow("refused") << LoopbackHttpServer::refusingUrl() + "/api/";
        QTest::newRow("empty") << "";
        QTest::newRow("malformed") << "http//no host/api/";
        QTest::newRow("other scheme") << "file:///etc/";
    }
    void failedRequestKeepsTheGrid()
    {
        QFETCH(QString, address);
        fillThree();
        kytmisc::flag_debug = true;
        svc->setNuvoraApi(address);
        refresh();
        // A failed request shows no box. The failure appears only in the trace memo, because
        // flag_debug is on.
        QVERIFY(errorBoxes().isEmpty());
        QCOMPARE(testsupport::gridColumn(formNuvora->SGNuv, kCallsign), QStringList({"OLD1", "OLD2", "OLD3"}));
        const QString memo = formNuvora->Memo1->toPlainText();
        QVERIFY(memo.contains("Returned data error\nJSON failed to parse JSON data"));
    }

    // Bodies that are not JSON only leave the grid. JSON of the wrong shape, or missing a needed
    // key, raises an error box.
    void badAnswersLeaveTheGridAndTheNextRefreshWorks_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("filter");
        QTest::addColumn<bool>("raises");
        QTest::newRow("not JSON") << QByteArray("<html>busy</html>") << 200 << 0 << false;
        QTest::newRow("error status, not JSON") << QByteArray("Service unavailable") << 503 << 0 << false;
        QTest::newRow("empty body") << QByteArray() << 200 << 0 << false;
        QTest::newRow("not an array") << QByteArray(R"({"error":"none"})") << 200 << 0 << true;
        QTest::newRow("element not an object") << QByteArray("[1]") << 200 << 0 << true;
        // actMode is read only when a mode filter is active, so its absence raises only under
        // filter 1.
        QTest::newRow("actMode missing under a filter")
            << QByteArray(R"([{"actTime":"2024-05-01 14:25"}])") << 200 << 1 << true;
        QTest::newRow("actTime missing") << QByteArray(R"([{"actMode":"SSB"}])") << 200 << 0 << true;
        QTest::newRow("actTime an object") << QByteArray(R"([{"actTime":{}}])") << 200 << 0 << true;
    }
    void badAnswersLeaveTheGridAndTheNextRefreshWorks()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(int, filter);
        QFETCH(bool, raises);
        fillThree();
        chooseFilter(filter);
        kytmisc::Flagcopytocurentspot = true;
        formNuvora->Editspotcall->clear();
        svc->server.setReply("/api/ALL", HttpReply{status, body, {}});
        // Sets the countdown to 5 and remembers that value. A raising refresh leaves it at 5, and
        // a quiet one resets it to nuvREfreshDelay.
        const int before = nuvoraapiclient::nuvtimetozero = 5;
        refreshGuarded();
        QCOMPARE(errorBoxes().size(), raises ? 1 : 0);
        // no follow-up after an error
        QCOMPARE(formNuvora->Editspotcall->text(), raises ? QString() : QStringLiteral("OLD1"));
        QCOMPARE(nuvoraapiclient::nuvtimetozero, raises ? before : kytmisc::nuvREfreshDelay);
        QCOMPARE(testsupport::gridColumn(formNuvora->SGNuv, kCallsign), QStringList({"OLD1", "OLD2", "OLD3"}));

        // Back to All with a good answer, the next refresh replaces the old rows, so the error
        // left nothing stuck.
        chooseFilter(0);
        serve({nuvSpot("NEW", "2024-05-01 14:25")});
        refresh();
        QCOMPARE(testsupport::gridColumn(formNuvora->SGNuv, kCallsign), QStringList({"NEW"}));
    }

    // The answer fails on N2's null comments after N1 was written in full. The rows are written in
    // place, and the failure stops them there.
    void missingKeyDuringTheFillLeavesEarlierRowsComplete()
    {
        fillThree();
        serve({nuvSpot("N1", "2024-05-01 14:25"), nuvSpot("N2", "2024-05-01 14:24", {{"actComments", QVariant()}}),
               nuvSpot("N3", "2024-05-01 14:23")});
        refreshGuarded();
        QCOMPARE(errorBoxes().size(), 1);
        QVERIFY(errorBoxes().first().contains("actComments"));
        const StringGrid *g = formNuvora->SGNuv;
        QCOMPARE(g->rowCount(), 4);
        QCOMPARE(g->cell(kCallsign, 1), QStringLiteral("N1"));
        QCOMPARE(g->cell(kdb, 1), QStringLiteral("-"));
        // The ID cell is written before the comments and stays, while the comments and DB cells of
        // that row remain empty.
        QCOMPARE(g->cell(kactID, 2), QStringLiteral("N2-id")); // written before the comments
        QCOMPARE(g->cell(kComments, 2), QString());
        QCOMPARE(g->cell(kdb, 2), QString());
        // Row 3 was never reached, so it still holds the old spot.
        QCOMPARE(g->cell(kCallsign, 3), QStringLiteral("OLD3"));
    }

    // An error status does not stop the fill when the body is a spot list.
    void errorStatusWithASpotListStillFills()
    {
        serve({nuvSpot("VK2ABC", "2024-05-01 14:25")}, 500);
        refresh();
        QCOMPARE(testsupport::gridColumn(formNuvora->SGNuv, kCallsign), QStringList({"VK2ABC"}));
    }

    void compressedAnswersAreDecoded_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::newRow("gzip") << QByteArray("gzip");
        QTest::newRow("deflate") << QByteArray("deflate");
    }
    void compressedAnswersAreDecoded()
    {
        QFETCH(QByteArray, encoding);
        const QByteArray plain = jsonText({nuvSpot("VK2ABC", "2024-05-01 14:25")});
        const QByteArray body = encoding == "gzip" ? gzipBody(plain) : deflateBody(plain);
        svc->server.setReply("/api/ALL", HttpReply{200, body, {{"Content-Encoding", encoding}}});
        refresh();
        QCOMPARE(testsupport::gridColumn(formNuvora->SGNuv, kCallsign), QStringList({"VK2ABC"}));
        // The request offers all four codings, and the test also checks that the body was decoded.
        const QByteArray offered = svc->server.requests().last().headers.value("accept-encoding");
        for (const char *coding : {"gzip", "deflate", "br", "zstd"})
            QVERIFY2(offered.contains(coding), offered.constData());
    }

    // With the Refreshes box ticked, each refresh writes the request address, a blank line, the
    // UTC line, a blank line, and the body followed by a line break. Unticked, nothing is written.
    void tracesRequestAndAnswerWhenDebugging()
    {
        const QByteArray body = jsonText({nuvSpot("VK2ABC", "2024-05-01 14:25")});
        svc->server.setJson("/api/ALL", body);
        kytmisc::flag_debug = true;
        kytmisc::STR_system_time = QStringLiteral("14:30:40");
        formNuvora->CB_Refreshes->setChecked(true);
        refresh();
        const QString expected = "API request sent : " + svc->server.baseUrl() + "/api/ALL\n\nUTC :14:30:40\n\n"
                                 + QString::fromUtf8(body) + "\n";
        QCOMPARE(formNuvora->Memo1->toPlainText(), expected);

        formNuvora->Memo1->clear();
        formNuvora->CB_Refreshes->setChecked(false);
        refresh();
        QCOMPARE(formNuvora->Memo1->toPlainText(), QString());
    }

    void traceMemoKeepsTheNewestLines()
    {
        serve({});
        kytmisc::flag_debug = true;
        // A real click ticks the box, in the same way an operator would.
        QTest::mouseClick(formNuvora->CB_Refreshes, Qt::LeftButton);
        QVERIFY(formNuvora->CB_Refreshes->isChecked());
        const QString request = "API request sent : " + svc->server.baseUrl() + "/api/ALL";
        QStringList written;
        // 840 refreshes at six lines each write 5,040 lines, so the memo is expected to keep only
        // the newest 5,000, dropping the first 40.
        for (int i = 0; i < 840; ++i) { // six lines each
            kytmisc::STR_system_time = QString::number(i);
            refresh();
            written << request << QString() << "UTC :" + QString::number(i) << QString() << "[]" << QString();
        }
        QCOMPARE(platform::memoLines(formNuvora->Memo1), written.mid(written.size() - 5000));
    }
};

KYT_TEST_MAIN(TestNuvoraSpots)
#include "tst_nuvoraspots.moc"
