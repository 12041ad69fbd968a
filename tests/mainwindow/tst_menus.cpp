// The main window's menus as the operator uses them: the windows they show, help and the about
// box, the editor commands, the hidden audio-alert menu, the debug switch, the trace memo's pop-up,
// the spot grids' CSV files and the web look-ups.

#include "appfixture.h"
#include "filesizelimit.h"
#include "inifile.h"
#include "kytdebug.h"
#include "kytmisc.h"
#include "kytsounds.h"
#include "modalanswerer.h"
#include "nuvabout.h"
#include "nuvapi.h"
#include "nuvgrid.h"
#include "formnuvora.h"
#include "savedialog.h"
#include "services.h"
#include "settings.h"
#include "shell.h"
#include "testmain.h"
#include "udpinterface.h"
#include "useractions.h"
#include "widgets.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kytmisc;
using nuvoraapiclient::formNuvora;
using testsupport::ModalAnswerer;

namespace {

const services::Addresses kAddresses{"http://api.nuvora.test/api/", "http://nuvora.test", "https://api.pota.test",
                                     "https://pota.test", "https://qrz.test", "https://sota.test"};

// The notice Showparkdetails1 shows when the row's Sig is none of POTA, WWFF or SOTA as spelt
// there. webLookUps expects it with nothing opened, both for "SiOTA" and for lower-case "pota".
const QString kParkBox = QStringLiteral("Sorry only POTA, SOTA and WWFF");

} // namespace

