// The UDP window: tracing switch, port edits with their resets and the ports the settings file
// holds, the memo dump, the announcement and the heard-list commands.

#include "colors.h"
#include "filehelpers.h"
#include "inifile.h"
#include "kytmisc.h"
#include "linkrig.h"
#include "application.h"
#include "modalanswerer.h"
#include "nuvini.h"
#include "nuvgrid.h"
#include "savedialog.h"
#include "settings.h"
#include "testmain.h"
#include "tracememo.h"
#include "useractions.h"
#include "widgets.h"

#include <QFile>
#include <QScrollBar>
#include <QTextDocument>
#include <QUdpSocket>
#include <QTemporaryDir>

using namespace kytcommons;
using linktest::LinkRig;
using platform::widgetColor;

class TestUdpWindow : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls cleanup after every slot; clearing the save-file chooser keeps the one
    // installed by the save test from answering save requests in later tests.
    void cleanup() { platform::setSaveFileChooser({}); }

    void tracingOffWritesNoLineAtAll()
    {
        LinkRig rig;
        auto *udp = rig.udp();
        auto *udpLink = rig.link();
        // Every slot builds its own LinkRig, so each test starts from a fresh link, window and set
        // of fake sibling programs rather than from what an earlier slot left behind.
        udp->CheckBox1->setChecked(true);
        udp->CheckBox1->setChecked(false);
        QVERIFY(!udplink::Flag_debugUDP);
        QCOMPARE(udp->Editdebug->text(), QStringLiteral("Debug OFF"));
        QCOMPARE(widgetColor(udp->Editdebug), platform::clYellow);
        udp->Memo1->clear();
        // The wait on LanLinkclusterState proves the datagram was received and handled, so a trace
        // line would already be in the memo if tracing still wrote one.
        rig.log.send("KYTCluster,KYTNuv,0,ON");
        QTRY_COMPARE(LanLinkclusterState, 2);
        // Three send paths and a listener reopen follow, each of which can produce a trace or
        // status line; with tracing off the memo must still be empty afterwards.
        udpLink->SendUDPMessage(portLog, QStringLiteral("dropped"));
        udpLink->SendUDPAllMessage(portLog, QStringLiteral("sent"));
        udpLink->SendUDPAllMessage(QString(), QStringLiteral("no port"));
        udpLink->SetIdUDPServer(QString::number(udpLink->listenerPort())); // status lines
        QVERIFY(udp->Memo1->toPlainText().isEmpty());

        udp->CheckBox1->setChecked(true);
        QCOMPARE(udp->Editdebug->text(), QStringLiteral("Debug ON"));
        QCOMPARE(widgetColor(udp->Editdebug), platform::clLime);
    }

    void portHeldByAnotherProgramGoesToTheErrorBoxOnly()
    {
        LinkRig rig;
        auto *udp = rig.udp();
        auto *udpLink = rig.link();
        // Binding a second socket to a loopback port first makes the port busy, so the link's
        // attempt to listen on it has to fail.
        QUdpSocket holder;
        QVERIFY(holder.bind(QHostAddress(QHostAddress::LocalHost), 0));
        udp->Memo1->clear();
        // runGuarded returns false here because SetIdUDPServer fails; the failure must raise
        // exactly one error box, leave the listener closed and keep the error text out of the
        // trace memo.
        QVERIFY(!platform::runGuarded([&] { udpLink->SetIdUDPServer(QString::number(holder.localPort())); }));
        QCOMPARE(testsupport::errorBoxes().size(), 1);
        QVERIFY(!udpLink->listenerOpen());
        QVERIFY(!rig.memo().contains(testsupport::errorBoxes().first()));
    }

    void receivedLineIsTracedWithTimeAndWithoutLineBreaks()
    {
        LinkRig rig;
        // A fixed UTC time makes the trace prefix predictable: 07:08:09 becomes the "07:08:09 "
        // that starts the expected line.
        rig.app.setUtc(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC));
        rig.udp()->Memo1->clear();
        // The CR LF inside the datagram and the one at its end are both removed, giving the single
        // line "KYTLog,Other,0,ON".
        rig.log.send("KYTLog,Other,\r\n0,ON\r\n");
        QTRY_VERIFY(!rig.memo().isEmpty());
        QCOMPARE(rig.memo(), QStringLiteral("07:08:09 KYTLog,Other,0,ON"));
    }

    void memoKeepsTheNewestLinesAndShowsTheLast()
    {
        LinkRig rig;
        auto *udp = rig.udp();
        auto *udpLink = rig.link();
        udp->Memo1->clear();
        for (int i = 0; i < 5005; ++i)
            udpLink->FilterdebugMessage(QString(), QStringLiteral("line %1").arg(i));
        rig.log.send("KYTLog,Other,0,ON");
        QTRY_VERIFY(rig.memo().endsWith(QLatin1String("KYTLog,Other,0,ON")));
        const QStringList lines = rig.memo().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 5000);
        QCOMPARE(lines.first(), QStringLiteral("line 6"));

        // Received while the window was hidden: on showing, the caret stands after the last line.
        udp->show();
        QVERIFY(QTest::qWaitForWindowExposed(udp));
        QVERIFY(udp->Memo1->textCursor().atEnd());
        QScrollBar *bar = udp->Memo1->verticalScrollBar();
        QCOMPARE(bar->value(), bar->maximum());
        udp->hide();
    }

    void memoKeepsItsTextBoundedUnderLongDatagrams()
    {
        LinkRig rig;
        auto *udp = rig.udp();
        udp->Memo1->clear();
        // Datagram i holds 60000 copies of the letter 'a' + i % 26, so the memo receives far more
        // text than it may keep.
        for (int i = 0; i < 100; ++i) // 6 million characters in all, one datagram at a time
            rig.deliver(QByteArray(60000, char('a' + i % 26)));
        // On failure the message prints the actual character count, so it shows how far the limit
        // was exceeded.
        QVERIFY2(udp->Memo1->document()->characterCount() <= platform::kTraceMemoMaxChars,
                 qPrintable(QString::number(udp->Memo1->document()->characterCount())));
        const QStringList lines = platform::memoLines(udp->Memo1);
        // At least 60 lines survive, so the trimming drops whole old lines and does not empty the
        // memo.
        QVERIFY(lines.size() >= 60);
        const QStringList newest = lines.mid(lines.size() - 4); // the newest stay
        QVERIFY(newest.filter(QStringLiteral(" sync,nobody,")).size() >= 1);
        // The last datagram has i = 99 and 99 % 26 = 21, so its letter is 'v'; exactly one of the
        // newest four lines must hold all 60000 of them.
        QVERIFY(newest.filter(QString(60000, QLatin1Char('a' + 99 % 26))).size() == 1);
    }

    void clientSendsFromTheLoopbackAddress()
    {
        LinkRig rig;
        // One datagram must reach the log sibling, and afterwards the client socket stays bound to
        // the IPv4 loopback address.
        rig.link()->SendUDPAllMessage(portLog, QStringLiteral("KYTLog,0,HELLO"));
        QCOMPARE(rig.log.take().size(), 1);
        QCOMPARE(rig.link()->IdUDPClient1->state(), QAbstractSocket::BoundState);
        QCOMPARE(rig.link()->IdUDPClient1->localAddress(), QHostAddress(QHostAddress::LocalHost));
    }

    void firstShowSetsTheSwitchAndEmptiesTheHeardList()
    {
        LinkRig rig;
        auto *udp = rig.udp();
        udp->Editwsjtcall->setText(QStringLiteral("VK2AA"));
        // VK2AA is put in the heard list before the first showing, so the emptying done by that
        // showing can be seen.
        udp->EditwsjtcallDblClick();
        QCOMPARE(udp->ListBoxWsjtcalls->count(), 1);
        // The flag is cleared before showing because the window sets its check box from
        // Flag_debugUDP on the first showing.
        udplink::Flag_debugUDP = false;
        udp->show();
        QVERIFY(!udp->CheckBox1->isChecked());
        QCOMPARE(udp->Editdebug->text(), QStringLiteral("Debug OFF"));
        QCOMPARE(udp->ListBoxWsjtcalls->count(), 0);
        QVERIFY(udp->Editwsjtcall->text().isEmpty());
        // The first showing clears FlagFirstTime, so later showings skip the reset.
        QVERIFY(!udpinterface::FlagFirstTime);
        udp->hide();
    }

    void portEditsStoreTextAsTypedAndFlagShortOnes()
    {
        LinkRig rig;
        auto *udp = rig.udp();
        udp->Edit64->clear();
        // portLog follows every keystroke. Three digits, "223", colour the edit as an error, and
        // the fourth digit, "2237", restores the normal window colour.
        QTest::keyClicks(udp->Edit64, QStringLiteral("223"));
        QCOMPARE(portLog, QStringLiteral("223"));
        QCOMPARE(widgetColor(udp->Edit64), kytmisc::clError);
        QTest::keyClicks(udp->Edit64, QStringLiteral("7"));
        QCOMPARE(portLog, QStringLiteral("2237"));
        QCOMPARE(widgetColor(udp->Edit64), platform::clWindow);
    }

    // The port edits show the ports in use: those the settings file holds when the window is
    // first shown from the menu, and those a "Load" of the settings dialog reads while it is open;
    // the own port's edit, the port the program listens on. A later showing leaves what the
    // operator typed, and a port the file does not name stays.
    void portEditsShowThePortsReadFromTheSettingsFile()
    {
        LinkRig rig;
        auto *udp = rig.udp();
        // Collects the edits in the order cluster, contest, editor, log, own port, so that one
        // list comparison checks all five.
        const auto edits = [udp] {
            return QStringList{udp->Edit65->text(), udp->Edit51->text(), udp->Edit69->text(), udp->Edit64->text(),
                               udp->Edit70nuv->text()};
        };
        // The file uses CR LF line ends and names its own PortCNuv, 1950, which the own port's
        // edit must not show.
        testsupport::writeFile(platform::settingsFilePath(),
                               "[Items]\r\nNuv Spots=0\r\nPOTA Spots=0\r\n"
                               "[UDP]\r\nPortCluster=8673\r\nPortContest=1947\r\nPortEditor=8686\r\n"
                               "PortLog=2238\r\nPortCNuv=1950\r\n");
        // Showing the main window reads the settings file, which is why portLog already holds 2238
        // before the UDP window opens.
        testsupport::showMainWindow();
        QCOMPARE(portLog, QStringLiteral("2238"));
        QVERIFY(testsupport::chooseMenuBarItem(rig.nuv()->MainMenu1, {"est1", "DisplayUDPinterface1"}));
        QTRY_VERIFY(udp->isVisible());
        // The own port's edit shows where the program listens, which the file's port does not move;
        // showing it keeps the stored port, which the end of the program saves as the file had it.
        QVERIFY(rig.link()->listenerOpen());
        const QString listening = QString::number(rig.link()->listenerPort());
        // The listener is on a different port than 1950, so the comparison below really shows the
        // listening port and not the stored one.
        QVERIFY(listening != QStringLiteral("1950"));
        QCOMPARE(edits(), (QStringList{"8673", "1947", "8686", "2238", listening}));
        QCOMPARE(portNuv, QStringLiteral("1950"));
        QCOMPARE(widgetColor(udp->Edit70nuv), platform::clWindow);
        // Writing the settings back must keep PortCNuv=1950 even though the edit shows the
        // listening port.
        nuvini::WritenuvNIData();
        QVERIFY(testsupport::readFile(platform::settingsFilePath()).contains("PortCNuv=1950\r\n"));

        udp->Edit64->clear();
        // The operator's 2239 must survive a hide and show, because only the first showing loads
        // the ports from the file.
        QTest::keyClicks(udp->Edit64, QStringLiteral("2239"));
        udp->hide();
        udp->show();
        QCOMPARE(udp->Edit64->text(), QStringLiteral("2239"));
        QCOMPARE(portLog, QStringLiteral("2239"));

        // The second file names only the cluster, log and own ports, so the contest and editor
        // edits keep 1947 and 8686.
        testsupport::writeFile(platform::settingsFilePath(),
                               "[UDP]\r\nPortCluster=8674\r\nPortLog=224\r\nPortCNuv=1951\r\n");
        {
            // The answerer accepts with Ok the notice that opening the settings dialog raises; its
            // scope ends once the dialog is shown.
            const testsupport::ModalAnswerer notices(testsupport::ModalAnswerer::Ok); // "No spots will be refresshed"
            settings::FormSettings->show();
        }
        // Load reads the new file while the UDP window is open, so the edits change at once.
        QTest::mouseClick(settings::FormSettings->SpeedButtonLoad, Qt::LeftButton);
        QCOMPARE(edits(), (QStringList{"8674", "1947", "8686", "224", listening}));
        QCOMPARE(portLog, QStringLiteral("224"));
        QCOMPARE(portNuv, QStringLiteral("1951"));
        // "224" has only three digits, so the log edit gets the error colour even though it came
        // from the file.
        QCOMPARE(widgetColor(udp->Edit64), kytmisc::clError); // shorter than a port's 4 digits
        QCOMPARE(widgetColor(udp->Edit65), platform::clWindow);
        settings::FormSettings->hide();
        udp->hide();
        QVERIFY(testsupport::errorBoxes().isEmpty());
    }

    void resetCommandsRestoreTheTable()
    {
        LinkRig rig;
        auto *udp = rig.udp();
        auto *udpLink = rig.link();
        const quint16 listening = udpLink->listenerPort();
        // Both edits are given invalid text first, so the reset is seen to overwrite them.
        udp->Edit70nuv->setText(QStringLiteral("5"));
        udp->Edit68->setText(QStringLiteral("x"));
        udp->SetUDPpoerdfaultfavlues1->trigger();
        // expected, vars and edits list the ports in the same order, so index 5 is the own port in
        // each of them.
        const QStringList expected{"8673", "1946", "8686", "7373", "2237", "1949", "1964", "8888"};
        const QStringList vars{PortCluster, PortContest, PortEditor, portLink, portLog, portNuv, PortPSK, portradio};
        const QStringList edits{udp->Edit65->text(), udp->Edit51->text(), udp->Edit69->text(),
                                udp->Edit67->text(), udp->Edit64->text(), udp->Edit70nuv->text(),
                                udp->Edit68->text(), udp->Edit66->text()};
        QCOMPARE(vars, expected);
        QStringList shown = expected;
        // Index 5 is Edit70nuv, which shows the listening port rather than the default 1949.
        shown[5] = QString::number(listening); // the own port's edit shows where the program listens
        QCOMPARE(edits, shown);
        QCOMPARE(udpLink->listenerPort(), listening);
        QVERIFY(udpLink->listenerOpen());

        // "Set defaults" reopens the listener on the port it had.
        portLog = QStringLiteral("1");
        udp->SpeedButton1->click();
        QCOMPARE(portLog, QStringLiteral("2237"));
        QCOMPARE(udpLink->listenerPort(), listening);
        QVERIFY(udpLink->listenerOpen());
    }

    void sendIAmActiveAnnouncesToContestAndLog()
    {
        LinkRig rig;
        // The announcement goes to both the contest and the log sibling, and each copy has the
        // KYTNuv prefix and a CR LF ending.
        rig.udp()->SendUDPIamactivemessages1->trigger();
        QCOMPARE(rig.contest.take(), QStringList{QStringLiteral("KYTNuv,KYTContest,0,HELLO\r\n")});
        QCOMPARE(rig.log.take(), QStringList{QStringLiteral("KYTNuv,KYTLog,0,HELLO\r\n")});
    }

    void saveToFileProposesNameAndAsksBeforeOverwriting()
    {
        LinkRig rig;
        rig.app.setUtc(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC));
        // The proposed file name below replaces the "/" in the call with "-".
        kytmisc::mycall = QStringLiteral("WW9REV/P"); // the "/" would make a folder of the call
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dump.txt"));
        platform::SaveDialogRequest seen;
        // The chooser records the request and returns the temporary path without showing a dialog.
        platform::setSaveFileChooser([&](const platform::SaveDialogRequest &r) {
            seen = r;
            return path;
        });
        rig.udp()->Memo1->setPlainText(QStringLiteral("one\ntwo"));
        rig.udp()->Savetofile1->trigger();
        QCOMPARE(seen.fileName, QStringLiteral("WW9REV-P 2024-05-06 UDP data.txt"));
        QCOMPARE(seen.filterIndex, 1);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Each memo line is written with a CR LF ending, the last line included.
        QCOMPARE(f.readAll(), QByteArray("one\r\ntwo\r\n"));
        f.close();

        rig.udp()->Memo1->setPlainText(QStringLiteral("three"));
        {
            // Cancel on the overwrite warning must leave the file as it was; the checks read back
            // the old text.
            testsupport::ModalAnswerer cancel(testsupport::ModalAnswerer::Cancel);
            rig.udp()->Savetofile1Click();
            QCOMPARE(cancel.count(), 1);
            QCOMPARE(cancel.last().title, QStringLiteral("Warning"));
            QCOMPARE(cancel.last().text, QStringLiteral("File  will be overwitten"));
        }
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("one\r\ntwo\r\n"));
        f.close();
        {
            // Ok on the same warning lets the new memo text replace the file.
            testsupport::ModalAnswerer ok(testsupport::ModalAnswerer::Ok);
            rig.udp()->Savetofile1Click();
        }
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("three\r\n"));
    }

    void heardListCommandsLeaveGridMarks()
    {
        LinkRig rig;
        auto *udp = rig.udp();
        auto *udpLink = rig.link();
        StringGrid *g = rig.nuv()->SGNuv;
        // Row 1 holds VK2AA with "-" in the kdb column, so a "W" written there is easy to detect.
        g->setColCount(nuvgrid::Kcolmax);
        g->setRowCount(2);
        g->setCell(nuvgrid::kCallsign, 1, QStringLiteral("VK2AA"));
        g->setCell(nuvgrid::kdb, 1, QStringLiteral("-"));

        // The test call joins the list and marks the row; F0X never does.
        udp->Editwsjtcall->setText(QStringLiteral("F0X"));
        // F0X is refused, so the list stays empty and no row is marked.
        udp->EditwsjtcallDblClick();
        QCOMPARE(udp->ListBoxWsjtcalls->count(), 0);
        udp->Editwsjtcall->setText(QStringLiteral("VK2AA"));
        udp->EditwsjtcallDblClick();
        QCOMPARE(g->cell(nuvgrid::kdb, 1), QStringLiteral("W"));

        // Double click with nothing selected changes nothing; the menu's Delete caption is empty.
        udp->ListBoxWsjtcalls->clearSelection();
        g->setCell(nuvgrid::kdb, 1, QStringLiteral("-"));
        // With no item selected, the double click finds no call and leaves "-" in place.
        udp->ListBoxWsjtcallsDblClick();
        QCOMPARE(g->cell(nuvgrid::kdb, 1), QStringLiteral("-"));
        udp->PopupMenuwsjstPopup();
        QVERIFY(udp->Delete1->text().isEmpty());

        udp->ListBoxWsjtcalls->item(0)->setSelected(true);
        udp->ListBoxWsjtcallsDblClick();
        QCOMPARE(g->cell(nuvgrid::kdb, 1), QStringLiteral("W"));
        udp->PopupMenuwsjstPopup();
        QCOMPARE(udp->Delete1->text(), QStringLiteral("Delete VK2AA"));

        // Removal by another case removes nothing; Delete and Clear leave the mark.
        udpLink->UDPDeleteCall(QStringLiteral("vk2aa"));
        QCOMPARE(udp->ListBoxWsjtcalls->count(), 1);
        udp->Delete1->trigger();
        QCOMPARE(udp->ListBoxWsjtcalls->count(), 0);
        QCOMPARE(g->cell(nuvgrid::kdb, 1), QStringLiteral("W"));
        // AA1AA is added so that Clear has a non-empty list to empty; like Delete, Clear leaves
        // the grid mark in place.
        udpLink->ProcessWsjtReceivedcall(QStringLiteral("AA1AA"));
        udp->Clear2->trigger();
        QCOMPARE(udp->ListBoxWsjtcalls->count(), 0);
        QCOMPARE(g->cell(nuvgrid::kdb, 1), QStringLiteral("W"));
    }

    void heardListIsKeptInAlphabeticalOrder()
    {
        LinkRig rig;
        auto *udp = rig.udp();
        auto *udpLink = rig.link();
        // The calls are added out of order; the sort ignores case, so "k1abc" lands between AA1AA
        // and VK2AA.
        for (const char *c : {"VK2AA", "AA1AA", "k1abc", "ZL1XX"})
            udpLink->ProcessWsjtReceivedcall(QLatin1String(c));
        QStringList calls;
        for (int i = 0; i < udp->ListBoxWsjtcalls->count(); ++i)
            calls << udp->ListBoxWsjtcalls->item(i)->text();
        QCOMPARE(calls, (QStringList{"AA1AA", "k1abc", "VK2AA", "ZL1XX"}));
        udpLink->UDPDeleteCall(QStringLiteral("VK2AA"));
        // Once VK2AA is deleted, FT8CallSpotted reports true for it, just as it does in
        // tst_udplink after a band change empties the list.
        QVERIFY(udpLink->FT8CallSpotted(QStringLiteral("VK2AA")));
    }
};

KYT_TEST_MAIN(TestUdpWindow)
#include "tst_udpwindow.moc"
