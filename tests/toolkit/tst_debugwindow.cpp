// The test and debugging window: its trace lines, the memo's clear and save commands, its menus
// and buttons.

#include "appfixture.h"
#include "kytdebug.h"
#include "kytmisc.h"
#include "modalanswerer.h"
#include "savedialog.h"
#include "settings.h"
#include "testmain.h"
#include "tracememo.h"
#include "useractions.h"
#include "widgets.h"

#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>

using kytdebug::FormDebug;
using testsupport::ModalAnswerer;

// The init and cleanup slots give every test its own AppFixture and drop it afterwards.
class TestDebugWindow : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_app = std::make_unique<testsupport::AppFixture>();
        // The clock is pinned, so every expected trace line shows 07:05:09 and the proposed file
        // name shows 2024-03-09.
        m_app->setUtc(testsupport::utc(QStringLiteral("2024-03-09T07:05:09Z")));
    }
    void cleanup()
    {
        // The chooser is reset before the fixture goes, so no lambda that captured a finished
        // test's locals by reference stays installed.
        platform::setFileChooser({});
        m_app.reset();
    }

    void startsHiddenEmptyAndWithItsCaption()
    {
        QVERIFY(!FormDebug->isVisible());
        QVERIFY(FormDebug->Memo11->toPlainText().isEmpty());
        QCOMPARE(FormDebug->windowTitle(), QStringLiteral("KYTNuv: test and debugging 0.4.4"));
    }

    void memoShowsItsLinesInTheFixedPitchFontOnceShown()
    {
        // The line is added before the window is shown, and it must still be in the memo once the
        // window appears.
        FormDebug->Addtomemo(QStringLiteral("written while hidden"));
        FormDebug->show();
        QVERIFY(QTest::qWaitForWindowExposed(FormDebug));
        QCOMPARE(FormDebug->Memo11->font().families(), QStringList{QStringLiteral("Courier New")});
        QCOMPARE(FormDebug->Memo11->font().pointSize(), 9);
        QVERIFY(FormDebug->Memo11->font().styleStrategy() & QFont::PreferNoShaping); // long lines paint fast
        QCOMPARE(platform::memoLines(FormDebug->Memo11), QStringList{QStringLiteral("written while hidden")});
    }

    void debugLine_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        // The source gets six spaces appended and is then cut to 12 characters: "UDP" becomes
        // nine, and a 14-letter source becomes 20 and is cut to its first 12. Then come ": ", the
        // time, a blank and the text up to its first LF.
        QTest::newRow("short source padded") << "UDP" << "hello" << "UDP      : 07:05:09 hello";
        QTest::newRow("empty source") << "" << "x" << "      : 07:05:09 x";
        QTest::newRow("long source cut at 12") << "ABCDEFGHIJKLMN" << "t" << "ABCDEFGHIJKL: 07:05:09 t";
        QTest::newRow("first line only") << "S" << "one\ntwo" << "S      : 07:05:09 one";
        // Only LF ends the text, so a CR right before it stays at the end of the line.
        QTest::newRow("CR before LF stays") << "S" << "one\r\ntwo" << "S      : 07:05:09 one\r";
    }
    void debugLine()
    {
        QFETCH(QString, source);
        QFETCH(QString, text);
        QFETCH(QString, line);
        QCOMPARE(kytdebug::debugLine(source, text, kytmisc::Msc_maketimestring()), line);
    }

    void traceLinesOnlyWhileDebugIsOnAddtomemoAlways()
    {
        // With flag_debug off, showdebugline adds nothing, while Addtomemo still writes.
        kytmisc::flag_debug = false;
        FormDebug->showdebugline(QStringLiteral("UDP"), QStringLiteral("quiet"));
        QVERIFY(FormDebug->Memo11->toPlainText().isEmpty());
        FormDebug->Addtomemo(QStringLiteral("added"));
        kytmisc::flag_debug = true;
        FormDebug->showdebugline(QStringLiteral("UDP"), QStringLiteral("hello\nworld"));
        FormDebug->showdebugline(QStringLiteral("UDP"), QStringLiteral("dos\r\nline"));
        // debugLine keeps the CR after "dos", yet the memo line compares as plain "dos" with no
        // extra line after it.
        QCOMPARE(platform::memoLines(FormDebug->Memo11),
                 QStringList({QStringLiteral("added"), QStringLiteral("UDP      : 07:05:09 hello"),
                              QStringLiteral("UDP      : 07:05:09 dos")}));
    }

    void memoKeepsTheNewestLinesAndShowsLongOnesCut()
    {
        kytmisc::flag_debug = true;
        for (int i = 0; i < 5003; ++i)
            FormDebug->Addtomemo(QStringLiteral("line %1").arg(i));
        const QString answer = QString(300000, QLatin1Char('x'));
        FormDebug->showdebugline(QStringLiteral("S"), answer + QStringLiteral("\nsecond line"));
        QStringList lines = platform::memoLines(FormDebug->Memo11);
        QCOMPARE(lines.size(), 5000);
        QCOMPARE(lines.first(), QStringLiteral("line 4"));
        const QString shown = QStringLiteral("S      : 07:05:09 ") + answer;
        // The cut and the count of left-out characters apply to the whole shown line, including
        // its 18-character prefix, not to the answer alone.
        QCOMPARE(lines.last(), shown.left(platform::kTraceLineMaxChars)
                                   + QStringLiteral(" ... [%1 characters left out]")
                                         .arg(shown.size() - platform::kTraceLineMaxChars));

        // Long lines push out old ones until the text fits, whatever adds them.
        for (int i = 0; i < 20; ++i)
            FormDebug->Addtomemo(QString(300000, QLatin1Char('a' + i)));
        lines = platform::memoLines(FormDebug->Memo11);
        // Each added line holds 300000 characters, so the character limit, not the line limit,
        // drops the older lines. The newest line must still start with at least 1000 of its own
        // letter.
        QVERIFY(FormDebug->Memo11->document()->characterCount() <= platform::kTraceMemoMaxChars);
        QVERIFY(lines.size() < 20);
        QVERIFY(lines.last().startsWith(QString(1000, QLatin1Char('a' + 19))));
    }

    // A line that holds breaks, added to a full memo, drops as many of the oldest lines as it
    // makes in the memo, no more: CR LF is one break, as the memo takes it.
    void fullMemoDropsAsManyLinesAsALineWithBreaksMakes_data()
    {
        QTest::addColumn<QString>("added");
        QTest::newRow("LF") << QStringLiteral("a\nb");
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb");
        QTest::newRow("CR") << QStringLiteral("a\rb");
        QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b");
        QTest::newRow("frame mark") << QStringLiteral("a\uFDD0b");
    }
    void fullMemoDropsAsManyLinesAsALineWithBreaksMakes()
    {
        QFETCH(QString, added);
        for (int i = 0; i < platform::kTraceMemoMaxLines; ++i)
            FormDebug->Addtomemo(QStringLiteral("line %1").arg(i));
        FormDebug->Addtomemo(added);
        const QStringList lines = platform::memoLines(FormDebug->Memo11);
        QCOMPARE(lines.size(), platform::kTraceMemoMaxLines);
        QCOMPARE(lines.first(), QStringLiteral("line 2"));
        QCOMPARE(lines.mid(lines.size() - 2), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    }

    void newTraceLineScrollsIntoView()
    {
        kytmisc::flag_debug = true;
        FormDebug->show();
        for (int i = 0; i < 200; ++i)
            FormDebug->Addtomemo(QStringLiteral("line %1").arg(i));
        // The memo is scrolled to the top first, so a bar at its maximum afterwards shows that the
        // new trace line scrolled it down.
        FormDebug->Memo11->verticalScrollBar()->setValue(0);
        FormDebug->showdebugline(QStringLiteral("S"), QStringLiteral("last"));
        QScrollBar *bar = FormDebug->Memo11->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
    }

    void saveProposesCallDateNameInDataFolder()
    {
        // The slash in the call becomes a dash in the proposed name, followed by the pinned date.
        kytmisc::mycall = QStringLiteral("VK3/MYCALL");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("debug.txt"));
        QList<platform::FileDialogRequest> asked;
        platform::setFileChooser([&](const platform::FileDialogRequest &r) {
            asked << r;
            return path;
        });
        FormDebug->show();
        FormDebug->Addtomemo(QStringLiteral("one"));
        FormDebug->Addtomemo(QStringLiteral("two"));
        QTest::mouseClick(FormDebug->SpeedButton3, Qt::LeftButton);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].kind, platform::FileDialogRequest::Save);
        QCOMPARE(asked[0].fileName, QStringLiteral("VK3-MYCALL 2024-03-09 Debug.txt"));
        QCOMPARE(asked[0].directory, kytmisc::Dirfiles);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Every line is written with CR LF, the last one included.
        QCOMPARE(f.readAll(), QByteArray("one\r\ntwo\r\n"));
        f.close();

        // The pop-up's "Save to file" replaces the file without asking.
        FormDebug->Addtomemo(QStringLiteral("three"));
        // The pop-up item still goes through the chooser, as the second request shows, and it
        // overwrites the file with all three lines. QTRY waits for the item to be carried out.
        QVERIFY(testsupport::chooseMenuItem(testsupport::openContextMenu(FormDebug->Memo11->viewport()),
                                            {QStringLiteral("Savetofile1")}));
        QTRY_COMPARE(asked.size(), 2);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("one\r\ntwo\r\nthree\r\n"));
    }

    void cancelledSaveWritesNothing()
    {
        QTemporaryDir dir;
        // An empty path from the chooser stands for a cancel, and neither the temporary folder nor
        // Dirfiles may gain a file.
        platform::setFileChooser([](const platform::FileDialogRequest &) { return QString(); });
        FormDebug->Addtomemo(QStringLiteral("one"));
        FormDebug->Savetofile1Click();
        QVERIFY(QDir(dir.path()).isEmpty());
        QVERIFY(QDir(kytmisc::Dirfiles).isEmpty());
    }

    void emptyMemoSaysNothingToSaveWithoutDialog()
    {
        int dialogs = 0;
        platform::setFileChooser([&](const platform::FileDialogRequest &) {
            ++dialogs;
            return QString();
        });
        // An empty memo raises an error box with OK before any file dialog. Its field is enabled,
        // left-aligned and in the window colour.
        ModalAnswerer answer(ModalAnswerer::Ok);
        FormDebug->show();
        QTest::mouseClick(FormDebug->SpeedButton3, Qt::LeftButton);
        QCOMPARE(dialogs, 0);
        QCOMPARE(answer.count(), 1);
        QCOMPARE(answer.last().title, QStringLiteral("KYT Log error"));
        QCOMPARE(answer.last().text, QStringLiteral("Nothing to save"));
        QVERIFY(answer.last().fieldEnabled);
        QVERIFY(answer.last().fieldAlignment & Qt::AlignLeft);
        QCOMPARE(answer.last().fieldColor, platform::clWindow);
    }

    void writeFailureGoesToErrorBoxAndMemoKeepsItsLines()
    {
        QTemporaryDir dir;
        // The folder is never created, so writing fails. The error box must name the path, and the
        // memo keeps its line.
        const QString blocked = dir.filePath(QStringLiteral("no-such-folder/debug.txt"));
        platform::setFileChooser([&](const platform::FileDialogRequest &) { return blocked; });
        FormDebug->Addtomemo(QStringLiteral("kept"));
        FormDebug->show();
        QTest::mouseClick(FormDebug->SpeedButton3, Qt::LeftButton);
        QCOMPARE(testsupport::errorBoxes().size(), 1);
        QVERIFY(testsupport::errorBoxes().first().contains(blocked));
        QCOMPARE(platform::memoLines(FormDebug->Memo11), QStringList{QStringLiteral("kept")});
    }

    void menusAndButtons()
    {
        FormDebug->show();
        QVERIFY(QTest::qWaitForWindowExposed(FormDebug));
        FormDebug->Addtomemo(QStringLiteral("kept"));

        // "Reset" and "Reset colours" do nothing.
        QVERIFY(testsupport::chooseMenuBarItem(FormDebug->MainMenu1, {"Testoptions1", "Rest1"}));
        // Neither reset item may hide the window or touch the memo.
        QVERIFY(testsupport::chooseMenuBarItem(FormDebug->MainMenu1, {"Testoptions1", "Resetcolours1"}));
        QVERIFY(FormDebug->isVisible());
        QCOMPARE(platform::memoLines(FormDebug->Memo11), QStringList{QStringLiteral("kept")});

        QVERIFY(testsupport::chooseMenuBarItem(FormDebug->MainMenu1, {"Debugsettings1"}));
        // QTRY is used because the settings window may appear only after the menu action has run.
        QTRY_VERIFY(settings::FormSettings->isVisible());
        settings::FormSettings->hide();

        QVERIFY(testsupport::chooseMenuBarItem(FormDebug->MainMenu1, {"Hide1"}));
        QTRY_VERIFY(!FormDebug->isVisible());
        FormDebug->show();
        // The button hides the window at once, so the check right after it needs no wait.
        QTest::mouseClick(FormDebug->SpeedButton1, Qt::LeftButton);
        QVERIFY(!FormDebug->isVisible());
        // Hidden, not destroyed: the memo keeps its lines.
        QCOMPARE(platform::memoLines(FormDebug->Memo11), QStringList{QStringLiteral("kept")});

        FormDebug->show();
        QVERIFY(testsupport::chooseMenuItem(testsupport::openContextMenu(FormDebug->Memo11->viewport()),
                                            {QStringLiteral("Clear1")}));
        // The pop-up's Clear1 item empties the memo.
        QTRY_VERIFY(FormDebug->Memo11->toPlainText().isEmpty());
    }

private:
    // This is rebuilt for each test in init and released in cleanup.
    std::unique_ptr<testsupport::AppFixture> m_app;
};

KYT_TEST_MAIN(TestDebugWindow)
#include "tst_debugwindow.moc"