// QTest runs init before and cleanup after each test function, so every test starts from its own
// fixture, a fixed clock, the main window shown and the look-up addresses set.
class TestMenus : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // A new fixture for each test. cleanup resets it, so shell requests, error boxes and
        // written files from one test are not seen by the next.
        m_app = std::make_unique<testsupport::AppFixture>();
        // The fixed UTC time fixes the date in the proposed CSV file names in
        // spotListCsvFiles_data, 2025-03-07.
        m_app->setUtc(testsupport::utc(QStringLiteral("2025-03-07T10:11:12Z")));
        // Both spot lists are switched off before the window is shown. This is why the Settings
        // row of windowsShownFromTheMenuBar expects notices.
        flagNuvoraSpots = Flagpotaspots = false;
        testsupport::showMainWindow();
        // The addresses are set after the main window is shown, so they are the ones the look-ups
        // use.
        services::setAddresses(kAddresses);
    }
    void cleanup()
    {
        // An empty chooser replaces the test's lambda. That lambda captures the test's locals by
        // reference and must not be called once they are gone.
        platform::setFileChooser({});
        m_app.reset();
    }

    void windowsShownFromTheMenuBar_data()
    {
        // Menu object names from the menu bar down to the item, in the form chooseMenuBarItem
        // takes them.
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("window");
        // The notices the window shows on its way (both lists are off here), each answered with OK.
        QTest::addColumn<QStringList>("notices");
        const QString noRefresh = QStringLiteral("No spots will be refresshed");
        // Two notices in all, across the two times the test chooses the item. The UDP and debug
        // windows show no box at all.
        QTest::newRow("Settings") << QStringList{"Settingsgeneral1"} << "settings" << QStringList{noRefresh, noRefresh};
        QTest::newRow("Display UDP interface") << QStringList{"est1", "DisplayUDPinterface1"} << "udp" << QStringList{};
        QTest::newRow("Display debug panel") << QStringList{"est1", "Displaydebugpanel1"} << "debug" << QStringList{};
    }
    void windowsShownFromTheMenuBar()
    {
        QFETCH(QStringList, path);
        QFETCH(QString, window);
        QFETCH(QStringList, notices);
        // The row's key picks the window to watch; any key other than "settings" or "udp" means
        // the debug panel.
        QWidget *w = window == "settings" ? static_cast<QWidget *>(settings::FormSettings)
                     : window == "udp"    ? static_cast<QWidget *>(udpinterface::FormUDPInterface)
                                          : static_cast<QWidget *>(kytdebug::FormDebug);
        // Answers each modal box with OK and records it, so the boxes can be read back through
        // seen() after both choices.
        ModalAnswerer answer(ModalAnswerer::Ok);
        // Hidden first, so the later visibility check proves the menu item showed it.
        QVERIFY(!w->isVisible());
        // chooseMenuBarItem returns false when the item cannot be reached;
        // nuvOptionsMenuStaysHidden relies on that.
        QVERIFY(testsupport::chooseMenuBarItem(formNuvora->MainMenu1, path));
        // Polls while events are processed, since the window may only appear after queued events
        // run.
        QTRY_VERIFY(w->isVisible());
        // Shown without waiting: the main window goes on working.
        QVERIFY(!QApplication::activeModalWidget());
        // Shown again while open: still the one window.
        QVERIFY(testsupport::chooseMenuBarItem(formNuvora->MainMenu1, path));
        // Choosing the item again leaves the same window visible rather than failing or opening a
        // second one.
        QTRY_VERIFY(w->isVisible());
        QStringList shown;
        // Every recorded box must be a plain notice: titled with the version string, its text
        // field disabled and window-coloured. The missing help file, by contrast, shows an error
        // colour.
        for (const testsupport::SeenBox &box : answer.seen()) {
            QCOMPARE(box.title, STR_Version);
            QVERIFY(!box.fieldEnabled);
            QCOMPARE(box.fieldColor, platform::clWindow);
            shown << box.text;
        }
        // Both order and count are compared, so an extra or missing box fails the row.
        QCOMPARE(shown, notices);
    }

    void nuvOptionsMenuStaysHidden()
    {
        // The menu exists but its menu-bar action is hidden. audioAlertMenu reaches it only by
        // popping it up directly.
        QVERIFY(!formNuvora->Options1->menuAction()->isVisible());
        // With the action hidden, the menu bar gives no way into the menu.
        QVERIFY(!testsupport::chooseMenuBarItem(formNuvora->MainMenu1, {"Options1"}));
    }

    void helpFileMissingSaysNotFound()
    {
        // The fixture's application object holds the help file name that Help1/About2 opens.
        auto *app = static_cast<platform::Application *>(QCoreApplication::instance());
        // A bare file name; the second half of the test shows it is looked for in DirApplication.
        app->setHelpFile(QStringLiteral("KYTNuv.chm"));
        {
            ModalAnswerer answer(ModalAnswerer::Ok);
            // About2 under Help1 opens the help file, while About1 shows the about box.
            QVERIFY(testsupport::chooseMenuBarItem(formNuvora->MainMenu1, {"Help1", "About2"}));
            // Exactly one box, titled with the help file's name, with an error-coloured field.
            QTRY_COMPARE(answer.count(), 1);
            QCOMPARE(answer.last().title, QStringLiteral("KYTNuv.chm"));
            QCOMPARE(answer.last().text, QStringLiteral("Not found"));
            QVERIFY(!answer.last().fieldEnabled);
            QCOMPARE(answer.last().fieldColor, clError);
        }
        // A missing file sends nothing to the shell.
        QVERIFY(m_app->shellRequests().isEmpty());

        // Beside the executable, the help file opens.
        QFile help(QDir(DirApplication).filePath(QStringLiteral("KYTNuv.chm")));
        // An empty file is enough; only its presence counts.
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.close();
        QVERIFY(testsupport::chooseMenuBarItem(formNuvora->MainMenu1, {"Help1", "About2"}));
        // The shell is given the full path of the file beside the executable.
        QTRY_COMPARE(m_app->shellRequests(), QStringList{help.fileName()});
        // Cleared so the help file name does not outlast this test.
        app->setHelpFile(QString());
    }

    void aboutBoxHasNoOkButtonOnlyAtItsFirstShowing()
    {
        // One entry per showing: whether the OK button was visible.
        QList<bool> okShown;
        QString version;
        // CloseBox makes the answerer close the box itself. This lets the first showing, which has
        // no OK button, still be dismissed.
        ModalAnswerer answer(ModalAnswerer::CloseBox);
        bool pictureShown = false;
        // Runs while the box is up, so its widgets are read as they are shown.
        answer.setOnShown([&] {
            okShown << nuvabout::AboutBox->BitBtn1->isVisible();
            version = nuvabout::AboutBox->Version->text();
            pictureShown = !nuvabout::AboutBox->ProgramIcon->pixmap().isNull();
        });
        QVERIFY(testsupport::chooseMenuBarItem(formNuvora->MainMenu1, {"Help1", "About1"}));
        // The first showing has been seen once.
        QTRY_COMPARE(okShown.size(), 1);
        // Waits for the box to close before the second choice, so that choice opens it anew.
        QTRY_VERIFY(!nuvabout::AboutBox->isVisible());
        // On the second showing the hook presses OK itself, proving the button both shows and
        // closes the box.
        answer.setOnShown([&] {
            okShown << nuvabout::AboutBox->BitBtn1->isVisible();
            QTest::mouseClick(nuvabout::AboutBox->BitBtn1, Qt::LeftButton);
        });
        QVERIFY(testsupport::chooseMenuBarItem(formNuvora->MainMenu1, {"Help1", "About1"}));
        // false then true: the OK button is hidden at the first showing only.
        QTRY_COMPARE(okShown, (QList<bool>{false, true}));
        // The version label holds the same string the notice boxes use as their title.
        QCOMPARE(version, STR_Version);
        QVERIFY(pictureShown);
        QTRY_VERIFY(!nuvabout::AboutBox->isVisible());
    }

    void editSettingsFileOpensTheFileInUse()
    {
        // Before the first save there is no file yet: the settings in use are written to open.
        const QString file = platform::settingsFilePath();
        // The fixture starts without a settings file, so the first choice must write one.
        QVERIFY(!QFileInfo::exists(file));
        // A value that must appear in the file written before it opens.
        mycall = QStringLiteral("VK4EDIT");
        QVERIFY(testsupport::chooseMenuBarItem(formNuvora->MainMenu1, {"est1", "Edit2", "EditKYTnuviniNotepad1"}));
        // The editor command, one space, and the path with native separators. The same request is
        // expected both times.
        const QString request = Notepadeditor + QLatin1Char(' ') + QDir::toNativeSeparators(file);
        QTRY_COMPARE(m_app->shellRequests(), QStringList{request});
        QVERIFY(QFileInfo(file).isAbsolute());
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Settings lines are written as key=value and end in CRLF.
        QVERIFY(written.readAll().contains("My call=VK4EDIT\r\n"));
        written.close();

        // A file that is there is opened as it stands, not saved over.
        mycall = QStringLiteral("VK4LATER");
        QVERIFY(testsupport::chooseMenuBarItem(formNuvora->MainMenu1, {"est1", "Edit2", "EditKYTnuviniNotepad1"}));
        // The second choice sends the same request again.
        QTRY_COMPARE(m_app->shellRequests(), (QStringList{request, request}));
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The value changed after the first write is absent, so the existing file was not written
        // over.
        QVERIFY(!written.readAll().contains("VK4LATER"));
    }

    void editChosenFile_data()
    {
        // The menu item under est1/Edit2 that asks for a file to edit.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("filterIndex");
        // The csv item opens the dialog at filter index 0, the text item at index 2, over the same
        // filter string.
        QTest::newRow("csv") << "EditcsvfileNotepad1" << "Select Nuvora csv File" << 0;
        QTest::newRow("txt") << "EdittxtfileNotepad1" << "Select text file" << 2;
    }
    void editChosenFile()
    {
        QFETCH(QString, item);
        QFETCH(QString, title);
        QFETCH(int, filterIndex);
        // The blank in the name shows that the editor command joins editor and path with one space
        // and no quoting.
        const QString chosen = QDir(Dirfiles).filePath(QStringLiteral("my notes.txt"));
        QList<platform::FileDialogRequest> asked;
        QString answer;
        // Each dialog request is recorded, and answer is returned as the chosen file. An empty
        // answer stands for a cancelled dialog.
        platform::setFileChooser([&](const platform::FileDialogRequest &r) {
            asked << r;
            return answer;
        });
        // Cancelled: no editor.
        QVERIFY(testsupport::chooseMenuBarItem(formNuvora->MainMenu1, {"est1", "Edit2", item}));
        // The dialog is asked for even when it ends with no file.
        QTRY_COMPARE(asked.size(), 1);
        QVERIFY(m_app->shellRequests().isEmpty());
        answer = chosen;
        QVERIFY(testsupport::chooseMenuBarItem(formNuvora->MainMenu1, {"est1", "Edit2", item}));
        // Once a file is chosen, the editor is started on it.
        QTRY_COMPARE(m_app->shellRequests(), QStringList{Notepadeditor + QLatin1Char(' ') + chosen});
        // One dialog for each choice of the item, two in all.
        QCOMPARE(asked.size(), 2);
        for (const auto &r : asked) {
            QCOMPARE(r.kind, platform::FileDialogRequest::Open);
            QCOMPARE(r.title, title);
            // No proposed file name, and the dialog starts in Dirfiles.
            QCOMPARE(r.fileName, QString());
            QCOMPARE(r.directory, Dirfiles);
            QCOMPARE(r.filterIndex, filterIndex);
            // The filter is description|pattern pairs; filterIndex from the row picks which pair
            // is shown first.
            QCOMPARE(r.filter, QStringLiteral("csv files|*.csv|all files|*.txt|Adif file|*.adi"));
        }
    }

    void potaLogEditWithoutImportedFileAsksForATextFile()
    {
        // Button2 on the POTA log tab edits the imported scrape file.
        TformNuvora *f = formNuvora;
        f->PageControl1->setCurrentWidget(f->TabSheetPOTAlog);
        // With no imported file recorded, the button has to ask for one.
        POTAscraprefile.clear();
        const QString chosen = QDir(Dirfiles).filePath(QStringLiteral("scraped.txt"));
        QList<platform::FileDialogRequest> asked;
        platform::setFileChooser([&](const platform::FileDialogRequest &r) {
            asked << r;
            return chosen;
        });
        // The dialog and the shell request both happen within the click, so plain QCOMPARE is used
        // without polling.
        QTest::mouseClick(f->Button2, Qt::LeftButton);
        QCOMPARE(asked.size(), 1);
        // The same title and filter index as the EdittxtfileNotepad1 menu item.
        QCOMPARE(asked[0].title, QStringLiteral("Select text file"));
        QCOMPARE(asked[0].filterIndex, 2);
        QCOMPARE(m_app->shellRequests(), QStringList{Notepadeditor + QLatin1Char(' ') + chosen});
    }

    void audioAlertMenu()
    {
        // Popped up directly, since its menu-bar action is hidden.
        QMenu *options = formNuvora->Options1;
        // The flags are set before the popup so the check marks can be compared with them.
        kytsounds::Flag_sound = true;
        nuvapi::FlagSoundPOTA = true;
        options->popup(formNuvora->mapToGlobal(QPoint(10, 10)));
        QVERIFY(options->isVisible());
        // ONAudio1 shows Flag_sound's state once the menu is up.
        QVERIFY(formNuvora->ONAudio1->isChecked());
        // Opening the submenu shows the flags; ticking "All" ticks the five programme items.
        QVERIFY(testsupport::chooseMenuItem(options, {"Audioalerts2", "AllAudio1"}));
        QVERIFY(formNuvora->POTAAudio1->isChecked()); // set from its flag when the submenu opened
        // AllAudio1 started unset, so this choice set it and, with it, every programme flag below.
        QVERIFY(nuvapi::FlagSoundALL);
        for (bool flag : {nuvapi::FlagSoundSiginlog, nuvapi::FlagSoundPOTA, nuvapi::FlagSoundSOTA,
                          nuvapi::FlagSoundSiOTA, nuvapi::FlagSoundWWFF})
            QVERIFY(flag);
        QVERIFY(kytsounds::Flag_sound); // "ON" is not touched

        // Unticking "All" leaves the five as they are; each item flips its own flag.
        options->popup(formNuvora->mapToGlobal(QPoint(10, 10)));
        // A second choice of AllAudio1 toggles it back.
        QVERIFY(testsupport::chooseMenuItem(options, {"Audioalerts2", "AllAudio1"}));
        QVERIFY(!nuvapi::FlagSoundALL);
        // Still set from the first choice: clearing All does not clear the programme flags.
        QVERIFY(nuvapi::FlagSoundWWFF);
        options->popup(formNuvora->mapToGlobal(QPoint(10, 10)));
        // WWFFAudio1 flips only its own flag.
        QVERIFY(testsupport::chooseMenuItem(options, {"Audioalerts2", "WWFFAudio1"}));
        QVERIFY(!nuvapi::FlagSoundWWFF);
        options->popup(formNuvora->mapToGlobal(QPoint(10, 10)));
        // ONAudio1 flips Flag_sound, which stayed true through the All choices.
        QVERIFY(testsupport::chooseMenuItem(options, {"Audioalerts2", "ONAudio1"}));
        QVERIFY(!kytsounds::Flag_sound);
    }

    void debugSwitchTurnsDebugOnAndGreysItself()
    {
        TformNuvora *f = formNuvora;
        // Edit1, the debug switch, sits on TabSheet3.
        f->PageControl1->setCurrentWidget(f->TabSheet3);
        // Debug starts off, so the click's effect can be seen.
        flag_debug = false;
        // A click, not typing, switches debug on.
        QTest::mouseClick(f->Edit1, Qt::LeftButton);
        QVERIFY(flag_debug);
        // Once used, the switch greys itself out.
        QVERIFY(!f->Edit1->isEnabled());
        // Debug switched off elsewhere: the next tab change makes the switch usable again.
        flag_debug = false;
        // Any tab change re-reads flag_debug; with debug off the switch is enabled again.
        f->PageControl1->setCurrentIndex(0);
        QVERIFY(f->Edit1->isEnabled());
        // Its text cannot be changed.
        f->PageControl1->setCurrentWidget(f->TabSheet3);
        // The switch takes focus, but typed keys leave its fixed text as it is.
        f->Edit1->setFocus();
        QTest::keyClicks(f->Edit1, QStringLiteral("xyz"));
        QCOMPARE(f->Edit1->text(), QStringLiteral("Set debug to display messages"));
    }

    void traceMemoPopup()
    {
        TformNuvora *f = formNuvora;
        f->PageControl1->setCurrentWidget(f->TabSheet3);
        // The context menu is opened on the memo's viewport, where mouse events arrive.
        QWidget *memo = f->Memo1->viewport();
        // Load and Save use this fixed file in Dirfiles without asking through a dialog.
        const QString dump = Dirfiles + QStringLiteral("/URLAPI Response.txt");

        // Load from a dump that does not exist: the error box, the memo keeps its lines.
        platform::setMemoLines(f->Memo1, {QStringLiteral("one"), QStringLiteral("two")});
        // The dump has not been written yet, so loading it fails.
        QVERIFY(testsupport::chooseMenuItem(testsupport::openContextMenu(memo), {"Loadfromfile1"}));
        // errorBoxes collects the text of each error box shown.
        QTRY_COMPARE(testsupport::errorBoxes().size(), 1);
        QCOMPARE(platform::memoLines(f->Memo1), (QStringList{"one", "two"}));

        // Save writes each memo line followed by CRLF, the last line included.
        QVERIFY(testsupport::chooseMenuItem(testsupport::openContextMenu(memo), {"Savetofile1"}));
        QFile file(dump);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("one\r\ntwo\r\n"));
        file.close();

        QVERIFY(testsupport::chooseMenuItem(testsupport::openContextMenu(memo), {"Clear1"}));
        // Clear empties the memo, so the next load has to bring the lines back from the file.
        QVERIFY(f->Memo1->toPlainText().isEmpty());
        QVERIFY(testsupport::chooseMenuItem(testsupport::openContextMenu(memo), {"Loadfromfile1"}));
        // Loading the file written above restores both lines.
        QCOMPARE(platform::memoLines(f->Memo1), (QStringList{"one", "two"}));

        // A line break at the caret, or in place of the selection.
        QTextCursor c = f->Memo1->textCursor();
        // In "one", position 1 is before "n" and position 2 after it, so the selection is "n".
        c.setPosition(1);
        c.setPosition(2, QTextCursor::KeepAnchor);
        f->Memo1->setTextCursor(c);
        QVERIFY(testsupport::chooseMenuItem(testsupport::openContextMenu(memo), {"InsertCRLFatcursorpoistion1"}));
        // The selected "n" is replaced by a line break: "one" becomes "o" and "e", and "two" is
        // untouched.
        QCOMPARE(platform::memoLines(f->Memo1), (QStringList{"o", "e", "two"}));
    }

    // A dump that opens but whose read fails: what was read is not the file, so the memo keeps its
    // lines and the error box says why.
    void traceMemoLoadThatFailsWhileReadingSaysSo()
    {
#ifndef Q_OS_LINUX
        // Skipped on other systems, since a file that opens but fails to read is made here from a
        // Linux path.
        QSKIP("needs a file that opens but cannot be read");
#else
        TformNuvora *f = formNuvora;
        f->PageControl1->setCurrentWidget(f->TabSheet3);
        const QString dump = Dirfiles + QStringLiteral("/URLAPI Response.txt");
        // Opens, but its first bytes (address 0) cannot be read.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), dump));
        platform::setMemoLines(f->Memo1, {QStringLiteral("one"), QStringLiteral("two")});
        // Earlier boxes are cleared, so the single box counted belongs to this load.
        testsupport::errorBoxes().clear();
        QVERIFY(testsupport::chooseMenuItem(testsupport::openContextMenu(f->Memo1->viewport()), {"Loadfromfile1"}));
        QTRY_COMPARE(testsupport::errorBoxes().size(), 1);
        // The message starts with "Cannot read file", the quoted path, a full stop and a blank.
        // QVERIFY2 prints the whole message if the check fails.
        QVERIFY2(testsupport::errorBoxes().first().startsWith(QStringLiteral("Cannot read file \"%1\". ").arg(dump)),
                 qPrintable(testsupport::errorBoxes().first()));
        // Nothing read is put in the memo.
        QCOMPARE(platform::memoLines(f->Memo1), (QStringList{"one", "two"}));
#endif
    }

    // A memo dump that does not fit on the disk is an error, and leaves no part of itself.
    void traceMemoSaveThatFailsShowsTheErrorBox()
    {
        TformNuvora *f = formNuvora;
        f->PageControl1->setCurrentWidget(f->TabSheet3);
        const QString dump = Dirfiles + QStringLiteral("/URLAPI Response.txt");
        // Twenty lines of 200 characters, plus CRLF each: 20 × 202 = 4040 bytes, well over the
        // 1024-byte limit set below.
        platform::setMemoLines(f->Memo1, QStringList(20, QString(200, 'm')));
        testsupport::errorBoxes().clear();
        bool chosen = false;
        {
            // The limit holds only inside this block and is lifted when the block ends, before the
            // checks run. If no limit can be set, the test is skipped.
            const testsupport::FileSizeLimit limit(1024);
            if (!limit.available())
                QSKIP("no file size limit to make the write fail");
            // The result is kept and checked only after the limit has been lifted.
            chosen = testsupport::chooseMenuItem(testsupport::openContextMenu(f->Memo1->viewport()), {"Savetofile1"});
        }
        QVERIFY(chosen);
        QTRY_COMPARE(testsupport::errorBoxes().size(), 1);
        // The failed save leaves no file of that name behind.
        QVERIFY(!QFile::exists(dump));
    }

    void webLookUps_data()
    {
        // "nuv" fills the Nuvora grid, "pota" the POTA spot grid; any other value types the call
        // into the call field.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("sig");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("opened"); // empty: nothing opened
        QTest::addColumn<QString>("box");    // the notice shown, if any

        // QRZ look-ups put the call after /db/.
        QTest::newRow("Nuvora QRZ") << "nuv" << "POTA" << "XX-0001" << "WW0WWW" << "LookupcallonQRZ1"
                                    << "https://qrz.test/db/WW0WWW" << "";
        // Slashes between call parts stay as separators.
        QTest::newRow("QRZ keeps slashes") << "nuv" << "POTA" << "XX-0001" << "WW5/WW0WWW/P" << "LookupcallonQRZ1"
                                           << "https://qrz.test/db/WW5/WW0WWW/P" << "";
        // An empty call opens nothing and shows no notice.
        QTest::newRow("Nuvora QRZ, no call") << "nuv" << "POTA" << "XX-0001" << "" << "LookupcallonQRZ1" << ""
                                             << "";
        QTest::newRow("POTA QRZ") << "pota" << "" << "XX-0009" << "KK1KK" << "miOpenQRZ"
                                  << "https://qrz.test/db/KK1KK" << "";
        QTest::newRow("POTA park") << "pota" << "" << "XX-0009" << "KK1KK" << "miOpenPotaApp"
                                   << "https://pota.test/#/park/XX-0009" << "";
        // An empty park reference opens nothing.
        QTest::newRow("POTA park, no site") << "pota" << "" << "" << "KK1KK" << "miOpenPotaApp" << "" << "";
        QTest::newRow("park by Sig POTA") << "nuv" << "POTA" << "XX-0001" << "WW0WWW" << "Showparkdetails1"
                                          << "https://pota.test/#/park/XX-0001" << "";
        // WWFF parks are looked up through the second base address, with the reference as the
        // actPark query value.
        QTest::newRow("park by Sig WWFF") << "nuv" << "WWFF" << "XXFF-0001" << "WW0WWW" << "Showparkdetails1"
                                          << "http://nuvora.test/getPark.php?actPark=XXFF-0001" << "";
        QTest::newRow("park by Sig SOTA") << "nuv" << "SOTA" << "XX/AA-001" << "WW0WWW" << "Showparkdetails1"
                                          << "https://sota.test/en/summit/XX/AA-001" << "";
        QTest::newRow("park by Sig SiOTA") << "nuv" << "SiOTA" << "VK-AAA1" << "WW0WWW" << "Showparkdetails1" << ""
                                           << kParkBox;
        // "pota" in lower case does not match POTA and gets the notice.
        QTest::newRow("Sig compared exactly") << "nuv" << "pota" << "XX-0001" << "WW0WWW" << "Showparkdetails1"
                                              << "" << kParkBox;
        // An empty site shows no notice, even with a Sig that would otherwise get one.
        QTest::newRow("park, empty site") << "nuv" << "SiOTA" << "" << "WW0WWW" << "Showparkdetails1" << "" << "";
        // The statistics address uses the base call: "WW0WWW/P" drops its suffix and gives WW0WWW.
        QTest::newRow("statistics, suffix") << "panel" << "" << "" << "WW0WWW/P" << "Lookupactivatorstatus1"
                                            << "https://api.pota.test/stats/user/WW0WWW" << "";
        // "W/WW0WWW" drops its short prefix, leaving WW0WWW.
        QTest::newRow("statistics, short prefix") << "panel" << "" << "" << "W/WW0WWW" << "Lookupactivatorstatus1"
                                                  << "https://api.pota.test/stats/user/WW0WWW" << "";
        // A value from the spot data is one path segment or one query value, whatever it holds;
        // a "/" stays only where it separates the parts the address is built from.
        QTest::newRow("WWFF site is one query value")
            << "nuv" << "WWFF" << "VKFF-0001&x=1#frag" << "WW0WWW" << "Showparkdetails1"
            << "http://nuvora.test/getPark.php?actPark=VKFF-0001%26x%3D1%23frag" << "";
        // Blank, slash, plus and percent are escaped. The "%41" becomes "%2541", so it is not read
        // as an escape.
        QTest::newRow("WWFF site with blank, percent, plus and slash")
            << "nuv" << "WWFF" << "XX FF/1+2%41" << "WW0WWW" << "Showparkdetails1"
            << "http://nuvora.test/getPark.php?actPark=XX%20FF%2F1%2B2%2541" << "";
        // The SOTA reference keeps its "/" as a separator, while "?" and "#" are escaped.
        QTest::newRow("SOTA reference keeps its separator only")
            << "nuv" << "SOTA" << "W7A/AE-001?x#y" << "WW0WWW" << "Showparkdetails1"
            << "https://sota.test/en/summit/W7A/AE-001%3Fx%23y" << "";
        // A POTA park reference is one segment, with its slashes escaped as %2F.
        QTest::newRow("POTA park is one segment") << "pota" << "" << "XX-0009/../a?b#c" << "KK1KK" << "miOpenPotaApp"
                                                  << "https://pota.test/#/park/XX-0009%2F..%2Fa%3Fb%23c" << "";
        QTest::newRow("park by Sig POTA, odd site") << "nuv" << "POTA" << "XX-0001#x" << "WW0WWW" << "Showparkdetails1"
                                                    << "https://pota.test/#/park/XX-0001%23x" << "";
        // The call's "/" stays, while "?", "&" and "#" inside its parts are escaped.
        QTest::newRow("QRZ call parts") << "pota" << "" << "XX-0009" << "WW5/KK1KK?a&b#c" << "miOpenQRZ"
                                        << "https://qrz.test/db/WW5/KK1KK%3Fa%26b%23c" << "";
        QTest::newRow("statistics, odd call") << "panel" << "" << "" << "WW0W#W?x" << "Lookupactivatorstatus1"
                                              << "https://api.pota.test/stats/user/WW0W%23W%3Fx" << "";
        // A "." or ".." part is no path segment: the value stays one segment, and a value of dots
        // alone, which would name the page above, opens nothing.
        QTest::newRow("QRZ call with dot parts") << "pota" << "" << "XX-0009" << "VK3/../../evil" << "miOpenQRZ"
                                                 << "https://qrz.test/db/VK3%2F..%2F..%2Fevil" << "";
        // A single "." part likewise turns the whole reference into one segment.
        QTest::newRow("SOTA reference with a dot part")
            << "nuv" << "SOTA" << "W7A/./AE-001" << "WW0WWW" << "Showparkdetails1"
            << "https://sota.test/en/summit/W7A%2F.%2FAE-001" << "";
        // A call of ".." alone opens nothing and shows no notice.
        QTest::newRow("QRZ call of dots alone") << "nuv" << "POTA" << "XX-0001" << ".." << "LookupcallonQRZ1" << ""
                                                << "";
        QTest::newRow("SOTA reference of a dot alone") << "nuv" << "SOTA" << "." << "WW0WWW" << "Showparkdetails1"
                                                       << "" << "";
        // The base call left after dropping "W/" is "..", so nothing opens.
        QTest::newRow("statistics, base call of dots") << "panel" << "" << "" << "W/.." << "Lookupactivatorstatus1"
                                                       << "" << "";
    }
    void webLookUps()
    {
        QFETCH(QString, from);
        QFETCH(QString, sig);
        QFETCH(QString, site);
        QFETCH(QString, call);
        QFETCH(QString, item);
        QFETCH(QString, opened);
        QFETCH(QString, box);
        TformNuvora *f = formNuvora;
        QWidget *target = nullptr;
        if (from == "nuv") {
            // Row 1 gets the Sig, site and call, and every other cell its column number.
            fillRow(f->SGNuv, {{nuvgrid::kClass, sig}, {nuvgrid::kID, site}, {nuvgrid::kCallsign, call}});
            // Clicking the frequency cell of row 1 selects that row for the look-ups.
            QVERIFY(testsupport::clickGridCell(f->SGNuv, nuvgrid::kFrequency, 1));
            target = f->SGNuv->viewport();
        } else if (from == "pota") {
            // The POTA grid's tab is made current before its cell is clicked.
            f->PageControl1->setCurrentWidget(f->TabSheetPOTAspots);
            fillRow(f->SGPota, {{nuvgrid::kpotaID, site}, {nuvgrid::kpotaActivator, call}});
            QVERIFY(testsupport::clickGridCell(f->SGPota, nuvgrid::kpotaFrequency, 1));
            target = f->SGPota->viewport();
        } else {
            f->Editspotcall->setText(call);
            target = f->Editspotcall;
        }
        // Answers any notice with OK so it can be checked.
        ModalAnswerer answer(ModalAnswerer::Ok);
        QVERIFY(testsupport::chooseMenuItem(testsupport::openContextMenu(target), {item}));
        // Polls for the expected number of boxes; with no notice expected, the count must be zero.
        QTRY_COMPARE(answer.count(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty()) {
            QCOMPARE(answer.last().title, STR_Version);
            QCOMPARE(answer.last().text, box);
            QCOMPARE(answer.last().fieldColor, platform::clWindow);
        }
        // Exactly the expected address is sent to the shell, or nothing at all.
        QCOMPARE(m_app->shellRequests(), opened.isEmpty() ? QStringList() : QStringList{opened});
        // The browser gets the address as built: no escape undone, nothing added, and no "." or
        // ".." segment that would lead it out of the look-up's path.
        if (!opened.isEmpty()) {
            // The shell request is parsed back into a URL.
            const QUrl url = platform::classifyShellRequest(opened, {}, {}).url;
            // Re-encoding the URL gives the same text, so no escape was undone or added.
            QCOMPARE(url.toString(QUrl::FullyEncoded), opened);
            // Normalising path segments changes nothing, so no "." or ".." segment is left.
            QCOMPARE(url.adjusted(QUrl::NormalizePathSegments), url);
        }
    }

    void lookUpsWithoutSelectedRowDoNothing()
    {
        TformNuvora *f = formNuvora;
        // A SiOTA row, which would show the notice if it were selected.
        fillRow(f->SGNuv, {{nuvgrid::kClass, "SiOTA"}, {nuvgrid::kID, "VK-AAA1"}, {nuvgrid::kCallsign, "WW0WWW"}});
        // fillRow leaves only rows 0 and 1, so row 5 does not exist.
        nuvgrid::SGnuvselectedRow = 5; // left beyond the end after the list got shorter
        ModalAnswerer answer(ModalAnswerer::Ok);
        for (const char *item : {"LookupcallonQRZ1", "Showparkdetails1"})
            QVERIFY(testsupport::chooseMenuItem(testsupport::openContextMenu(f->SGNuv->viewport()), {item}));
        QVERIFY(m_app->shellRequests().isEmpty());
        // Not even the park notice is shown.
        QCOMPARE(answer.count(), 0);
        // The statistics item cannot be chosen while the call field is empty.
        f->Editspotcall->clear();
        // chooseMenuItem returns false because the item cannot be chosen.
        QVERIFY(!testsupport::chooseMenuItem(testsupport::openContextMenu(f->Editspotcall), {"Lookupactivatorstatus1"}));
    }

    void spotListCsvFiles_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("saveItem");
        QTest::addColumn<QString>("loadItem");
        QTest::addColumn<QString>("saveTitle");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("loadTitle");
        // Save asks for a name with the date from the fixed clock in it.
        QTest::newRow("Nuvora") << "nuv" << "Spotlist1" << "savelogas2" << "Loadfromcsvfile1" << "Save Nuvora data"
                                << "nuvoraspots 2025-03-07.csv" << "Select Nuvora csv File";
        // The POTA grid uses its own menu and items, and the dialog titles say POTA.
        QTest::newRow("POTA") << "pota" << "Spotlist2" << "SaveGrid1" << "Loadgrid1" << "Save POTA data"
                              << "POTAspots 2025-03-07.csv" << "Select Pota csv File";
    }
    void spotListCsvFiles()
    {
        QFETCH(QString, grid);
        QFETCH(QString, menu);
        QFETCH(QString, saveItem);
        QFETCH(QString, loadItem);
        QFETCH(QString, saveTitle);
        QFETCH(QString, proposed);
        QFETCH(QString, loadTitle);
        TformNuvora *f = formNuvora;
        // The key picks the grid. The Nuvora grid's tab is index 0 and the POTA grid's tab is
        // index 1.
        StringGrid *g = grid == "nuv" ? f->SGNuv : f->SGPota;
        f->PageControl1->setCurrentIndex(grid == "nuv" ? 0 : 1);
        // A comma, double quotes and an apostrophe must survive the CSV round trip unchanged.
        fillRow(g, {{3, "a,b"}, {4, "say \"hi\""}, {5, "it's"}});
        // A snapshot of the whole grid, to compare with what a load brings back.
        const StringTable saved = g->table();

        QList<platform::FileDialogRequest> asked;
        QString answer;
        // Records each dialog request and returns answer; an empty answer is a cancelled dialog.
        platform::setFileChooser([&](const platform::FileDialogRequest &r) {
            asked << r;
            return answer;
        });
        // Cancelled: nothing written.
        QVERIFY(testsupport::chooseMenuItem(testsupport::openContextMenu(g->viewport()), {menu, saveItem}));
        // The dialog is asked for within the menu choice.
        QCOMPARE(asked.size(), 1);
        // Cancelling writes nothing, and Dirfiles starts empty in each test.
        QVERIFY(QDir(Dirfiles).isEmpty());
        QCOMPARE(asked[0].kind, platform::FileDialogRequest::Save);
        QCOMPARE(asked[0].title, saveTitle);
        QCOMPARE(asked[0].fileName, proposed);
        QCOMPARE(asked[0].directory, Dirfiles);
        // Save dialogs open at filter index 4, while load dialogs open at index 0.
        QCOMPARE(asked[0].filterIndex, 4);

        // A name typed without extension is saved under that name.
        answer = QDir(Dirfiles).filePath(QStringLiteral("spots"));
        QVERIFY(testsupport::chooseMenuItem(testsupport::openContextMenu(g->viewport()), {menu, saveItem}));
        QVERIFY(QFileInfo::exists(answer));

        // Only row 0 is kept, so the data row must come back from the file.
        g->setRowCount(1);
        answer.clear();
        QVERIFY(testsupport::chooseMenuItem(testsupport::openContextMenu(g->viewport()), {menu, loadItem}));
        // A cancelled load leaves the grid as it was.
        QCOMPARE(g->rowCount(), 1);
        QCOMPARE(asked.last().kind, platform::FileDialogRequest::Open);
        QCOMPARE(asked.last().title, loadTitle);
        QCOMPARE(asked.last().fileName, QString());
        QCOMPARE(asked.last().directory, Dirfiles);
        QCOMPARE(asked.last().filterIndex, 0);

        answer = QDir(Dirfiles).filePath(QStringLiteral("spots"));
        QVERIFY(testsupport::chooseMenuItem(testsupport::openContextMenu(g->viewport()), {menu, loadItem}));
        // Loading the saved file restores the row count and every cell of every row.
        QCOMPARE(g->rowCount(), saved.rowCount());
        for (int r = 0; r < saved.rowCount(); ++r)
            QCOMPARE(g->table().row(r), saved.row(r));
    }

private:
    // Made in init and destroyed in cleanup, so each test has its own.
    std::unique_ptr<testsupport::AppFixture> m_app;

    // One data row with the given cells; every other cell holds its column's number.
    static void fillRow(StringGrid *grid, const QList<std::pair<int, QString>> &cells)
    {
        // Row 0 is left as it is; row 1 is the single data row.
        grid->setRowCount(2);
        for (int c = 0; c < grid->colCount(); ++c)
            grid->setCell(c, 1, QString::number(c));
        for (const auto &[col, text] : cells)
            grid->setCell(col, 1, text);
    }
};

KYT_TEST_MAIN(TestMenus)
#include "tst_menus.moc"
