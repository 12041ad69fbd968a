// The current-spot panel: row copies from both grids, report defaults, the Sig colour rule, the
// panel commands and the grids' copy commands (the full copy tunes the radio over a real socket).

#include "linkrig.h"
#include "colors.h"
#include "kytmisc.h"
#include "nuvapi.h"
#include "nuvgrid.h"
#include "testmain.h"
#include "useractions.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace nuvgrid;
using platform::widgetColor;
using testsupport::chooseMenuItem;
using testsupport::clickGridCell;
using testsupport::openContextMenu;

namespace {

// Looked up on each call rather than cached, so every helper and test works on whatever form is
// current when it runs.
TformNuvora *nuv()
{
    return nuvoraapiclient::formNuvora;
}

// Shows the window without fetching spots, so rows can be clicked.
void showWindow()
{
    kytmisc::flagNuvoraSpots = kytmisc::Flagpotaspots = false;
    testsupport::showMainWindow();
}

// Writes one spot row into the main grid. The cells go in column order: Sig at 3, site at 4, call
// at 5, frequency at 6 and mode at 7. The comment "QRV now" sits at 10, the second Sig and site
// "WWFF XXFF-0002" at 11 and 12, and the activation id "act-77" at 13. The copy tests below read
// exactly those values back.
void nuvRow(int row, const QString &sig, const QString &site, const QString &call, const QString &freq,
            const QString &mode)
{
    StringGrid *g = nuv()->SGNuv;
    // The column count is set before any cell is written, so setCell has room for all fifteen
    // cells.
    g->setColCount(Kcolmax);
    // Setting the count to row + 1 makes the written row the last one and drops any rows after it.
    // Rows above it keep whatever they held.
    g->setRowCount(row + 1);
    const QStringList cells{"2024-05-06", "07:08", "3", sig, site, call, freq, mode, "SPOTTER", "Place",
                            "QRV now", "WWFF", "XXFF-0002", "act-77", "-"};
    for (int c = 0; c < cells.size(); ++c)
        g->setCell(c, row, cells[c]);
}

// Same pattern for the POTA grid. Park is at 3, call at 4, frequency at 5 and mode at 6, with the
// grid square "QF22ab" at 8, which the POTA copy is shown to bring into the panel.
void potaRow(int row, const QString &park, const QString &call, const QString &freq, const QString &mode)
{
    StringGrid *g = nuv()->SGPota;
    g->setColCount(kpotamaxcol);
    g->setRowCount(row + 1);
    const QStringList cells{"2024-05-06", "07:08", "3", park, call, freq, mode, "SPOTTER", "QF22ab", "A park",
                            "cq", "123", "-"};
    for (int c = 0; c < cells.size(); ++c)
        g->setCell(c, row, cells[c]);
}

// A snapshot of the ten panel values. The defaulted == compares every field, so one QCOMPARE can
// prove that a command changed nothing.
struct Panel {
    QString sig, site, call, freq, mode, grid, name, comment, rx, tx;
    bool operator==(const Panel &) const = default;
};

// Combos are read with currentText and line edits with text, in the same order as the Panel
// fields.
Panel panel()
{
    TformNuvora *f = nuv();
    return {f->ComboBoxClass->currentText(), f->editspotparkid->text(),   f->Editspotcall->text(),
            f->Editspotfrequency->text(),    f->ComboBoxnewMode->currentText(), f->EditSpotGrid->text(),
            f->EditSpotName->text(),         f->Editlogcomments->text(),  f->ComboBoxRX->currentText(),
            f->ComboBoxTX->currentText()};
}

// Sets seven fields but leaves mode, RX and TX alone. Tests can then see which of these a copy
// overwrites, clears or keeps.
void fillPanel()
{
    TformNuvora *f = nuv();
    f->ComboBoxClass->setEditText(QStringLiteral("SOTA"));
    f->editspotparkid->setText(QStringLiteral("XX/AA-001"));
    f->Editspotcall->setText(QStringLiteral("AA1AA"));
    f->Editspotfrequency->setText(QStringLiteral("7.032"));
    f->EditSpotGrid->setText(QStringLiteral("AB12"));
    f->EditSpotName->setText(QStringLiteral("Ann"));
    f->Editlogcomments->setText(QStringLiteral("old comment"));
}

} // namespace

