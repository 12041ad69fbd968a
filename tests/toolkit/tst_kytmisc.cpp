// Station variables, the date and time texts, the running-time clock and the data folders.

#include "toolkitfixture.h"
#include "kytdialog.h"
#include "kytmisc.h"
#include "modalanswerer.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace kytmisc;

// Tests of kytmisc's globals and helpers; the slots that build a ToolkitFixture check the globals
// after it is constructed, while runningTime and the Trim slot work without one, driving the clock
// and the string helper directly.
class TestKytmisc : public QObject {
    Q_OBJECT
private slots:
    // Pins the starting value of each station variable, flag, colour and text as read right after
    // a fixture is built, so a change to any default shows up here.
    void startValues()
    {
        testsupport::ToolkitFixture app;
        QCOMPARE(mycall, QStringLiteral("MYCALL"));
        QCOMPARE(cldead, TColor(0));
        QCOMPARE(clhot, TColor(0x00FF00));
        QCOMPARE(COLOR_KRMNPA, TColor(0xE0F0FF));
        QCOMPARE(minhot, 4);
        QCOMPARE(mindead, 25);
        QCOMPARE(nuvREfreshDelay, 90);
        QCOMPARE(potaREfreshDelay, 10);
        QVERIFY(flagNuvoraSpots && Flagpotaspots && FlagShowSpotResult && FlagKYT_Log);
        QVERIFY(!flag_debug && !flag_autosearch && !Flagcopytocurentspot && !FlagAutoTune && !flasigactivation);
        QCOMPARE(Nuvpower, QStringLiteral("Power"));
        QVERIFY(struptime.isEmpty());
        QCOMPARE(STR_Version, QStringLiteral("KYT Nuv v  0.0.14.21"));
    }

    // After only building the fixture the three paths are already set: each is the forward-slash
    // form of appDir with PathDelim and the subfolder name appended, and both subfolders exist on
    // disk.
    void foldersBesideTheExecutable()
    {
        testsupport::ToolkitFixture app;
        const QString base = QDir::fromNativeSeparators(app.appDir());
        // DirApplication ends with the delimiter, while Dirfiles and DirSounds put the delimiter
        // before their name and have none at the end.
        QCOMPARE(DirApplication, base + PathDelim);
        QCOMPARE(Dirfiles, base + PathDelim + QStringLiteral("Files"));
        QCOMPARE(DirSounds, base + PathDelim + QStringLiteral("Sounds"));
        QVERIFY(QFileInfo(Dirfiles).isDir());
        QVERIFY(QFileInfo(DirSounds).isDir());
        // Existing folders are left alone.
        QFile marker(Dirfiles + QStringLiteral("/keep.txt"));
        // A file placed in Files before a second initialization must still be there afterwards,
        // which fails if the call recreates or empties an existing folder.
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        initialization(app.appDir());
        QVERIFY(marker.exists());
    }

    // Checks that a folder that cannot be created still gets its path assigned, and that the error
    // boxes appear only once the dialog exists.
    void folderThatCannotBeCreatedIsReportedOnceTheBoxExists()
    {
        testsupport::ToolkitFixture app;
        // A file where the application folder should be makes both folders impossible.
        const QString blocker = app.appDir() + QStringLiteral("/blocker");
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // Deleting and nulling FormUserdialog makes initialization run with no dialog, so its
        // failures can only be shown once createForm below builds one.
        delete kytdialog::FormUserdialog;
        kytdialog::FormUserdialog = nullptr;
        // The application folder given here is a regular file, so creating blocker/Files and
        // blocker/Sounds both fail.
        initialization(blocker);
        // The path is set to the intended folder even though the folder was not created.
        QCOMPARE(Dirfiles, blocker + QStringLiteral("/Files"));
        testsupport::ModalAnswerer answer(testsupport::ModalAnswerer::Ok);
        kytdialog::createForm(nullptr);
        // QTRY_COMPARE polls, so boxes shown after createForm returns are still counted; two are
        // expected, Files first and then Sounds.
        QTRY_COMPARE(answer.count(), 2);
        QCOMPARE(answer.seen()[0].title, QStringLiteral("KYT Log error"));
        // Text and path are joined with no separator, e.g. "Could not create directory" followed
        // directly by blocker + "/Files".
        QCOMPARE(answer.seen()[0].text, QStringLiteral("Could not create directory") + blocker + QStringLiteral("/Files"));
        QCOMPARE(answer.seen()[0].fieldColor, clError);
        QCOMPARE(answer.seen()[1].text, QStringLiteral("Could not create directory") + blocker + QStringLiteral("/Sounds"));
    }

