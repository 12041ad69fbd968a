// What the spot grids do for the operator: selecting rows by mouse and keyboard, sorting by a
// title, double clicks, the pop-up menus' captions and enabled items, navigation and clearing.

#include "colors.h"
#include "gridtext.h"
#include "kytcommons.h"
#include "kytmisc.h"
#include "linkrig.h"
#include "nuvgrid.h"
#include "appfixture.h"
#include "spotstandins.h"
#include "testmain.h"
#include "application.h"
#include "widgets.h"
#include "useractions.h"

#include <QKeySequence>
#include <tuple>

using namespace kytmisc;
using namespace nuvgrid;
using testsupport::chooseMenuItem;
using testsupport::clickGridCell;
using testsupport::gridColumn;
using testsupport::openContextMenu;

namespace {

// Every test reaches the form through this global pointer, so all of them share the one form that
// init() shows, and each test must refill or reset the state it relies on.
TformNuvora *nuv()
{
    return nuvoraapiclient::formNuvora;
}

// Nuvora rows: age, sig, site, call, with a frequency and mode per row.
void nuvRows(const QList<QStringList> &rows)
{
    // Nuvora spot grid, whose row 0 is the title row; data rows start at 1.
    StringGrid *g = nuv()->SGNuv;
    // One extra row for the title: kNuv's three spots give four grid rows, with the spots in rows
    // 1 to 3.
    g->setRowCount(int(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &x = rows[r];
        // Each row needs at least four entries, because x[3] is read without a default. Date,
        // time, frequency "14.074000" and mode "CW" are the same in every row. The last cell is
        // the optional fifth entry, or "-": only kNuv's second spot carries "W".
        const QStringList cells{"2024-05-06", "03:40", x[0], x[1], x[2], x[3], "14.074000", "CW", "SPOTTER",
                                "Place", "", "", "", "act", x.value(4, "-")};
        for (int c = 0; c < cells.size(); ++c)
            g->setCell(c, r + 1, cells[c]);
    }
}

void potaRows(const QList<QStringList> &rows)
{
    // POTA spot grid: rows are age, site and call, plus an optional fourth entry.
    StringGrid *g = nuv()->SGPota;
    g->setRowCount(int(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r) {
        // x[2] is read without a default, so each row needs three entries. Frequency "7.144000"
        // and mode "SSB" are fixed, and there is no sig column, unlike the Nuvora layout above.
        const QStringList &x = rows[r];
        const QStringList cells{"2024-05-06", "03:40", x[0], x[1], x[2], "7.144000", "SSB", "SPOTTER",
                                "QF22", "A park", "", "9", x.value(3, "-")};
        for (int c = 0; c < cells.size(); ++c)
            g->setCell(c, r + 1, cells[c]);
    }
}

// Ages 00:09, 00:02 and 00:05, so sorting by age gives BB2BB, CC3CC, AA1AA, which
// titleClickSortsAndDropsTheSelection expects. Sig, site and call differ per row, so a search
// message shows which row it came from.
const QList<QStringList> kNuv{{"00:09", "WWFF", "XXFF-0001", "AA1AA"},
                              {"00:02", "POTA", "XX-0002", "BB2BB", "W"},
                              {"00:05", "SOTA", "XX/AA-003", "CC3CC"}};
// Ages 00:07 and 00:01, so sorting by age puts EE5EE before DD4DD.
const QList<QStringList> kPota{{"00:07", "XX-0011", "DD4DD"}, {"00:01", "XX-0012", "EE5EE", "W"}};

// Flattens a menu into the caption lists that the menu tests compare.
QStringList captions(QMenu *menu)
{
    QStringList out;
    // A separator becomes "-". A submenu becomes "text >" followed by its own captions, each
    // prefixed with two spaces by matching "^". A menu nested twice would therefore get four
    // spaces.
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            out << "-";
        else if (a->menu())
            out << a->text() + " >" << captions(a->menu()).replaceInStrings(QRegularExpression("^"), "  ");
        else
            out << a->text();
    }
    // Captions come out in the menu's action order, so the expected lists must follow the menu
    // layout exactly.
    return out;
}

} // namespace

// Qt Test slots run one after another against the shared form. init() and cleanup() wrap each test
// with a fresh LinkRig that records the messages sent to the log and contest programs.
class TestGridCommands : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // A new rig per test, so messages recorded in one test cannot leak into the next test's
        // take() checks.
        m_rig = std::make_unique<linktest::LinkRig>();
        // Both spot flags start off. The refresh case turns them on only around its button clicks.
        flagNuvoraSpots = Flagpotaspots = false;
        testsupport::showMainWindow();
        m_rig->log.take(); // the greetings of the first show
        m_rig->contest.take();
        // Refills both grids so every test starts from the kNuv and kPota rows in their fixture
        // order.
        nuvRows(kNuv);
        potaRows(kPota);
    }
    // Dropping the rig here pairs with the make_unique in init().
    void cleanup() { m_rig.reset(); }

    // Left clicks and arrow keys move the chosen row. Other buttons do not, and nothing is copied
    // while auto copy is off.
    void clickAndKeysSelectRows()
    {
        TformNuvora *f = nuv();
        // -1 means no data row is chosen yet.
        QCOMPARE(SGnuvselectedRow, -1);
        QVERIFY(clickGridCell(f->SGNuv, kCallsign, 2));
        QCOMPARE(SGnuvselectedRow, 2);
        // The chosen row is painted: its mode cell takes the highlight colour compared here.
        QCOMPARE(f->SGNuv->cellStyle(kMode, 2).background, platform::TColor(0xC0C0C0));
        QTest::keyClick(f->SGNuv, Qt::Key_Down);
        // Down from row 2 moves to row 3. The two Ups below then go 3 to 2 to 1.
        QCOMPARE(SGnuvselectedRow, 3);
        QTest::keyClick(f->SGNuv, Qt::Key_Up);
        QTest::keyClick(f->SGNuv, Qt::Key_Up);
        QCOMPARE(SGnuvselectedRow, 1);

        QVERIFY(clickGridCell(f->SGPota, kpotaActivator, 2));
        QCOMPARE(SGpotaSelectedRow, 2);
        QTest::keyClick(f->SGPota, Qt::Key_Up);
        QCOMPARE(SGpotaSelectedRow, 1);
        // A right click opens the menu for the chosen row; it chooses no other row.
        QVERIFY(clickGridCell(f->SGPota, kpotaActivator, 2, Qt::RightButton));
        // After the right click's menu, a middle click on row 2 must also leave the choice at row
        // 1.
        QVERIFY(clickGridCell(f->SGPota, kpotaActivator, 2, Qt::MiddleButton));
        QCOMPARE(SGpotaSelectedRow, 1);
        // Without auto copy the panel is left alone.
        QVERIFY(f->Editspotcall->text().isEmpty());
    }

    // With auto copy ticked, every change of the chosen row copies that row's call into the panel.
    void autoCopyFollowsTheSelection()
    {
        TformNuvora *f = nuv();
        f->CheckBoxcopytocurrentspot->click();
        QVERIFY(Flagcopytocurentspot);
        // The class column shows that a click on any cell of the row copies, not only a click on
        // the call cell.
        QVERIFY(clickGridCell(f->SGNuv, kClass, 2));
        QCOMPARE(f->Editspotcall->text(), QStringLiteral("BB2BB"));
        QVERIFY(clickGridCell(f->SGPota, kpotaID, 1));
        QCOMPARE(f->Editspotcall->text(), QStringLiteral("DD4DD"));
        // Keyboard moves copy too: Down from POTA row 1 reaches row 2, whose call is EE5EE.
        QTest::keyClick(f->SGPota, Qt::Key_Down);
        QCOMPARE(f->Editspotcall->text(), QStringLiteral("EE5EE"));
    }

    // A click on a title cell (row 0) sorts by that column and drops the current selection.
    void titleClickSortsAndDropsTheSelection()
    {
        TformNuvora *f = nuv();
        QVERIFY(clickGridCell(f->SGNuv, kCallsign, 1));
        // Ages 00:02, 00:05, 00:09 put rows in the order BB2BB, CC3CC, AA1AA.
        QVERIFY(clickGridCell(f->SGNuv, knuvage, 0));
        QCOMPARE(gridColumn(f->SGNuv, kCallsign), (QStringList{"BB2BB", "CC3CC", "AA1AA"}));
        QCOMPARE(SGnuvselectedRow, -1);
        // Row 1 lost the highlight along with the selection.
        QVERIFY(f->SGNuv->cellStyle(kMode, 1).background != platform::TColor(0xC0C0C0));

        QVERIFY(clickGridCell(f->SGPota, kpotaActivator, 1));
        QVERIFY(clickGridCell(f->SGPota, kpotaage, 0));
        QCOMPARE(gridColumn(f->SGPota, kpotaActivator), (QStringList{"EE5EE", "DD4DD"}));
        // The POTA grid is left at 0 after a title click, not -1; either value names no data row.
        QCOMPARE(SGpotaSelectedRow, 0);
    }

    // A double click copies the row's call and sends exactly one log search for its sig and site.
    void doubleClickCopiesAndSearchesOnce()
    {
        TformNuvora *f = nuv();
        // The log link must be up for a search to be sent. searchMenusFollowTheLogLink shows the
        // search items following this message.
        m_rig->deliver("KYTLog,KYTNuv,0,ON");
        flag_autosearch = true;
        QVERIFY(testsupport::doubleClickGridCell(f->SGNuv, kCallsign, 3));
        QCOMPARE(f->Editspotcall->text(), QStringLiteral("CC3CC"));
        // The search carries the row's sig, site, frequency and mode, here those of row 3 (SOTA,
        // XX/AA-003).
        QCOMPARE(m_rig->log.take(),
                 QStringList{"KYTNuv,KYTLog,Search log,Find Sig,SOTA,XX/AA-003,14.074000,CW\r\n"});
        QVERIFY(testsupport::doubleClickGridCell(f->SGPota, kpotaID, 2));
        QCOMPARE(f->Editspotcall->text(), QStringLiteral("EE5EE"));
        // The POTA grid has no sig column, yet the search names "POTA" and the row's own frequency
        // and mode.
        QCOMPARE(m_rig->log.take(), QStringList{"KYTNuv,KYTLog,Search log,Find Sig,POTA,XX-0012,7.144000,SSB\r\n"});

        // After a title click no data row is selected: a double click copies nothing.
        QVERIFY(clickGridCell(f->SGPota, kpotaage, 0));
        // The panel is emptied so that an empty call afterwards proves no copy happened.
        f->SpeedButtonclear->click();
        // cellRect is in the grid's coordinates, so the point is mapped into the viewport that
        // receives the mouse events.
        QTest::mouseDClick(f->SGPota->viewport(), Qt::LeftButton, {},
                           f->SGPota->viewport()->mapFrom(f->SGPota, f->SGPota->cellRect(kpotaID, 1).center()));
        QVERIFY(f->Editspotcall->text().isEmpty());
        QVERIFY(m_rig->log.take().isEmpty());
    }

    // A double click whose first click moves to the row: one copy, one search, one tuning request,
    // whatever the options.
    void doubleClickOnANewRowSendsOneSearch_data()
    {
        QTest::addColumn<bool>("autoCopy");
        QTest::addColumn<bool>("autoTune");
        QTest::newRow("plain") << false << false;
        QTest::newRow("auto copy") << true << false;
        QTest::newRow("auto tune") << false << true;
        QTest::newRow("auto copy and tune") << true << true;
    }

    // A double click on a row not yet chosen: its first click chooses the row, the second must not
    // repeat the copy, the search or the tuning.
    void doubleClickOnANewRowSendsOneSearch()
    {
        QFETCH(bool, autoCopy);
        QFETCH(bool, autoTune);
        TformNuvora *f = nuv();
        // Auto tune decides whether the contest side gets two messages (frequency, then mode) or
        // none.
        linkWithSearchAndOptions(autoCopy, autoTune);
        const QStringList tuning = autoTune ? QStringList{"KYTNuv,KYTContest,TX CMD,Set Frequency, 14.074000\r\n",
                                                          "KYTNuv,KYTContest,TX CMD,Set Mode, CW\r\n"}
                                            : QStringList{};

        QVERIFY(testsupport::doubleClickGridCell(f->SGNuv, kCallsign, 3));
        QCOMPARE(SGnuvselectedRow, 3);
        QCOMPARE(f->Editspotcall->text(), QStringLiteral("CC3CC"));
        QCOMPARE(m_rig->log.take(),
                 QStringList{"KYTNuv,KYTLog,Search log,Find Sig,SOTA,XX/AA-003,14.074000,CW\r\n"});
        // The exact list is compared, so a second tuning pair from the second click would fail
        // here.
        QCOMPARE(m_rig->contest.take(), tuning);

        QVERIFY(testsupport::doubleClickGridCell(f->SGPota, kpotaID, 2));
        QCOMPARE(SGpotaSelectedRow, 2);
        QCOMPARE(f->Editspotcall->text(), QStringLiteral("EE5EE"));
        QCOMPARE(m_rig->log.take(), QStringList{"KYTNuv,KYTLog,Search log,Find Sig,POTA,XX-0012,7.144000,SSB\r\n"});
        // Only the count is checked for POTA, because its frequency and mode differ from the
        // expected Nuvora tuning list.
        QCOMPARE(m_rig->contest.take().size(), tuning.size());
    }

    // The operator clicks (or double-clicks) the cell that is still the grid's current cell after
    // the grid changed under it: the row is chosen, and copied once when the click or the option
    // asks for it, with one log search and one tuning request.
    void clickOnTheCurrentCellChoosesItsRow_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<bool>("autoCopy");
        for (const char *before : {"title click", "refresh", "clear and refill"})
            for (bool doubleClick : {false, true})
                for (bool autoCopy : {false, true})
                    QTest::addRow("%s, %s%s", before, doubleClick ? "double click" : "click",
                                  autoCopy ? ", auto copy" : "")
                        << QString::fromLatin1(before) << doubleClick << autoCopy;
    }

    // Row 2 stays the grid's current cell while another spot moves into it. A click on that cell
    // must still count as choosing the row.
    void clickOnTheCurrentCellChoosesItsRow()
    {
        QFETCH(QString, before);
        QFETCH(bool, doubleClick);
        QFETCH(bool, autoCopy);
        TformNuvora *f = nuv();
        // Auto tune is always on here, so each copy must bring exactly two contest messages.
        linkWithSearchAndOptions(autoCopy, true);

        // Lets one loop drive both grids.
        struct Grid {
            StringGrid *grid;
            int callCol;
            int siteCol;
            // A reference to the global selected-row variable, so reading it after a click shows
            // that click's result.
            const int &selected;
        };
        // The site columns feed the check that the search names the row now in place.
        const Grid grids[] = {{f->SGNuv, kCallsign, kID, SGnuvselectedRow},
                              {f->SGPota, kpotaActivator, kpotaID, SGpotaSelectedRow}};
        QStringList callsBefore;
        for (const Grid &g : grids) {
            // Makes row 2 current in both grids and remembers which call it held.
            QVERIFY(clickGridCell(g.grid, g.callCol, 2));
            callsBefore << g.grid->cell(g.callCol, 2);
        }

        std::unique_ptr<testsupport::SpotServices> services;
        // Title click: sorting by age moves BB2BB out of Nuvora row 2 (CC3CC takes its place) and
        // EE5EE out of POTA row 2 (DD4DD takes its place).
        if (before == "title click") {
            for (const Grid &g : grids)
                QVERIFY(clickGridCell(g.grid, knuvage, 0)); // the age column is 2 in both grids
        } else if (before == "refresh") {
            // The refresh buttons bring other spots.
            services = std::make_unique<testsupport::SpotServices>();
            // The application clock is set shortly after the served spots' times, 14:20 to 14:26.
            m_rig->app.setUtc(testsupport::utc("2024-05-01T14:30:40Z"));
            using namespace testsupport;
            // Two spots per service; after the refresh, row 2 holds VK2BBB and K1BBB, as checked
            // below.
            services->server.setJson("/api/ALL", jsonText({nuvSpot("VK2AAA", "2024-05-01 14:25"),
                                                           nuvSpot("VK2BBB", "2024-05-01 14:20")}));
            services->server.setJson("/spot/activator", jsonText({potaSpot("K1AAA", "2024-05-01T14:26:00"),
                                                                  potaSpot("K1BBB", "2024-05-01T14:21:00")}));
            // Spot fetching is enabled only while the refresh buttons are clicked, then turned off
            // again.
            flagNuvoraSpots = Flagpotaspots = true;
            QTest::mouseClick(f->speedbuttonrefreshnuvspots, Qt::LeftButton);
            QTest::mouseClick(f->SpeedButtonRefrechPOTAspots, Qt::LeftButton);
            QCOMPARE(f->SGNuv->cell(kCallsign, 2), QStringLiteral("VK2BBB"));
            QCOMPARE(f->SGPota->cell(kpotaActivator, 2), QStringLiteral("K1BBB"));
            flagNuvoraSpots = Flagpotaspots = false;
        } else {
            // Clear and refill: both lists are emptied through their menus, then refilled in
            // another order.
            QVERIFY(chooseMenuItem(openContextMenu(f->SGNuv->viewport()), {"Clearmenu1", "Cleargrid1"}));
            QVERIFY(chooseMenuItem(openContextMenu(f->SGPota->viewport()), {"Clearmenu2", "Clear2"}));
            // Row 2 now holds AA1AA instead of BB2BB, and POTA row 2 holds DD4DD instead of EE5EE.
            nuvRows({kNuv[2], kNuv[0], kNuv[1]});
            potaRows({kPota[1], kPota[0]});
        }

        // Panel and message logs are emptied so that only the click under test is counted.
        f->SpeedButtonclear->click();
        m_rig->log.take();
        m_rig->contest.take();
        for (int i = 0; i < 2; ++i) {
            const Grid &g = grids[i];
            // The premise of the test: the grid still reports row 2 as current.
            QCOMPARE(g.grid->currentRow(), 2);
            const QString call = g.grid->cell(g.callCol, 2);
            const QString site = g.grid->cell(g.siteCol, 2);
            QVERIFY(call != callsBefore[i]); // another spot stands in the current row now
            // A double click always copies; a single click copies only with auto copy ticked.
            const bool copies = doubleClick || autoCopy;

            if (doubleClick)
                QVERIFY(testsupport::doubleClickGridCell(g.grid, g.callCol, 2));
            else
                QVERIFY(clickGridCell(g.grid, g.callCol, 2));
            // Whichever way the click went, the row becomes the chosen one.
            QCOMPARE(g.selected, 2);
            QCOMPARE(f->Editspotcall->text(), copies ? call : QString());
            const QStringList searches = m_rig->log.take();
            // No copy means no search. A copy means exactly one search, not one per click.
            QCOMPARE(searches.size(), copies ? 1 : 0);
            if (copies) // the site search of the row now chosen
                QVERIFY(searches.first().contains(",Find Sig,") && searches.first().contains("," + site + ","));
            QCOMPARE(m_rig->contest.take().size(), copies ? 2 : 0); // frequency and mode

            QMenu *menu = openContextMenu(g.grid->viewport());
            QVERIFY(menu);
            // The QRZ caption in the grid's menu names the new call, so the menu also follows the
            // row now chosen.
            QCOMPARE((i == 0 ? f->LookupcallonQRZ1 : f->miOpenQRZ)->text(), "QRZ look up for " + call);
            menu->close();
            // The panel is emptied again so the second grid's copy check starts from empty.
            f->SpeedButtonclear->click();
        }
    }

    // The POTA log grid: after the activator search chose another row, a click on the row that is
    // still the grid's current one chooses it again.
    void logGridClickAfterTheActivatorSearch()
    {
        // The POTA log grid has its own selected row, which the activator search can move.
        TformNuvora *f = nuv();
        // The log grid lives on a tab page, so that page is shown first and the test waits until
        // the grid is visible.
        f->PageControl1->setCurrentWidget(f->TabSheetPOTAlog);
        StringGrid *g = f->sgPOTAlog;
        QTRY_VERIFY(g->isVisible());
        g->setRowCount(4);
        // Rows 1 to 3 get stations K1ABC, K2ABC and K3ABC; row 0 stays the title.
        for (int r = 1; r < 4; ++r)
            g->setCell(COL_potalogSTATION, r, QStringLiteral("K%1ABC").arg(r));
        QVERIFY(clickGridCell(g, COL_potalogSTATION, 2));
        QCOMPARE(sgpotaLogSelectedrow, 2);
        // The panel call matches row 3, so the search chooses row 3 and leaves row 2 as the grid's
        // current cell.
        f->Editspotcall->setText("K3ABC");
        QVERIFY(chooseMenuItem(openContextMenu(f->Editspotcall), {"SearchPOTAlogforactivaorcall1"}));
        QCOMPARE(sgpotaLogSelectedrow, 3);
        // A click on row 2, which is still current, must choose it again and override the search's
        // choice.
        QVERIFY(clickGridCell(g, COL_potalogSTATION, 2));
        QCOMPARE(sgpotaLogSelectedrow, 2);
    }

    // With the link up but no data row chosen, none of the grid search items sends a message.
    void searchWithoutAChosenRowSendsNothing()
    {
        TformNuvora *f = nuv();
        m_rig->deliver("KYTLog,KYTNuv,0,ON");
        f->Showlogsearchresult(true, true, true);
        // Title clicks drop any choice in both grids before the menus are tried.
        QVERIFY(clickGridCell(f->SGNuv, knuvage, 0));
        QVERIFY(clickGridCell(f->SGPota, kpotaage, 0));
        // Each pair gives a widget whose menu is opened and the object-name path of the item to
        // choose.
        const std::pair<QWidget *, QStringList> searches[] = {
            {f->SGNuv->viewport(), {"Search1", "Searchlogforcontactswithcall1"}},
            {f->SGNuv->viewport(), {"Search1", "SearchlogforcontactswithNuv"}},
            {f->SGPota->viewport(), {"Search2", "Searchlogforcontactwithcall1"}},
            {f->SGPota->viewport(), {"Search2", "SearchlogforcontactswithPOTA"}}};
        for (const auto &[grid, path] : searches)
            QVERIFY(chooseMenuItem(openContextMenu(grid), path));
        QVERIFY(m_rig->log.take().isEmpty());
        QCOMPARE(f->EditSig->text(), QStringLiteral("Sig worked")); // no search, so no "not worked" either

        // A list cleared below the chosen row leaves no row chosen either.
        QVERIFY(clickGridCell(f->SGPota, kpotaActivator, 2));
        // Row 2 was chosen, then the list cleared. The stored row number now points past the one
        // title row.
        QVERIFY(chooseMenuItem(openContextMenu(f->SGPota->viewport()), {"Clearmenu2", "Clear2"}));
        QVERIFY(chooseMenuItem(openContextMenu(f->SGPota->viewport()), {"Search2", "Searchlogforcontactwithcall1"}));
        QVERIFY(m_rig->log.take().isEmpty());
    }

    // Two rows of data: both grid menus with nothing chosen, and with row 2 of each grid chosen.
    void menuCaptionsFromTheSelectedRow_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QStringList>("nuvMenu");
        QTest::addColumn<QStringList>("potaMenu");
        // With no row, the data parts are empty strings, but the fixed words and spaces remain:
        // "Copy   to clipboard" is "Copy " plus empty sig, " ", empty site, then " to clipboard".
        QTest::newRow("no row selected")
            << false
            << QStringList{"Copy >",
                           "  Copy selected row entries to current spot entries",
                           "  Copy selected row alt sig/site id to current spot entries",
                           "  -",
                           "  Copy   to current spot comments",
                           "  Copy selected row comments to current spot comments",
                           "  -",
                           "  Copy   to clipboard",
                           "-",
                           "Search >",
                           "  Search log for contacts with ",
                           "  Search log for prior contacts with ",
                           "-",
                           "Spot list >",
                           "  Go to first row",
                           "  Go to last row",
                           "  -",
                           "  Load from csv file",
                           "  Save to csv file",
                           "QRZ look up for ",
                           "Look up details of ",
                           "-",
                           "Clear >",
                           "  Clear WSJT heard for  at ",
                           "  Clear spot list"}
            << QStringList{"Copy >",
                           "  Copy selected row entries to current spot entries",
                           "  Copy POTA  to comments",
                           "  -",
                           "  Copy POTA  to clipboard",
                           "-",
                           "Search >",
                           "  Search log for contacts with ",
                           "  Search log for prior contacts with ",
                           "-",
                           "Spot list >",
                           "  Load from csv file",
                           "  Save to csv file",
                           "QRZ look up for ",
                           "Look up details of ",
                           "-",
                           "Clear >",
                           "  Clear WSJT heard for  at ",
                           "  Clear spot list"};
        // Row 2 of Nuvora is BB2BB at XX-0002 with sig POTA, and row 2 of POTA is EE5EE at
        // XX-0012. These fill the same slots, for example "Copy POTA XX-0002 to clipboard".
        QTest::newRow("second rows selected")
            << true
            << QStringList{"Copy >",
                           "  Copy selected row entries to current spot entries",
                           "  Copy selected row alt sig/site id to current spot entries",
                           "  -",
                           "  Copy POTA XX-0002 to current spot comments",
                           "  Copy selected row comments to current spot comments",
                           "  -",
                           "  Copy POTA XX-0002 to clipboard",
                           "-",
                           "Search >",
                           "  Search log for contacts with BB2BB",
                           "  Search log for prior contacts with XX-0002",
                           "-",
                           "Spot list >",
                           "  Go to first row",
                           "  Go to last row",
                           "  -",
                           "  Load from csv file",
                           "  Save to csv file",
                           "QRZ look up for BB2BB",
                           "Look up details of XX-0002",
                           "-",
                           "Clear >",
                           "  Clear WSJT heard for BB2BB at XX-0002",
                           "  Clear spot list"}
            << QStringList{"Copy >",
                           "  Copy selected row entries to current spot entries",
                           "  Copy POTA XX-0012 to comments",
                           "  -",
                           "  Copy POTA XX-0012 to clipboard",
                           "-",
                           "Search >",
                           "  Search log for contacts with EE5EE",
                           "  Search log for prior contacts with XX-0012",
                           "-",
                           "Spot list >",
                           "  Load from csv file",
                           "  Save to csv file",
                           "QRZ look up for EE5EE",
                           "Look up details of XX-0012",
                           "-",
                           "Clear >",
                           "  Clear WSJT heard for EE5EE at XX-0012",
                           "  Clear spot list"};
    }

    // Only the Nuvora menu has the first-row and last-row items, and only it has the alt sig and
    // comments copies.
    void menuCaptionsFromTheSelectedRow()
    {
        QFETCH(bool, selected);
        QFETCH(QStringList, nuvMenu);
        QFETCH(QStringList, potaMenu);
        TformNuvora *f = nuv();
        // Both grids are chosen before either menu opens, so each menu must read its own grid's
        // row.
        if (selected) {
            QVERIFY(clickGridCell(f->SGNuv, kCallsign, 2));
            QVERIFY(clickGridCell(f->SGPota, kpotaActivator, 2));
        }
        QMenu *menu = openContextMenu(f->SGNuv->viewport());
        QVERIFY(menu);
        // captions() flattens submenus with indentation, which matches the layout of the expected
        // lists.
        QCOMPARE(captions(menu), nuvMenu);
        menu->close();
        menu = openContextMenu(f->SGPota->viewport());
        QVERIFY(menu);
        QCOMPARE(captions(menu), potaMenu);
        menu->close();
    }

    // The search submenus of both grid menus and the panel menu are enabled only as the log link's
    // last message allows.
    void searchMenusFollowTheLogLink()
    {
        TformNuvora *f = nuv();
        m_rig->deliver("KYTLog,KYTNuv,0,ON");
        // Order 2, 0, 1: state 2 follows the ON sent above, 0 follows OFF, and 1 follows a word
        // other than ON or OFF. Only state 0 must disable the submenus.
        for (int state : {2, 0, 1}) {
            if (state == 0)
                m_rig->deliver("KYTLog,KYTNuv,0,OFF");
            if (state == 1)
                m_rig->deliver("KYTLog,KYTNuv,0,HUH");
            for (QWidget *w : {static_cast<QWidget *>(f->SGNuv->viewport()),
                               static_cast<QWidget *>(f->SGPota->viewport()),
                               static_cast<QWidget *>(f->Editspotcall)}) {
                QMenu *menu = openContextMenu(w);
                QVERIFY(menu);
                // Works out which popup opened, so each widget's own search submenu is checked.
                QMenu *search = menu == f->PopupMenuNuv ? f->Search1 : menu == f->PopUpMenuPOTA ? f->Search2 : f->Search3;
                QCOMPARE(search->menuAction()->isEnabled(), state > 0);
                menu->close();
            }
        }
    }

    // The panel menu fills its captions from the panel's call, site and frequency, and greys out
    // items with nothing to act on.
    void panelMenuCaptionsAndEnabledItems()
    {
        TformNuvora *f = nuv();
        // Every panel field is empty here, so the captions keep only their fixed words, as in
        // "Tune radio to  MHz".
        QMenu *menu = openContextMenu(f->editspotparkid);
        QVERIFY(menu);
        QCOMPARE(captions(menu),
                 (QStringList{"Add \"/P\" to ", "Copy current spot entries to new spot entries",
                              "Switch sig info and comments", "-", " Search log >",
                              "  Search log for prior QSOs qqtih call",
                              "  Search log for all contacts with activation of ", "Search for  in POTA log",
                              "Look up activator POTA status", "-", "Tune radio to  MHz"}));
        QVERIFY(!f->uneradiotocurrentspotfreq1->isEnabled());
        QVERIFY(!f->Lookupactivatorstatus1->isEnabled());
        QVERIFY(!f->SearchPOTAlogforactivaorcall1->isEnabled());
        menu->close();

        f->Editspotcall->setText("WW0WWW");
        f->editspotparkid->setText("XX-0001");
        f->Editspotfrequency->setText("7.144");
        // The frequency edit opens a menu whose items are checked directly; each caption reads its
        // own panel field.
        menu = openContextMenu(f->Editspotfrequency);
        QCOMPARE(f->AddPtocactivatorscall1->text(), QStringLiteral("Add \"/P\" to WW0WWW"));
        QCOMPARE(f->Searchlogforpriorcontactswithclassactivation1->text(),
                 QStringLiteral("Search log for all contacts with activation of XX-0001"));
        QCOMPARE(f->SearchPOTAlogforactivaorcall1->text(), QStringLiteral("Search for WW0WWW in POTA log"));
        QCOMPARE(f->uneradiotocurrentspotfreq1->text(), QStringLiteral("Tune radio to 7.144 MHz"));
        // Text in the frequency field is not enough: tuning also needs the contest link.
        QVERIFY(!f->uneradiotocurrentspotfreq1->isEnabled()); // the contest program is not linked
        menu->close();

        // The contest link enables tuning, which then reaches the contest program.
        m_rig->deliver("KYTContest,KYTNuv,0,ON", &m_rig->contest);
        QVERIFY(chooseMenuItem(openContextMenu(f->Editspotcall), {"uneradiotocurrentspotfreq1"}));
        // The frequency is sent as typed, "7.144", not padded to the grid's six decimals.
        QCOMPARE(m_rig->contest.take(), (QStringList{"KYTNuv,KYTContest,TX CMD,Set Frequency, 7.144\r\n",
                                                     "KYTNuv,KYTContest,TX CMD,Set Mode, SSB\r\n"}));

        // Items whose commands are connected follow their rules: the status look-up needs a call,
        // the POTA-log search more than the log grid's title row and first row as well.
        QObject::connect(f->Lookupactivatorstatus1, &QAction::triggered, [] {});
        QObject::connect(f->SearchPOTAlogforactivaorcall1, &QAction::triggered, [] {});
        // Two rows are the title row and one more. That is not enough for the POTA-log search even
        // with a call present.
        QCOMPARE(f->sgPOTAlog->rowCount(), 2);
        menu = openContextMenu(f->Editspotcall);
        QVERIFY(f->Lookupactivatorstatus1->isEnabled());
        QVERIFY(!f->SearchPOTAlogforactivaorcall1->isEnabled());
        menu->close();
        // Three rows but no call: both items stay disabled. A call then enables the search.
        f->sgPOTAlog->setRowCount(3);
        f->Editspotcall->clear();
        menu = openContextMenu(f->Editspotcall);
        QVERIFY(!f->Lookupactivatorstatus1->isEnabled());
        QVERIFY(!f->SearchPOTAlogforactivaorcall1->isEnabled());
        menu->close();
        f->Editspotcall->setText("WW0WWW");
        menu = openContextMenu(f->Editspotcall);
        QVERIFY(f->SearchPOTAlogforactivaorcall1->isEnabled());
        menu->close();
    }

    // Captions built from spot data, the panel, the log grid or a heard call show a "&" as it
    // stands: Qt would otherwise drop it and underline the next character as a shortcut key.
    void ampersandsInOutsideDataShowAsTheyStand()
    {
        TformNuvora *f = nuv();
        // The Nuvora and POTA rows carry "&", "=" and "#" in their site and call fields.
        nuvRows({{"00:09", "WWFF", "VKFF-0001x&=1#frag", "VK3 X&YZ#F"}});
        potaRows({{"00:07", "K-0001&x", "A&B"}});
        StringGrid *log = f->sgPOTAlog;
        // One log-grid row with a date, a station and a sig id, which feed the log grid menu's
        // captions.
        log->setCell(COL_potalogDATE, 1, "2024-05-06");
        log->setCell(COL_potalogSTATION, 1, "R&D1");
        log->setCell(COL_potalogSIGID, 1, "US-0001&");
        f->Editspotcall->setText("VK3 X&YZ#F");
        f->editspotparkid->setText("VKFF-0001&");
        f->Editspotfrequency->setText("7&1");
        // Row 1 is chosen in each grid so that their menus fill captions from these rows.
        QVERIFY(clickGridCell(f->SGNuv, kCallsign, 1));
        QVERIFY(clickGridCell(f->SGPota, kpotaActivator, 1));
        f->PageControl1->setCurrentWidget(f->TabSheetPOTAlog);
        QVERIFY(clickGridCell(log, COL_potalogTIME, 1));
        // The heard-call window is shown and given one call with "&", then that call is selected
        // so its Delete item has a caption.
        auto *udp = m_rig->udp();
        udp->show();
        m_rig->link()->ProcessWsjtReceivedcall("K&1ABC");
        udp->ListBoxWsjtcalls->setCurrentRow(0);

        const QList<std::tuple<QWidget *, QAction *, QString>> shown{
            {f->SGNuv->viewport(), f->Copysigandidtocomments1, "Copy WWFF VKFF-0001x&=1#frag to current spot comments"},
            {f->SGNuv->viewport(), f->copysigandsiteittoclipboard1, "Copy WWFF VKFF-0001x&=1#frag to clipboard"},
            {f->SGNuv->viewport(), f->Searchlogforcontactswithcall1, "Search log for contacts with VK3 X&YZ#F"},
            {f->SGNuv->viewport(), f->SearchlogforcontactswithNuv,
             "Search log for prior contacts with VKFF-0001x&=1#frag"},
            {f->SGNuv->viewport(), f->LookupcallonQRZ1, "QRZ look up for VK3 X&YZ#F"},
            {f->SGNuv->viewport(), f->Showparkdetails1, "Look up details of VKFF-0001x&=1#frag"},
            {f->SGNuv->viewport(), f->ClearWSJTheardinselectedrow1,
             "Clear WSJT heard for VK3 X&YZ#F at VKFF-0001x&=1#frag"},
            {f->SGPota->viewport(), f->Copysigandsiginfotocomments1, "Copy POTA K-0001&x to comments"},
            {f->SGPota->viewport(), f->Copysigandsiginfotoclipboard1, "Copy POTA K-0001&x to clipboard"},
            {f->SGPota->viewport(), f->Searchlogforcontactwithcall1, "Search log for contacts with A&B"},
            {f->SGPota->viewport(), f->SearchlogforcontactswithPOTA, "Search log for prior contacts with K-0001&x"},
            {f->SGPota->viewport(), f->miOpenQRZ, "QRZ look up for A&B"},
            {f->SGPota->viewport(), f->miOpenPotaApp, "Look up details of K-0001&x"},
            {f->SGPota->viewport(), f->ClearWSJTheardinselectedrow2, "Clear WSJT heard for A&B at K-0001&x"},
            {f->Editspotcall, f->AddPtocactivatorscall1, "Add \"/P\" to VK3 X&YZ#F"},
            {f->Editspotcall, f->Searchlogforpriorcontactswithclassactivation1,
             "Search log for all contacts with activation of VKFF-0001&"},
            {f->Editspotcall, f->SearchPOTAlogforactivaorcall1, "Search for VK3 X&YZ#F in POTA log"},
            {f->Editspotcall, f->uneradiotocurrentspotfreq1, "Tune radio to 7&1 MHz"},
            {log->viewport(), f->Searchforqsoinlog1, "Search for QSO with R&D1 on 2024-05-06"},
            {log->viewport(), f->CopytoSigIDclipboard1, "Copy US-0001& to clipboard"},
            {log->viewport(), f->SearchforactivatorcallinPOTAlog1, "Search for VK3 X&YZ#F in POTA log"},
            {udp->ListBoxWsjtcalls->viewport(), udp->Delete1, "Delete K&1ABC"}};
        // Each tuple is the widget whose menu is opened, the item checked and the caption it must
        // show.
        for (const auto &[widget, item, caption] : shown) {
            QMenu *menu = openContextMenu(widget);
            QVERIFY(menu);
            // What the menu draws: "&&" as "&", a lone "&" dropped as the mark of a shortcut key.
            QCOMPARE(item->iconText(), caption);
            // A caption without a lone "&" has no mnemonic, so the check prints the raw text when
            // it fails.
            QVERIFY2(QKeySequence::mnemonic(item->text()).isEmpty(), qPrintable(item->text()));
            menu->close();
        }
    }

    // platform::hasCommand reports whether an item has been connected through connectGuarded.
    void itemsWithoutACommandStayGreyed()
    {
        QMenu menu;
        QAction *item = platform::addNamedAction(&menu, "Later", "Later1");
        QVERIFY(!platform::hasCommand(item));
        platform::connectGuarded(item, &QAction::triggered, &menu, [] {});
        QVERIFY(platform::hasCommand(item));

        // Before the look-up has its command, a call in the panel does not enable it.
        TformNuvora *f = nuv();
        // The form check only makes sense while the status look-up still lacks a command.
        // Otherwise the test is skipped.
        if (platform::hasCommand(f->Lookupactivatorstatus1))
            QSKIP("the status look-up has its command now; its rule is checked above");
        f->Editspotcall->setText("WW0WWW");
        QMenu *opened = openContextMenu(f->Editspotcall);
        QVERIFY(opened);
        // A call alone does not enable an item that has no command.
        QVERIFY(!f->Lookupactivatorstatus1->isEnabled());
        opened->close();
    }

    // The first-row and last-row items of the Nuvora menu choose a row and copy it, as a click
    // does.
    void firstAndLastRow()
    {
        TformNuvora *f = nuv();
        // Auto copy is on, so each move puts the row's call into the panel.
        f->CheckBoxcopytocurrentspot->click();
        QVERIFY(chooseMenuItem(openContextMenu(f->SGNuv->viewport()), {"Spotlist1", "Lastrow1"}));
        QCOMPARE(SGnuvselectedRow, 3);
        QCOMPARE(f->Editspotcall->text(), QStringLiteral("CC3CC"));
        QVERIFY(chooseMenuItem(openContextMenu(f->SGNuv->viewport()), {"Spotlist1", "Firstrow1"}));
        QCOMPARE(SGnuvselectedRow, 1);
        QCOMPARE(f->Editspotcall->text(), QStringLiteral("AA1AA"));

        // Row 1 already current: selected again, but not copied again.
        f->SpeedButtonclear->click();
        QVERIFY(chooseMenuItem(openContextMenu(f->SGNuv->viewport()), {"Spotlist1", "Firstrow1"}));
        QCOMPARE(SGnuvselectedRow, 1);
        QVERIFY(f->Editspotcall->text().isEmpty());

        // An empty list: nothing happens.
        QVERIFY(chooseMenuItem(openContextMenu(f->SGNuv->viewport()), {"Clearmenu1", "Cleargrid1"}));
        QVERIFY(chooseMenuItem(openContextMenu(f->SGNuv->viewport()), {"Spotlist1", "Lastrow1"}));
        QCOMPARE(SGnuvselectedRow, 1);
        QVERIFY(chooseMenuItem(openContextMenu(f->SGNuv->viewport()), {"Spotlist1", "Firstrow1"}));
        QCOMPARE(SGnuvselectedRow, 1);
    }

    // A heard call marks matching rows. The clear item removes the mark only from the chosen row.
    void clearHeardMarkOfTheSelectedRow()
    {
        TformNuvora *f = nuv();
        auto *udp = udplink::UDPLink;
        // BB2BB is in Nuvora row 2 and EE5EE is in POTA row 2.
        udp->ProcessWsjtReceivedcall("BB2BB");
        udp->ProcessWsjtReceivedcall("EE5EE");
        // The colour mark of a heard call is on the call cell.
        QCOMPARE(f->SGNuv->cellStyle(kCallsign, 2).background, clwsjt);

        // Without a selected row nothing happens.
        QVERIFY(chooseMenuItem(openContextMenu(f->SGNuv->viewport()), {"Clearmenu1", "ClearWSJTheardinselectedrow1"}));
        // Nothing is chosen, so Nuvora row 2 keeps the "W" it was filled with.
        QCOMPARE(f->SGNuv->cell(kdb, 2), QStringLiteral("W"));

        QVERIFY(clickGridCell(f->SGNuv, kCallsign, 2));
        QVERIFY(chooseMenuItem(openContextMenu(f->SGNuv->viewport()), {"Clearmenu1", "ClearWSJTheardinselectedrow1"}));
        // The "W" is replaced by "-", and the colour mark goes with it.
        QCOMPARE(f->SGNuv->cell(kdb, 2), QStringLiteral("-"));
        QVERIFY(f->SGNuv->cellStyle(kCallsign, 2).background != clwsjt);
        QVERIFY(udp->FT8CallSpotted("BB2BB")); // no longer heard

        QVERIFY(clickGridCell(f->SGPota, kpotaActivator, 2));
        // The same works in the POTA grid through its own Clear submenu.
        QVERIFY(chooseMenuItem(openContextMenu(f->SGPota->viewport()), {"Clearmenu2", "ClearWSJTheardinselectedrow2"}));
        QCOMPARE(f->SGPota->cell(kpotaDB, 2), QStringLiteral("-"));
        QVERIFY(udp->FT8CallSpotted("EE5EE"));
    }

    // Clearing a list removes the data rows but keeps the title row, and sorting still works once
    // rows return.
    void clearSpotListKeepsTheTitleRow()
    {
        TformNuvora *f = nuv();
        QVERIFY(clickGridCell(f->SGPota, kpotaActivator, 2));
        QVERIFY(chooseMenuItem(openContextMenu(f->SGPota->viewport()), {"Clearmenu2", "Clear2"}));
        QCOMPARE(f->SGPota->rowCount(), 1);
        QCOMPARE(f->SGPota->cell(kpotaActivator, 0), QStringLiteral("Activator"));
        // The POTA selected row stays 2 even with only the title row left.
        // searchWithoutAChosenRowSendsNothing shows that nothing is sent from it.
        QCOMPARE(SGpotaSelectedRow, 2);
        QVERIFY(chooseMenuItem(openContextMenu(f->SGNuv->viewport()), {"Clearmenu1", "Cleargrid1"}));
        QCOMPARE(f->SGNuv->rowCount(), 1);

        // Filled again, a title click sorts as before.
        nuvRows(kNuv);
        // The call titles give AA1AA, BB2BB, CC3CC in ascending order.
        QVERIFY(clickGridCell(f->SGNuv, kCallsign, 0));
        QCOMPARE(gridColumn(f->SGNuv, kCallsign), (QStringList{"AA1AA", "BB2BB", "CC3CC"}));
        QVERIFY(clickGridCell(f->SGNuv, kID, 0));
        // Site ids sort "-" before "/" before "F", as character codes order them.
        QCOMPARE(gridColumn(f->SGNuv, kID), (QStringList{"XX-0002", "XX/AA-003", "XXFF-0001"}));
    }

private:
    // Both siblings linked, "Auto search log" on, and the other two options as given (auto copy
    // ticked by its box).
    void linkWithSearchAndOptions(bool autoCopy, bool autoTune)
    {
        m_rig->deliver("KYTLog,KYTNuv,0,ON");
        m_rig->deliver("KYTContest,KYTNuv,0,ON", &m_rig->contest);
        flag_autosearch = true;
        FlagAutoTune = autoTune;
        // The checkbox is clicked, not the flag set, so the checkbox's own handler is exercised.
        if (autoCopy)
            nuv()->CheckBoxcopytocurrentspot->click();
        // Guards against a box already ticked, which the click would have turned off.
        QCOMPARE(Flagcopytocurentspot, autoCopy);
    }

    // Created in init() and released in cleanup(), so one rig lives only for one test.
    std::unique_ptr<linktest::LinkRig> m_rig;
};

KYT_TEST_MAIN(TestGridCommands)
#include "tst_gridcommands.moc"