// Each slot builds its own AppFixture or LinkRig, and it sets any globals it relies on, such as
// currentActivationID or FlagAutoTune, inside the test itself.
class TestCurrentSpot : public QObject {
    Q_OBJECT
private slots:
    // The rows show that the frequency repair removes one point from a run. "14..074" becomes
    // "14.074", "14...074" becomes "14..074", and a clean value passes through unchanged.
    void nuvoraRowCopy_data()
    {
        QTest::addColumn<QString>("cellFrequency");
        QTest::addColumn<QString>("panelFrequency");
        QTest::newRow("plain") << "14.074000" << "14.074000";
        QTest::newRow("doubled point") << "14..074" << "14.074";
        QTest::newRow("tripled point") << "14...074" << "14..074";
    }

    void nuvoraRowCopy()
    {
        QFETCH(QString, cellFrequency);
        QFETCH(QString, panelFrequency);
        testsupport::AppFixture app;
        // The panel is filled first so the test can see the copy overwrite the old values or clear
        // them.
        fillPanel();
        nuvRow(1, "WWFF", "XXFF-0001", "WW0WWW", cellFrequency, "CW");
        nuv()->ExtractNuvRowToEdits(1);
        const Panel p = panel();
        QCOMPARE(p.sig, QStringLiteral("WWFF"));
        QCOMPARE(p.site, QStringLiteral("XXFF-0001"));
        QCOMPARE(p.call, QStringLiteral("WW0WWW"));
        QCOMPARE(p.freq, panelFrequency);
        QCOMPARE(p.mode, QStringLiteral("CW"));
        // Grid, name and comment are cleared rather than left holding the old "AB12", "Ann" and
        // "old comment".
        QVERIFY(p.grid.isEmpty() && p.name.isEmpty() && p.comment.isEmpty());
        // RX becomes 599 because the row's mode is CW, matching the report table further down.
        QCOMPARE(p.rx, QStringLiteral("599"));
        // The activation id comes from column 13 of the copied row.
        QCOMPARE(nuvapi::currentActivationID, QStringLiteral("act-77"));
        QCOMPARE(widgetColor(nuv()->GroupBox18), platform::clWindow);
    }

    // Row 1 lies outside a one-row grid, so no cells are read. The frequency is still repaired
    // ("7..032" becomes "7.032") and the reports are reset from the current mode.
    void nuvoraCopyOutsideTheRowsOnlyRepairsFrequencyAndReports()
    {
        testsupport::AppFixture app;
        nuv()->SGNuv->setRowCount(1);
        // Under a fresh fixture GroupBox18 starts yellow. The copy below turns it back to the
        // window colour even though no row was read.
        QCOMPARE(widgetColor(nuv()->GroupBox18), platform::clYellow);
        fillPanel();
        nuv()->Editspotfrequency->setText(QStringLiteral("7..032"));
        nuv()->ComboBoxnewMode->setEditText(QStringLiteral("SSB"));
        nuvapi::currentActivationID = QStringLiteral("kept");
        Panel expected = panel();
        expected.freq = QStringLiteral("7.032");
        // SSB gives 59 on both RX and TX. Every other field must match the snapshot taken before
        // the copy.
        expected.rx = expected.tx = QStringLiteral("59");
        nuv()->ExtractNuvRowToEdits(1);
        QCOMPARE(panel(), expected);
        QCOMPARE(nuvapi::currentActivationID, QStringLiteral("kept"));
        QCOMPARE(widgetColor(nuv()->GroupBox18), platform::clWindow);
    }

    // A POTA copy always sets Sig to "POTA" and takes the grid square from column 8. It does not
    // repair the frequency, and it does not touch the activation id.
    void potaRowCopy()
    {
        testsupport::AppFixture app;
        nuvapi::currentActivationID = QStringLiteral("kept");
        fillPanel();
        potaRow(1, "XX-0001", "WW0WWW", "14..074", "FT8");
        nuv()->ExtractPOTARowToEdits(1);
        const Panel p = panel();
        QCOMPARE(p.sig, QStringLiteral("POTA"));
        QCOMPARE(p.site, QStringLiteral("XX-0001"));
        QCOMPARE(p.call, QStringLiteral("WW0WWW"));
        QCOMPARE(p.freq, QStringLiteral("14..074")); // no repair here
        QCOMPARE(p.grid, QStringLiteral("QF22ab"));
        // FT8 gives empty reports, so RX and TX are cleared.
        QVERIFY(p.rx.isEmpty() && p.tx.isEmpty());
        QCOMPARE(nuvapi::currentActivationID, QStringLiteral("kept"));

        // A row outside the grid changes nothing at all.
        fillPanel();
        const Panel before = panel();
        // Row 2 is past the two-row grid and row 0 is the title row. Neither copy may touch the
        // panel.
        nuv()->ExtractPOTARowToEdits(2);
        nuv()->ExtractPOTARowToEdits(0);
        QCOMPARE(panel(), before);
    }

