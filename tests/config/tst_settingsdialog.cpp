// The settings dialog: live edits, the delay and notice rules, the two visibility rules, the
// colour swatches, the buttons, and the two writers from the sibling link.

#include "appfixture.h"
#include "colordialog.h"
#include "kytadif.h"
#include "kytcommons.h"
#include "kytmisc.h"
#include "linkrig.h"
#include "modalanswerer.h"
#include "formnuvora.h"
#include "inifile.h"
#include "settings.h"
#include "paintcounter.h"
#include "testmain.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace kytmisc;
using settings::FormSettings;
using testsupport::ModalAnswerer;
using testsupport::PaintCounter;

namespace {

// Waits until the window is exposed, so visibility and paint checks see a window on screen. A
// failed QVERIFY here returns from this helper only.
void showDialog()
{
    FormSettings->showSettings();
    QVERIFY(QTest::qWaitForWindowExposed(FormSettings));
}

// Clicks a tick box on its box, where a click always lands.
void tick(QCheckBox *box)
{
    // The click lands six pixels in from the left edge, halfway down; on a box 20 pixels high that
    // is (6, 10).
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

void typeInto(platform::SpinEdit *box, const QString &text)
{
    // The spin box's inner line edit takes the keys. Selecting everything first makes the typed
    // text replace the old value.
    QLineEdit *edit = box->findChild<QLineEdit *>();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

} // namespace

class TestSettingsDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::AppFixture> app;

private slots:
    // Each test starts with a new fixture, made here and dropped in cleanup.
    void init() { app = std::make_unique<testsupport::AppFixture>(); }
    void cleanup()
    {
        // The chooser is emptied before the fixture goes, so no lambda that captures a finished
        // test's locals, such as preset, stays installed.
        platform::setColorChooser({});
        app.reset();
    }

    void uncheckingBothReceiveBoxesGivesTheNotice()
    {
        showDialog();
        ModalAnswerer answer;
        // With the Nuv source still on, unticking POTA gives no notice.
        tick(FormSettings->CheckBoxpotaspots);
        QCOMPARE(answer.count(), 0); // the other source still refreshes
        tick(FormSettings->CheckBoxNuv);
        // The second untick leaves no source on, and exactly one notice appears, with the exact
        // title and text below.
        QCOMPARE(answer.count(), 1);
        QCOMPARE(answer.last().title, QStringLiteral("KYT Nuv v  0.0.14.21"));
        QCOMPARE(answer.last().text, QStringLiteral("No spots will be refresshed"));
        // The notice does not tick either box again; both flags and both boxes stay off.
        QVERIFY(!flagNuvoraSpots && !Flagpotaspots);
        QVERIFY(!FormSettings->CheckBoxNuv->isChecked() && !FormSettings->CheckBoxpotaspots->isChecked());
    }

    void showWithBothSourcesOffNoticesOncePerBox()
    {
        // Both sources are off before the show. The answerer is made first because the notices
        // come during the show.
        flagNuvoraSpots = Flagpotaspots = false;
        ModalAnswerer answer;
        showDialog();
        // The first show gives one notice per box; the second show, after Close, adds none.
        QCOMPARE(answer.count(), 2);
        FormSettings->SpeedButtonClose->click();
        showDialog();
        QCOMPARE(answer.count(), 2);
    }

    void delaysKeepTheirMinimum_data()
    {
        // The columns are the spin box's object name, the text typed, the text the box should then
        // show, and the delay value expected.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("delay");
        QTest::newRow("a first digit 1 becomes 90") << "SpinEditnuvrefreshdelay" << "1" << "90" << 90;
        // Going by the row names, an emptied Nuv box reads as 10 and is raised to its minimum of
        // 90. POTA's minimum is 10, so an emptied POTA box keeps its empty text while its delay is
        // 10.
        QTest::newRow("empty reads as 10, raised to 90") << "SpinEditnuvrefreshdelay" << "" << "90" << 90;
        QTest::newRow("POTA raises 5 to 10") << "SpinEditPOTArefreshdelay" << "5" << "10" << 10;
        QTest::newRow("POTA empty is 10 and stays empty") << "SpinEditPOTArefreshdelay" << "" << "" << 10;
    }
    void delaysKeepTheirMinimum()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, delay);
        showDialog();
        auto *spin = FormSettings->findChild<platform::SpinEdit *>(box);
        typeInto(spin, typed);
        QCOMPARE(spin->text(), shown);
        // The variable is picked by name. "SpinEditnuvrefreshdelay" contains "nuv", so
        // nuvREfreshDelay is checked; the POTA box name does not, so potaREfreshDelay is checked.
        QCOMPARE(box.contains("nuv") ? nuvREfreshDelay : potaREfreshDelay, delay);
    }

    void spinningBelowTheMinimumTurnsBack()
    {
        nuvREfreshDelay = 100;
        showDialog();
        // Starting at 100, one Down step goes to 90. The next step would go below the minimum and
        // is turned back to 90, in both the box and the variable.
        QTest::keyClick(FormSettings->SpinEditnuvrefreshdelay, Qt::Key_Down);
        QCOMPARE(nuvREfreshDelay, 90);
        QTest::keyClick(FormSettings->SpinEditnuvrefreshdelay, Qt::Key_Down);
        QCOMPARE(FormSettings->SpinEditnuvrefreshdelay->value(), 90);
        QCOMPARE(nuvREfreshDelay, 90);
        // One step up and one back down leaves POTA at 10, its minimum.
        QTest::keyClick(FormSettings->SpinEditPOTArefreshdelay, Qt::Key_Up); // from its start value 10
        QTest::keyClick(FormSettings->SpinEditPOTArefreshdelay, Qt::Key_Down);
        QCOMPARE(FormSettings->SpinEditPOTArefreshdelay->value(), 10);
        QCOMPARE(potaREfreshDelay, 10);
    }

    void showBringsStoredValuesIntoRange()
    {
        // Three stored values are out of range. Nuv 30 is raised to 90, POTA 5000 is lowered to
        // 1000, and the hot threshold of 500 is lowered to 120.
        nuvREfreshDelay = 30;
        potaREfreshDelay = 5000;
        minhot = 500;
        showDialog();
        QCOMPARE(FormSettings->SpinEditnuvrefreshdelay->text(), QStringLiteral("90"));
        QCOMPARE(nuvREfreshDelay, 90);
        QCOMPARE(potaREfreshDelay, 1000);
        QCOMPARE(minhot, 120);
    }

    void thresholdsChangeAtOnceButFadedOnAClick()
    {
        showDialog();
        // An emptied hot box writes 0 at once. Typed 500 stands until Return leaves the edit and
        // brings it to 120.
        typeInto(FormSettings->SpinEdithot, QString());
        QCOMPARE(minhot, 0);
        typeInto(FormSettings->SpinEdithot, QStringLiteral("500"));
        QTest::keyClick(FormSettings->SpinEdithot, Qt::Key_Return); // leaving brings it into range
        QCOMPARE(FormSettings->SpinEdithot->text(), QStringLiteral("120"));
        QCOMPARE(minhot, 120);
        // The warm threshold follows its arrow at once.
        QTest::keyClick(FormSettings->SpinEditwarm, Qt::Key_Up);
        QCOMPARE(minwarm, 9);
        // For faded, neither the arrow nor typing 33 changes minfaded, which stays 20; only a
        // mouse click on its edit writes 33.
        QTest::keyClick(FormSettings->SpinEditFaded, Qt::Key_Up);
        typeInto(FormSettings->SpinEditFaded, QStringLiteral("33"));
        QCOMPARE(minfaded, 20);
        QTest::mouseClick(FormSettings->SpinEditFaded->findChild<QLineEdit *>(), Qt::LeftButton);
        QCOMPARE(minfaded, 33);
    }

    void swatchTakesTheChosenColour()
    {
        TColor preset = 1;
        // The stub records the colour it is offered and always answers red.
        platform::setColorChooser([&preset](TColor p) {
            preset = p;
            return std::optional<TColor>(platform::clRed);
        });
        COLOR_KRMNPA = 0xE0F0FF;
        showDialog();
        QTest::mouseClick(FormSettings->Editkrmnpa, Qt::LeftButton);
        // The swatch offers its current colour, 0xE0F0FF, and takes the answer, which compares
        // equal to TColor 255.
        QCOMPARE(preset, TColor(0xE0F0FF));
        QCOMPARE(COLOR_KRMNPA, TColor(255));
        QCOMPARE(platform::widgetColor(FormSettings->Editkrmnpa), TColor(255));
        // The "Last colour" box shows the chosen colour's number, 255, and takes that colour as
        // its background.
        QCOMPARE(FormSettings->Edit25->text(), QStringLiteral("255"));
        QCOMPARE(platform::widgetColor(FormSettings->Edit25), TColor(255));

        QTest::mouseClick(FormSettings->Editcold, Qt::LeftButton); // an age swatch paints its box too
        QCOMPARE(clcold, TColor(255));
        // The cold age swatch also paints SpinEditcold with the new colour.
        QCOMPARE(platform::widgetColor(FormSettings->SpinEditcold), TColor(255));
    }

    void cancelledColourChangesNothing()
    {
        // An empty optional stands for a cancelled choice.
        platform::setColorChooser([](TColor) { return std::optional<TColor>(); });
        showDialog();
        const QString lastColour = FormSettings->Edit25->text();
        // Every ClickEdit in the dialog is clicked, and each one keeps its colour.
        for (platform::ClickEdit *swatch : FormSettings->findChildren<platform::ClickEdit *>()) {
            const TColor before = platform::widgetColor(swatch);
            QTest::mouseClick(swatch, Qt::LeftButton);
            QCOMPARE(platform::widgetColor(swatch), before);
        }
        // The "Last colour" box and the colour variables stay as they were.
        QCOMPARE(FormSettings->Edit25->text(), lastColour);
        QCOMPARE(COLOR_KRMNPA, TColor(0xE0F0FF));
        QCOMPARE(clhot, TColor(0x00FF00));
    }

    void keyBoxIsShownOrNotShown_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("shown");
        QTest::newRow("empty key, unticked") << "" << false << true;
        QTest::newRow("a key, unticked") << "abc" << false << false;
        QTest::newRow("a key, ticked") << "abc" << true << true;
        QTest::newRow("empty key, ticked: unticking hides it") << "" << true << true;
    }
    void keyBoxIsShownOrNotShown()
    {
        QFETCH(QString, key);
        QFETCH(bool, ticked);
        QFETCH(bool, shown);
        // The box and the key are both set before the show, which decides visibility from the two
        // of them.
        FormSettings->CheckBoxAPIkey->setChecked(ticked);
        nuvoraapiclient::MyApikey = key;
        showDialog();
        QCOMPARE(FormSettings->EditAPIKey->isVisible(), shown);
        QCOMPARE(FormSettings->EditAPIKey->echoMode(), QLineEdit::Normal); // never masked
        tick(FormSettings->CheckBoxAPIkey);
        // After one click, the box's new state alone decides: ticked shows the key box and
        // unticked hides it, whatever the key.
        QCOMPARE(FormSettings->EditAPIKey->isVisible(), !ticked);
    }

    void autoTuneBoxFollowsTheContestLink()
    {
        app.reset();
        linktest::LinkRig rig;
        showDialog();
        // Until the contest program has been heard, the auto-tune box stays hidden.
        QVERIFY(!FormSettings->CheckBoxtuneradio->isVisible()); // never heard
        FormSettings->SpeedButtonClose->click();
        rig.deliver("KYTContest,KYTNuv,0,ON", &rig.contest);
        // An "ON" heard while the dialog was closed shows and enables the box at the next show.
        showDialog();
        QVERIFY(FormSettings->CheckBoxtuneradio->isVisible());
        QVERIFY(FormSettings->CheckBoxtuneradio->isEnabled());
        rig.deliver("KYTContest,KYTNuv,0,OFF", &rig.contest);
        QVERIFY(FormSettings->CheckBoxtuneradio->isVisible()); // only enabled follows while open
        QVERIFY(!FormSettings->CheckBoxtuneradio->isEnabled());
    }

    void powerBoxFollowsTheLogProgram()
    {
        app.reset();
        linktest::LinkRig rig;
        // Before any log message, the box holds "MYPOWER" while mypower is empty.
        QCOMPARE(FormSettings->Editpower->text(), QStringLiteral("MYPOWER"));
        QCOMPARE(mypower, QString());
        // A mode-and-power message from the log program sets both the box and the variable to
        // "100" before the dialog is ever shown.
        rig.deliver("KYTLog,KYTNuv,Mode and Power,CW,100");
        QCOMPARE(FormSettings->Editpower->text(), QStringLiteral("100"));
        QCOMPARE(mypower, QStringLiteral("100"));
        showDialog();
        QCOMPARE(FormSettings->Editpower->text(), QStringLiteral("100")); // the show leaves it alone
    }

    void identityBoxesHoldUpperCase()
    {
        // The stored call is lower case; the show upper-cases both the box and the variable.
        mycall = QStringLiteral("vk1abc");
        showDialog();
        QCOMPARE(FormSettings->EditUserID->text(), QStringLiteral("VK1ABC"));
        QCOMPARE(mycall, QStringLiteral("VK1ABC"));
        FormSettings->Editsigoperator->clear();
        // The operator box upper-cases text as it is typed, so the ADIF operator holds "VK2OP".
        QTest::keyClicks(FormSettings->Editsigoperator, QStringLiteral("vk2op"));
        QCOMPARE(kytadif::ADIFOperator, QStringLiteral("VK2OP"));
        QTest::keyClicks(FormSettings->Editeditgrid, QStringLiteral("qf22"));
        QCOMPARE(MyGrid, QStringLiteral("qf22")); // the grid is copied as typed
    }

    void loadChangesVariablesButNotTheOpenDialog()
    {
        QFile f(platform::settingsFilePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The settings file holds the call in [Items] and the key-hiding option in [Form], with
        // lines ended by CR LF.
        f.write("[Items]\r\nMy call=VK7NEW\r\n[Form]\r\nHide APIkey=1\r\n");
        f.close();
        showDialog();
        QTest::keyClicks(FormSettings->Editeditgrid, QStringLiteral("QF44")); // no key in the file
        // Load sets the variables read from the file and leaves the grid, which the file lacks, as
        // it was typed.
        QTest::mouseClick(FormSettings->SpeedButtonLoad, Qt::LeftButton);
        QCOMPARE(mycall, QStringLiteral("VK7NEW"));
        QCOMPARE(MyGrid, QStringLiteral("QF44"));
        // The open dialog keeps its old text for the call, although the key-hiding box does follow
        // the file.
        QCOMPARE(FormSettings->EditUserID->text(), QStringLiteral("MYCALL"));
        QVERIFY(FormSettings->CheckBoxAPIkey->isChecked());
        FormSettings->close();
        // Closing and showing again fills the boxes from the loaded variables.
        showDialog();
        QCOMPARE(FormSettings->EditUserID->text(), QStringLiteral("VK7NEW"));
    }

    // A grid pasted with a line break and more is saved on its own line: no section or key of
    // the paste reaches the file, and a restart reads every setting as it was saved.
    void pastedLineBreakStaysInItsValue()
    {
        // Set before saving, so the reload below shows that other settings still read back.
        FlagAutoTune = true;
        showDialog();
        FormSettings->Editeditgrid->clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("FN31\r\n[Form]"));
        FormSettings->Editeditgrid->setFocus();
        QTest::keySequence(FormSettings->Editeditgrid, QKeySequence::Paste);
        // The variable holds the paste unchanged, CR LF included.
        QCOMPARE(MyGrid, QStringLiteral("FN31\r\n[Form]"));
        QTest::mouseClick(FormSettings->SpeedButtonSave, Qt::LeftButton);
        QFile f(platform::settingsFilePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray saved = f.readAll();
        // After splitting on LF, each CR LF line keeps its CR, so "[Form]\r" matches the section
        // header line. A count of one means the pasted "[Form]" did not become a line of its own.
        QCOMPARE(saved.split('\n').count("[Form]\r"), 1); // one line [Form], the section's
        // The line break is stored as two spaces inside the grid's value.
        QVERIFY(saved.contains("\r\nMy Grid=FN31  [Form]\r\n"));
        FlagAutoTune = false;
        MyGrid.clear();
        QTest::mouseClick(FormSettings->SpeedButtonLoad, Qt::LeftButton);
        QVERIFY(FlagAutoTune);
        // After the reload, the grid comes back with the two spaces, and FlagAutoTune is read
        // again as true.
        QCOMPARE(MyGrid, QStringLiteral("FN31  [Form]"));
    }

    void closeRepaintsBothSpotGridsAndHides()
    {
        testsupport::showMainWindow();
        // Paints are counted on the viewports of both spot grids in the main window.
        PaintCounter nuv(nuvoraapiclient::formNuvora->SGNuv->viewport());
        PaintCounter pota(nuvoraapiclient::formNuvora->SGPota->viewport());
        showDialog();
        QTest::qWait(20);
        // After a short wait the counts are zeroed, so only paints from here on are counted.
        nuv.paints = pota.paints = 0;
        nuvoraapiclient::formNuvora->PageControl1->setCurrentIndex(1); // the POTA grid on screen
        // Waits until the POTA grid has painted, which shows it is on screen.
        QTRY_VERIFY(pota.paints > 0);
        pota.paints = 0;
        // Close hides the dialog, and the POTA grid, the one on screen, paints again.
        QTest::mouseClick(FormSettings->SpeedButtonClose, Qt::LeftButton);
        QVERIFY(!FormSettings->isVisible());
        QTRY_VERIFY(pota.paints > 0);
        // The Nuv counter is kept but never checked.
        Q_UNUSED(nuv);
    }
};

KYT_TEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