    // Each row gives one UTC instant and the three texts expected from it; the rows cover
    // single-digit fields padded to two, the last second of a year, and midnight.
    void dateAndTimeTexts_data()
    {
        QTest::addColumn<QDateTime>("utc");
        QTest::addColumn<QString>("dash");
        QTest::addColumn<QString>("slash");
        QTest::addColumn<QString>("time");
        QTest::newRow("padded") << QDateTime(QDate(2024, 3, 9), QTime(7, 5, 9), Qt::UTC) << "2024-03-09"
                                << "2024/03/09" << "07:05:09";
        QTest::newRow("two digits") << QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59), Qt::UTC)
                                    << "2025-12-31" << "2025/12/31" << "23:59:59";
        QTest::newRow("midnight") << QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0), Qt::UTC) << "2026-01-01"
                                  << "2026/01/01" << "00:00:00";
    }
    void dateAndTimeTexts()
    {
        QFETCH(QDateTime, utc);
        testsupport::ToolkitFixture app;
        // setUtc fixes the clock the helpers read, so the texts do not depend on the real time.
        app.setUtc(utc);
        // The separator argument goes only between year, month and day; the time text uses colons.
        QTEST(Msc_makedatestring(QLatin1Char('-')), "dash");
        QTEST(Msc_makedatestring(QLatin1Char('/')), "slash");
        QTEST(Msc_maketimestring(), "time");
    }

    // Each row sets the running clock to a start reading and advances it by one-second ticks; for
    // example 61 ticks from zero carry 60 seconds into one minute, giving 000:00:01:01, with days
    // printed in three digits.
    void runningTime_data()
    {
        // start reading (days, hours, minutes, seconds), ticks, text
        QTest::addColumn<QList<int>>("start");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("text");
        QTest::newRow("one tick") << QList<int>{0, 0, 0, 0} << 1 << "000:00:00:01";
        QTest::newRow("61 ticks") << QList<int>{0, 0, 0, 0} << 61 << "000:00:01:01";
        QTest::newRow("one day of ticks") << QList<int>{0, 0, 0, 0} << 86400 << "001:00:00:00";
        QTest::newRow("ten days") << QList<int>{9, 23, 59, 59} << 1 << "010:00:00:00";
        QTest::newRow("100 days") << QList<int>{99, 23, 59, 59} << 1 << "100:00:00:00";
        QTest::newRow("998 days") << QList<int>{998, 0, 0, 0} << 1 << "998:00:00:01";
        // From 998:23:59:59 one tick reaches 999 days, where the clock resets and the text becomes
        // the shorter 00:00:00 with no day field; the next tick restarts from zero with the day
        // field back, 000:00:00:01.
        QTest::newRow("999 days zeroes the clock") << QList<int>{998, 23, 59, 59} << 1 << "00:00:00";
        QTest::newRow("the tick after zeroing") << QList<int>{998, 23, 59, 59} << 2 << "000:00:00:01";
    }
    void runningTime()
    {
        QFETCH(QList<int>, start);
        QFETCH(int, ticks);
        // MISC_SetRunningtime takes days, hours, minutes and seconds in that order; no fixture is
        // built, so struptime comes only from this call and the ticks.
        MISC_SetRunningtime(start[0], start[1], start[2], start[3]);
        for (int i = 0; i < ticks; ++i)
            MSC_update_time();
        QTEST(struptime, "text");
    }

    void trimRemovesControlCharactersAtTheEndsOnly()
    {
        // Trim strips blanks and control characters such as \x01 from both ends but keeps the
        // inner blank; text made only of blanks becomes a null QString.
        QCOMPARE(Trim(QStringLiteral("\t\r\n  a b \x01")), QStringLiteral("a b"));
        QCOMPARE(Trim(QStringLiteral("   ")), QString());
    }

    void internetCheckIsReplaceable()
    {
        // The fixture's setInternet decides what MiSC_IsInternetAvailable answers, so the check
        // never depends on the machine's network.
        testsupport::ToolkitFixture app;
        app.setInternet(false);
        QVERIFY(!MiSC_IsInternetAvailable());
        app.setInternet(true);
        QVERIFY(MiSC_IsInternetAvailable());
    }
};

KYT_TEST_MAIN(TestKytmisc)
#include "tst_kytmisc.moc"