    // The match is exact and case-sensitive. SSB, FM and AM give 59, the digital modes listed give
    // an empty report, and anything else gives 599, including "ssb", "LSB" and an empty mode.
    void reportsFollowTheModeExactly_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("report");
        QTest::newRow("SSB") << "SSB" << "59";
        QTest::newRow("FM") << "FM" << "59";
        QTest::newRow("AM") << "AM" << "59";
        QTest::newRow("FT8") << "FT8" << "";
        QTest::newRow("FT4") << "FT4" << "";
        QTest::newRow("JT65") << "JT65" << "";
        QTest::newRow("lower-case ssb") << "ssb" << "599";
        QTest::newRow("LSB") << "LSB" << "599";
        QTest::newRow("CW") << "CW" << "599";
        QTest::newRow("empty") << "" << "599";
    }

    void reportsFollowTheModeExactly()
    {
        QFETCH(QString, mode);
        QFETCH(QString, report);
        testsupport::AppFixture app;
        // RX is preset to "53" so the test proves that setreports overwrites it. The expected
        // value is then checked on both RX and TX.
        nuv()->ComboBoxRX->setEditText(QStringLiteral("53"));
        nuv()->ComboBoxnewMode->setEditText(mode);
        nuv()->setreports();
        QCOMPARE(nuv()->ComboBoxRX->currentText(), report);
        QCOMPARE(nuv()->ComboBoxTX->currentText(), report);
    }

    void pickingAModeSetsTheReports()
    {
        testsupport::AppFixture app;
        QComboBox *mode = nuv()->ComboBoxnewMode;
        mode->setCurrentIndex(mode->findText(QStringLiteral("FT8")));
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the
        // signal is emitted by hand to reach the mode handler.
        emit mode->activated(mode->currentIndex());
        QVERIFY(nuv()->ComboBoxRX->currentText().isEmpty());
    }

    // The suffix check is case-sensitive and finds "/P" anywhere in the call. "/PM" is therefore
    // left alone, while "/p" gains a second suffix and an empty call becomes "/P".
    void addPortable_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("after");
        QTest::newRow("plain") << "WW0WWW" << "WW0WWW/P";
        QTest::newRow("has /P") << "WW0WWW/P" << "WW0WWW/P";
        QTest::newRow("has /PM") << "WW0WWW/PM" << "WW0WWW/PM";
        QTest::newRow("lower /p") << "WW0WWW/p" << "WW0WWW/p/P";
        QTest::newRow("empty") << "" << "/P";
    }

    void addPortable()
    {
        QFETCH(QString, call);
        QFETCH(QString, after);
        testsupport::AppFixture app;
        nuv()->Editspotcall->setText(call);
        nuv()->AddPtocactivatorscall1->trigger();
        QCOMPARE(nuv()->Editspotcall->text(), after);
    }

    // The old Sig and site always go into the comment as "sig site". The old comment is split at
    // its first blank: the part before it becomes the Sig and the rest becomes the site. For
    // example, "WWFF XXFF-0002 QRP" gives Sig "WWFF" and site "XXFF-0002 QRP". With no blank, the
    // whole comment becomes the Sig, and a leading blank leaves the Sig empty.
    void switchSigInfoAndComments_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("sig");
        QTest::addColumn<QString>("site");
        QTest::newRow("sig and site") << "WWFF XXFF-0002 QRP" << "WWFF" << "XXFF-0002 QRP";
        QTest::newRow("empty comment") << "" << "" << "";
        QTest::newRow("no blank") << "SOTA" << "SOTA" << "";
        QTest::newRow("leading blank") << " XX-0003" << "" << "XX-0003";
    }

    void switchSigInfoAndComments()
    {
        QFETCH(QString, comment);
        QFETCH(QString, sig);
        QFETCH(QString, site);
        testsupport::AppFixture app;
        TformNuvora *f = nuv();
        f->ComboBoxClass->setEditText(QStringLiteral("POTA"));
        f->editspotparkid->setText(QStringLiteral("XX-0001"));
        f->Editlogcomments->setText(comment);
        f->Switchsiginforandcomments1->trigger();
        QCOMPARE(f->Editlogcomments->text(), QStringLiteral("POTA XX-0001"));
        QCOMPARE(f->ComboBoxClass->currentText(), sig);
        QCOMPARE(f->editspotparkid->text(), site);
    }

    // With Sig-in-log set to ALL, copying a POTA row colours the Sig combo with cldifference.
    // Choosing index 1 restores the window colour.
    void sigColourFollowsSigInLog()
    {
        testsupport::AppFixture app;
        TformNuvora *f = nuv();
        f->ComboBoxSiginLog->setCurrentIndex(f->ComboBoxSiginLog->findText(QStringLiteral("ALL")));
        emit f->ComboBoxSiginLog->activated(f->ComboBoxSiginLog->currentIndex());
        // The "ALL" entry maps to the value 4.
        QCOMPARE(nuvoraapiclient::SiginLog, 4);
        potaRow(1, "XX-0001", "WW0WWW", "14.074", "SSB");
        f->ExtractPOTARowToEdits(1);
        QCOMPARE(widgetColor(f->ComboBoxClass), kytmisc::cldifference);
        f->ComboBoxSiginLog->setCurrentIndex(1);
        emit f->ComboBoxSiginLog->activated(1);
        QCOMPARE(widgetColor(f->ComboBoxClass), platform::clWindow);
        // Commands that write the Sig combo leave its colour alone.
        f->Editlogcomments->setText(QStringLiteral("WWFF XXFF-0001"));
        // The click handler is called directly here, and writing WWFF into the Sig combo this way
        // must not recolour it.
        f->Switchsiginforandcomments1Click();
        QCOMPARE(f->ComboBoxClass->currentText(), QStringLiteral("WWFF"));
        QCOMPARE(widgetColor(f->ComboBoxClass), platform::clWindow);
    }

    // favouritesig follows the activated index only. Typing "IOTA" into the combo's editor leaves
    // it at 3, but still marks the combo with cldifference.
    void favouriteSigFollowsPicksNotTyping()
    {
        testsupport::AppFixture app;
        TformNuvora *f = nuv();
        f->ComboBoxClass->setCurrentIndex(3);
        emit f->ComboBoxClass->activated(3);
        QCOMPARE(nuvoraapiclient::favouritesig, 3);
        f->ComboBoxClass->setFocus();
        f->ComboBoxClass->lineEdit()->selectAll();
        QTest::keyClicks(f->ComboBoxClass->lineEdit(), QStringLiteral("IOTA"));
        QCOMPARE(f->ComboBoxClass->currentText(), QStringLiteral("IOTA"));
        QCOMPARE(nuvoraapiclient::favouritesig, 3);
        QCOMPARE(widgetColor(f->ComboBoxClass), kytmisc::cldifference);
    }

    void clearKeepsCombosAndResetsResultBoxes()
    {
        testsupport::AppFixture app;
        TformNuvora *f = nuv();
        fillPanel();
        f->ComboBoxnewMode->setEditText(QStringLiteral("CW"));
        // The result boxes are put into a search-result state first, so the clear has something to
        // reset.
        f->Showlogsearchresult(true, false, true);
        f->SpeedButtonclear->click();
        const Panel p = panel();
        // Clear empties the line edits but keeps the Sig and mode combos. It then sets the reports
        // from the kept mode, so CW gives 599.
        QVERIFY(p.site.isEmpty() && p.call.isEmpty() && p.freq.isEmpty() && p.comment.isEmpty() && p.grid.isEmpty()
                && p.name.isEmpty());
        QCOMPARE(p.sig, QStringLiteral("SOTA"));
        QCOMPARE(p.mode, QStringLiteral("CW"));
        QCOMPARE(p.rx, QStringLiteral("599"));
        // The result boxes go back to their label texts and the window colour.
        QCOMPARE((QStringList{f->EditSig->text(), f->EditBand->text(), f->EditMode->text()}),
                 (QStringList{"Sig", "Band", "Mode"}));
        QCOMPARE(widgetColor(f->EditSig), platform::clWindow);
        QCOMPARE(widgetColor(f->GroupBox18), platform::clWindow);
    }

    // Two ways to be left with no valid selection: clicking the title row, or clicking row 2 and
    // then shrinking the grid so that the selected row no longer exists.
    void gridCopyCommandsNeedASelectedRow_data()
    {
        QTest::addColumn<bool>("titleClick");
        QTest::newRow("title click") << true;
        QTest::newRow("row beyond a shorter list") << false;
    }

    void gridCopyCommandsNeedASelectedRow()
    {
        QFETCH(bool, titleClick);
        testsupport::AppFixture app;
        showWindow();
        TformNuvora *f = nuv();
        nuvRow(2, "WWFF", "XXFF-0001", "WW0WWW", "14.074", "CW");
        potaRow(2, "XX-0001", "WW0WWW", "14.074", "CW");
        if (titleClick) {
            QVERIFY(clickGridCell(f->SGNuv, kID, 0));
            QVERIFY(clickGridCell(f->SGPota, kpotaID, 0));
        } else {
            QVERIFY(clickGridCell(f->SGNuv, kID, 2));
            QVERIFY(clickGridCell(f->SGPota, kpotaID, 2));
            f->SGNuv->setRowCount(2); // the next refresh brings fewer spots
            f->SGPota->setRowCount(2);
        }
        fillPanel();
        QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
        const Panel before = panel();
        // Each entry pairs a grid's viewport with a menu path, giving the submenu name and then
        // the action name. There are four commands on the main grid and three on the POTA grid.
        const QList<QPair<QWidget *, QStringList>> commands{
            {f->SGNuv->viewport(), {"Copy1", "Copyaltclasssitetocurrentspotentries1"}},
            {f->SGNuv->viewport(), {"Copy1", "Copysigandidtocomments1"}},
            {f->SGNuv->viewport(), {"Copy1", "Copycommentstolog1"}},
            {f->SGNuv->viewport(), {"Copy1", "copysigandsiteittoclipboard1"}},
            {f->SGPota->viewport(), {"Copy2", "CopyPOTArowtoLoggingpanel1"}},
            {f->SGPota->viewport(), {"Copy2", "Copysigandsiginfotocomments1"}},
            {f->SGPota->viewport(), {"Copy2", "Copysigandsiginfotoclipboard1"}}};
        // Every command is chosen through the real context menu. Afterwards the panel and
        // clipboard must still hold their old values, so no command may act without a valid row.
        for (const auto &[grid, path] : commands)
            QVERIFY(chooseMenuItem(openContextMenu(grid), path));
        QCOMPARE(panel(), before);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("clip"));
    }

    void gridCopyCommandsWithASelectedRow()
    {
        testsupport::AppFixture app;
        showWindow();
        TformNuvora *f = nuv();
        nuvRow(1, "WWFF", "XXFF-0001", "WW0WWW", "14.074", "CW");
        potaRow(1, "XX-0009", "WW0WWW", "14.074", "CW");
        QVERIFY(clickGridCell(f->SGNuv, kCallsign, 1));
        QVERIFY(clickGridCell(f->SGPota, kpotaActivator, 1));
        f->ComboBoxClass->setEditText(QStringLiteral("SOTA"));
        f->editspotparkid->setText(QStringLiteral("XX/AA-001"));
        QWidget *nuvGrid = f->SGNuv->viewport();
        QWidget *potaGrid = f->SGPota->viewport();

        // This command works like the switch command: the panel's old Sig and site move into the
        // comment, and the row's second Sig and site (columns 11 and 12) take their place.
        QVERIFY(chooseMenuItem(openContextMenu(nuvGrid), {"Copy1", "Copyaltclasssitetocurrentspotentries1"}));
        QCOMPARE(f->Editlogcomments->text(), QStringLiteral("SOTA XX/AA-001"));
        QCOMPARE(f->ComboBoxClass->currentText(), QStringLiteral("WWFF"));
        QCOMPARE(f->editspotparkid->text(), QStringLiteral("XXFF-0002"));

        QVERIFY(chooseMenuItem(openContextMenu(nuvGrid), {"Copy1", "Copysigandidtocomments1"}));
        // The row's own Sig and site from columns 3 and 4 are used, not the panel, which by now
        // holds XXFF-0002.
        QCOMPARE(f->Editlogcomments->text(), QStringLiteral("WWFF XXFF-0001"));
        QVERIFY(chooseMenuItem(openContextMenu(nuvGrid), {"Copy1", "Copycommentstolog1"}));
        QCOMPARE(f->Editlogcomments->text(), QStringLiteral("QRV now"));
        QVERIFY(chooseMenuItem(openContextMenu(nuvGrid), {"Copy1", "copysigandsiteittoclipboard1"}));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("WWFF XXFF-0001"));
        QVERIFY(chooseMenuItem(openContextMenu(potaGrid), {"Copy2", "Copysigandsiginfotocomments1"}));
        QCOMPARE(f->Editlogcomments->text(), QStringLiteral("POTA XX-0009"));
        QVERIFY(chooseMenuItem(openContextMenu(potaGrid), {"Copy2", "Copysigandsiginfotoclipboard1"}));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("POTA XX-0009"));
    }

    // LinkRig carries link messages over a real socket, and contest.take drains what the contest
    // side has received so far. A full copy sends tune commands only when auto tune is on and the
    // contest side has announced itself.
    void fullCopyTunesTheRadioWhileContestIsLinked()
    {
        linktest::LinkRig rig;
        showWindow();
        rig.contest.take(); // the first show's greeting
        TformNuvora *f = nuv();
        kytmisc::FlagAutoTune = true;
        nuvRow(1, "POTA", "XX-0001", "WW0WWW", "14..074", "FT8");
        QVERIFY(clickGridCell(f->SGNuv, kCallsign, 1));
        QWidget *nuvGrid = f->SGNuv->viewport();
        const QStringList fullCopy{"Copy1", "Copyselectedrowentriestocurrentspotentries1"};

        // Contest never heard: nothing goes out.
        QVERIFY(chooseMenuItem(openContextMenu(nuvGrid), fullCopy));
        QCOMPARE(f->Editspotcall->text(), QStringLiteral("WW0WWW"));
        QVERIFY(rig.contest.take().isEmpty());

        // Delivering this ON line is what marks the contest side as heard.
        rig.deliver("KYTContest,KYTNuv,0,ON", &rig.contest);
        QVERIFY(chooseMenuItem(openContextMenu(nuvGrid), fullCopy));
        // The frequency goes out repaired, with a leading blank. FT8 is sent as USB, while SSB
        // later goes out unchanged.
        QCOMPARE(rig.contest.take(), (QStringList{"KYTNuv,KYTContest,TX CMD,Set Frequency, 14.074\r\n",
                                                  "KYTNuv,KYTContest,TX CMD,Set Mode, USB\r\n"}));

        // With no selected row the request carries what the panel holds.
        QVERIFY(clickGridCell(f->SGNuv, kCallsign, 0));
        f->Editspotfrequency->setText(QStringLiteral("7.144"));
        f->ComboBoxnewMode->setEditText(QStringLiteral("SSB"));
        QVERIFY(chooseMenuItem(openContextMenu(nuvGrid), fullCopy));
        QCOMPARE(rig.contest.take(), (QStringList{"KYTNuv,KYTContest,TX CMD,Set Frequency, 7.144\r\n",
                                                  "KYTNuv,KYTContest,TX CMD,Set Mode, SSB\r\n"}));
        // The reports are set from the panel's mode as well: SSB gives 59.
        QCOMPARE(f->ComboBoxRX->currentText(), QStringLiteral("59"));

        // Without auto tune nothing is sent.
        kytmisc::FlagAutoTune = false;
        // Even a POTA full copy sends nothing once FlagAutoTune is off.
        QVERIFY(chooseMenuItem(openContextMenu(f->SGPota->viewport()), {"Copy2", "CopyPOTArowtoLoggingpanel1"}));
        QVERIFY(rig.contest.take().isEmpty());
    }

    // Only the call edit turns typed letters to upper case; the name edit keeps them as typed.
    void upperCaseFieldsTurnTypedLetters()
    {
        testsupport::AppFixture app;
        QTest::keyClicks(nuv()->Editspotcall, QStringLiteral("ww0www/p"));
        QCOMPARE(nuv()->Editspotcall->text(), QStringLiteral("WW0WWW/P"));
        QTest::keyClicks(nuv()->EditSpotName, QStringLiteral("ann"));
        QCOMPARE(nuv()->EditSpotName->text(), QStringLiteral("ann"));
        // Only what the operator types or pastes turns upper case: a call set in lower case stays.
        QLineEdit *call = nuv()->Editspotcall;
        call->setText(QStringLiteral("vk2abc"));
        QTest::keyClicks(call, QStringLiteral("/p"));
        QCOMPARE(call->text(), QStringLiteral("vk2abc/P"));
        QGuiApplication::clipboard()->setText(QStringLiteral("ww1x"));
        call->selectAll();
        QTest::keySequence(call, QKeySequence::Paste);
        // Pasted text is upper-cased too, here replacing the whole selection.
        QCOMPARE(call->text(), QStringLiteral("WW1X"));
    }
};

// The generated moc file is included after this macro because the Q_OBJECT test class is declared
// in this source file.
KYT_TEST_MAIN(TestCurrentSpot)
#include "tst_currentspot.moc"
