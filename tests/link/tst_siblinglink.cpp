// The link with the sibling programs over real loopback sockets: the HELLO exchange, state
// notices and lamps, the send rule, tuning requests and the incoming commands.

#include "colors.h"
#include "kytmisc.h"
#include "gridtext.h"
#include "linkrig.h"
#include "nuvgrid.h"
#include "testmain.h"

using namespace kytcommons;
using linktest::LinkRig;
using platform::TColor;
using platform::widgetColor;

namespace {

// Maps a program's name to its link state; any other name, such as "KYTLink", gives the link
// program's state.
int stateOf(const QString &word)
{
    if (word == QLatin1String("KYTLog"))
        return lanlinkLogstate;
    if (word == QLatin1String("KYTContest"))
        return LanLinkcontestState;
    if (word == QLatin1String("KYTCluster"))
        return LanLinkclusterState;
    if (word == QLatin1String("KYTNuv"))
        return lanlinknuvstate;
    if (word == QLatin1String("KYTRadio"))
        return lanlinkRadioState;
    return lanlinkLinkState;
}

// Maps a program's name to its lamp on the form. Every name not matched above, "KYTRadio"
// included, gets the radio lamp.
QLineEdit *lampOf(const QString &word)
{
    TformNuvora *f = LinkRig::nuv();
    if (word == QLatin1String("KYTLog"))
        return f->Editkytlog;
    if (word == QLatin1String("KYTContest"))
        return f->EditKYTContest;
    if (word == QLatin1String("KYTCluster"))
        return f->Editkytcluster;
    if (word == QLatin1String("KYTNuv"))
        return f->EditKYTNuv;
    return f->Editkytradio;
}

// Index of Panel5 in the top row, relative to the group it follows.
QWidget *widgetBeforePanel5()
{
    TformNuvora *f = LinkRig::nuv();
    // indexOf gives -1 when Panel5 is not in the layout and 0 when it comes first; both lead to
    // nullptr below.
    const int i = f->PanelTopLayout->indexOf(f->Panel5);
    return i > 0 ? f->PanelTopLayout->itemAt(i - 1)->widget() : nullptr;
}

// Row 0 is the header, so the grid gets one more row than there are calls. Each call's signal
// column starts as "-", which a heard call turns into "W".
void fillGrid(StringGrid *grid, int cols, int callCol, int dbCol, const QStringList &calls)
{
    grid->setColCount(cols);
    grid->setRowCount(calls.size() + 1);
    for (int r = 1; r <= calls.size(); ++r) {
        grid->setCell(callCol, r, calls[r - 1]);
        grid->setCell(dbCol, r, QStringLiteral("-"));
    }
}

QStringList heard()
{
    QStringList out;
    for (int i = 0; i < LinkRig::udp()->ListBoxWsjtcalls->count(); ++i)
        out << LinkRig::udp()->ListBoxWsjtcalls->item(i)->text();
    return out;
}

} // namespace

class TestSiblingLink : public QObject {
    Q_OBJECT
private slots:
    void startsNeverHeardWithRedLampsAndOwnLampLime()
    {
        LinkRig rig;
        // -1 means the program has never been heard, which is the state each one starts in.
        for (const char *w : {"KYTLog", "KYTContest", "KYTCluster", "KYTNuv", "KYTRadio", "KYTLink"})
            QCOMPARE(stateOf(QLatin1String(w)), -1);
        for (QLineEdit *lamp : {rig.nuv()->Editkytlog, rig.nuv()->EditKYTContest, rig.nuv()->Editkytcluster,
                                rig.nuv()->Editkytradio, rig.nuv()->Editkytlink})
            QCOMPARE(widgetColor(lamp), platform::clRed);
        QCOMPARE(widgetColor(rig.nuv()->EditKYTNuv), platform::clLime);
        // The own lamp always reads "P".
        rig.nuv()->EditKYTNuv->setText(QStringLiteral("X"));
        QCOMPARE(rig.nuv()->EditKYTNuv->text(), QStringLiteral("P"));
        // The listener takes the loopback address only.
        QVERIFY(rig.link()->listenerOpen());
        QCOMPARE(rig.link()->IdUDPServer1->localAddress(), QHostAddress(QHostAddress::LocalHost));
    }

    void helloExchangeAndOffOnTurnLampsAndLogControls()
    {
        LinkRig rig;
        // Between them, these two calls send one HELLO to the contest program and one to the log
        // program, each ending in CR LF.
        rig.link()->announceAlive();
        rig.nuv()->synckytlogparameters();
        QCOMPARE(rig.contest.take(), QStringList{QStringLiteral("KYTNuv,KYTContest,0,HELLO\r\n")});
        QCOMPARE(rig.log.take(), QStringList{QStringLiteral("KYTNuv,KYTLog,0,HELLO\r\n")});
        // While the log program is unlinked, its search controls are disabled and the uptime group
        // sits just before Panel5.
        QVERIFY(!rig.nuv()->GroupBox31->isEnabled());
        QVERIFY(!rig.nuv()->CheckBoxautosearchlog->isEnabled());
        QCOMPARE(widgetBeforePanel5(), static_cast<QWidget *>(rig.nuv()->GroupBoxUptime));

        // A HELLO from the log is answered with ON. It sets state 2, turns the lamp lime, enables
        // the log controls and puts GroupBox31 in front of Panel5.
        rig.deliver("KYTLog,KYTNuv,0,HELLO\r\n");
        QCOMPARE(rig.log.take(), QStringList{QStringLiteral("KYTNuv,KYTLog,0,ON\r\n")});
        QCOMPARE(lanlinkLogstate, 2);
        QCOMPARE(widgetColor(rig.nuv()->Editkytlog), platform::clLime);
        QVERIFY(rig.nuv()->GroupBox31->isEnabled());
        QVERIFY(rig.nuv()->CheckBoxautosearchlog->isEnabled());
        QCOMPARE(widgetBeforePanel5(), static_cast<QWidget *>(rig.nuv()->GroupBox31));

        // OFF sets state 0 and undoes each of those changes.
        rig.deliver("KYTLog,KYTNuv,0,OFF");
        QCOMPARE(lanlinkLogstate, 0);
        QCOMPARE(widgetColor(rig.nuv()->Editkytlog), platform::clRed);
        QVERIFY(!rig.nuv()->GroupBox31->isEnabled());
        QCOMPARE(widgetBeforePanel5(), static_cast<QWidget *>(rig.nuv()->GroupBoxUptime));
        QVERIFY(rig.log.take().isEmpty()); // an OFF is not answered

        rig.deliver("KYTLog,KYTNuv,0,ON");
        QCOMPARE(widgetColor(rig.nuv()->Editkytlog), platform::clLime);
        QVERIFY(rig.nuv()->GroupBox31->isEnabled());
    }

    void stateNotices_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("state");
        QTest::addColumn<TColor>("lamp");
        // ON gives 2 and lime, OFF gives 0 and red, a word starting with HELLO gives 2, CON and
        // DIS give 3 and 4 only from the cluster, and any other word gives 1 and yellow. Words are
        // compared case-sensitively, so "on" counts as other.
        QTest::newRow("ON") << "KYTLog" << "ON" << 2 << platform::clLime;
        QTest::newRow("lower-case on") << "KYTLog" << "on" << 1 << platform::clYellow;
        // The comma ends the word field at "ON ", and a blank inside the line is not trimmed, so
        // the word counts as other.
        QTest::newRow("ON with a blank inside") << "KYTContest" << "ON ,1" << 1 << platform::clYellow;
        // The line is trimmed at its ends before it is split, so a blank at the very end goes.
        QTest::newRow("ON with a blank at the line end") << "KYTContest" << "ON " << 2 << platform::clLime;
        QTest::newRow("OFF") << "KYTContest" << "OFF" << 0 << platform::clRed;
        QTest::newRow("HELLO prefix") << "KYTLog" << "HELLO there" << 2 << platform::clLime;
        QTest::newRow("four letters of HELLO") << "KYTLog" << "HELL" << 1 << platform::clYellow;
        QTest::newRow("CON from the log") << "KYTLog" << "CON" << 1 << platform::clYellow;
        QTest::newRow("CON from the cluster") << "KYTCluster" << "CON" << 3 << platform::clAqua;
        QTest::newRow("DIS from the cluster") << "KYTCluster" << "DIS" << 4 << platform::clFuchsia;
        QTest::newRow("empty word") << "KYTCluster" << "" << 1 << platform::clYellow;
        QTest::newRow("radio") << "KYTRadio" << "ON" << 2 << platform::clLime;
        QTest::newRow("own word OFF") << "KYTNuv" << "OFF" << 0 << platform::clRed;
        QTest::newRow("own HELLO keeps the lamp") << "KYTNuv" << "HELLO" << 2 << platform::clLime;
    }

    void stateNotices()
    {
        QFETCH(QString, sender);
        QFETCH(QString, word);
        QFETCH(int, state);
        QFETCH(TColor, lamp);
        LinkRig rig;
        // Each row sends one datagram to a fresh rig, so the state and lamp come from that notice
        // alone.
        rig.deliver((sender + QStringLiteral(",KYTNuv,0,") + word).toLatin1());
        QCOMPARE(stateOf(sender), state);
        QCOMPARE(widgetColor(lampOf(sender)), lamp);
    }

    void helloFromProgramsWithoutLampIsAnsweredOnly()
    {
        LinkRig rig;
        linktest::FakeSibling link;
        linktest::FakeSibling editor;
        // The port settings are pointed at the fake siblings, so the ON answers reach them.
        portLink = link.port();
        PortEditor = editor.port();
        rig.deliver("KYTLink,KYTNuv,0,HELLO", &link);
        rig.deliver("KYTEditor,KYTNuv,0,HELLO", &editor);
        // A HELLO this program sends to itself sets its own state to 2 and gets no answer.
        rig.deliver("KYTNuv,KYTNuv,0,HELLO");
        QCOMPARE(link.take(), QStringList{QStringLiteral("KYTNuv,KYTLink,0,ON\r\n")});
        QCOMPARE(editor.take(), QStringList{QStringLiteral("KYTNuv,KYTEditor,0,ON\r\n")});
        QCOMPARE(lanlinkLinkState, -1);
        QCOMPARE(lanlinknuvstate, 2);
        // Nothing reaches the link program through the linked-only sender.
        rig.link()->SendUDPMessage(portLink, QStringLiteral("KYTLink,x"));
        QVERIFY(link.take().isEmpty());
    }

    void targetWord_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("accepted");
        // The target field is matched case-insensitively and with a leading blank ignored, but a
        // trailing blank makes it another name. CR and LF are removed before the line is split,
        // even inside a field.
        QTest::newRow("other case") << QByteArray("KYTContest,kytnUV,0,ON") << true;
        QTest::newRow("blank before") << QByteArray("KYTContest, KYTNuv,0,ON") << true;
        QTest::newRow("blank behind") << QByteArray("KYTContest,KYTNuv ,0,ON") << false;
        QTest::newRow("other program") << QByteArray("KYTContest,KYTLog,0,ON") << false;
        QTest::newRow("line breaks anywhere") << QByteArray("KYTContest,KYTN\r\nuv,0,ON\r\n") << true;
    }

    void targetWord()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, accepted);
        LinkRig rig;
        rig.deliver(line);
        // An accepted ON links the contest program (2); a refused line leaves it never heard (-1).
        QCOMPARE(LanLinkcontestState, accepted ? 2 : -1);
    }

    void sendRuleDropsRequestsToUnlinkedSiblings()
    {
        LinkRig rig;
        // The system time is fixed, so the trace lines that start with it can be compared exactly.
        kytmisc::STR_system_time = QStringLiteral("12:34:56");
        rig.udp()->Memo1->clear();
        // The log program was never heard, so nothing is sent. The memo records the state and the
        // message trimmed at its ends.
        rig.link()->SendUDPMessage(portLog, QStringLiteral(" KYTLog,1,T,WW0WWW "));
        QVERIFY(rig.log.take().isEmpty());
        QCOMPARE(rig.memo(), QStringLiteral("KYTLog connect state = -1 (KYTLog,1,T,WW0WWW)"));

        // Any notice but OFF links the sibling; the request then goes out untrimmed.
        rig.deliver("KYTLog,KYTNuv,0,whatever");
        rig.udp()->Memo1->clear();
        rig.link()->SendUDPMessage(portLog, QStringLiteral(" KYTLog,1,T,WW0WWW "));
        // The datagram is "KYTNuv," followed by the message exactly as given, blanks included, and
        // CR LF. The trace line starts with the time and reads "active".
        QCOMPARE(rig.log.take(), QStringList{QStringLiteral("KYTNuv, KYTLog,1,T,WW0WWW \r\n")});
        QCOMPARE(rig.memo(), QStringLiteral("12:34:56KYTNuv, active, KYTLog,1,T,WW0WWW "));

        // The unconditional sender trims only its trace line.
        rig.udp()->Memo1->clear();
        // This sender ignores link state: the contest program was never heard, yet the datagram
        // goes out. Its trace line reads "open" and carries the trimmed message.
        rig.link()->SendUDPAllMessage(PortContest, QStringLiteral(" x "));
        QCOMPARE(rig.contest.take(), QStringList{QStringLiteral("KYTNuv, x \r\n")});
        QCOMPARE(rig.memo(), QStringLiteral("12:34:56: KYTNuv, open,x"));

        rig.udp()->Memo1->clear();
        // An empty port text writes a port error line and throws nothing, unlike the bad texts
        // tested further down.
        rig.link()->SendUDPAllMessage(QString(), QStringLiteral("KYTLog,0,OFF"));
        QCOMPARE(rig.memo(), QStringLiteral(" Port number error KYTLog,0,OFF"));

        // With tracing off nothing is written.
        udplink::Flag_debugUDP = false;
        rig.udp()->Memo1->clear();
        rig.link()->SendUDPMessage(PortContest, QStringLiteral("KYTContest,x"));
        rig.link()->SendUDPAllMessage(QString(), QStringLiteral("y"));
        QVERIFY(rig.memo().isEmpty());
    }

    void samePortForTwoProgramsSendsWhenEitherIsLinked()
    {
        LinkRig rig;
        rig.deliver("KYTContest,KYTNuv,0,ON", &rig.contest);
        // The log setting now names the contest program's port. The log is unlinked, yet the send
        // goes out because the contest program on that port is linked.
        portLog = PortContest;
        rig.link()->SendUDPMessage(portLog, QStringLiteral("KYTLog,1,T,X"));
        QCOMPARE(rig.contest.take(), QStringList{QStringLiteral("KYTNuv,KYTLog,1,T,X\r\n")});
        // With two programs on one port, the name given back for that port is KYTLog.
        QCOMPARE(udplink::PorttoKYTstring(portLog), QStringLiteral("KYTLog"));
    }

    void badPortTextEndsTheSendBeforeAnythingGoesOut_data()
    {
        QTest::addColumn<QString>("port");
        // Values outside 0 to 65535 and texts that are not whole numbers are all refused.
        QTest::newRow("above range") << "65536";
        QTest::newRow("negative") << "-1";
        QTest::newRow("letter") << "22a7";
    }

    void badPortTextEndsTheSendBeforeAnythingGoesOut()
    {
        QFETCH(QString, port);
        LinkRig rig;
        rig.udp()->Memo1->clear();
        // The exception leaves before the trace line is written, so the memo stays empty.
        QVERIFY_THROWS_EXCEPTION(std::exception, rig.link()->SendUDPAllMessage(port, QStringLiteral("KYTLog,0,OFF")));
        QVERIFY(rig.memo().isEmpty());
    }

    void tuningRequests_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("sentMode");
        // Only upper-case FT8 and FT4 are sent as USB; every other mode, lower-case "ft8"
        // included, is passed on as written.
        QTest::newRow("FT8") << "FT8" << "USB";
        QTest::newRow("FT4") << "FT4" << "USB";
        QTest::newRow("lower-case ft8") << "ft8" << "ft8";
        QTest::newRow("CW") << "CW" << "CW";
    }

    void tuningRequests()
    {
        QFETCH(QString, mode);
        QFETCH(QString, sentMode);
        LinkRig rig;
        rig.deliver("KYTContest,KYTNuv,0,ON", &rig.contest);
        // Two commands go to the contest program in order, frequency then mode, each with a blank
        // after its last comma.
        rig.nuv()->TuneRadioviaKYTCluster(QStringLiteral("14.074"), mode);
        QCOMPARE(rig.contest.take(), (QStringList{QStringLiteral("KYTNuv,KYTContest,TX CMD,Set Frequency, 14.074\r\n"),
                                                  QStringLiteral("KYTNuv,KYTContest,TX CMD,Set Mode, ") + sentMode
                                                      + QStringLiteral("\r\n")}));
    }

    void tuningWithContestNeverHeardWritesTwoDropLines()
    {
        LinkRig rig;
        rig.udp()->Memo1->clear();
        rig.nuv()->Editspotfrequency->setText(QStringLiteral("7.144"));
        rig.nuv()->ComboBoxnewMode->setEditText(QStringLiteral("SSB"));
        // The action reads the spot frequency box and the mode combo's edit text. With the contest
        // program never heard, each command becomes a dropped-send line in the memo.
        rig.nuv()->uneradiotocurrentspotfreq1->trigger();
        QVERIFY(rig.contest.take().isEmpty());
        QCOMPARE(rig.memo().split(QLatin1Char('\n')),
                 (QStringList{QStringLiteral("KYTContest connect state = -1 (KYTContest,TX CMD,Set Frequency, 7.144)"),
                              QStringLiteral("KYTContest connect state = -1 (KYTContest,TX CMD,Set Mode, SSB)")}));
    }

    void modeAndPowerSetsTextWithoutRenewingReports()
    {
        LinkRig rig;
        TformNuvora *f = rig.nuv();
        f->ComboBoxnewMode->setEditText(QStringLiteral("CW"));
        // Under CW, setreports leaves 599 in both report boxes. The FT8 notice that follows must
        // not renew them.
        f->setreports();
        // After the command name, the text before the comma is the mode and the text after it is
        // the power.
        rig.deliver("KYTRadio,KYTNuv,Mode and Power,FT8,100");
        QCOMPARE(f->ComboBoxnewMode->currentText(), QStringLiteral("FT8"));
        QCOMPARE(kytmisc::mypower, QStringLiteral("100"));
        QCOMPARE(f->ComboBoxRX->currentText(), QStringLiteral("599"));
        QCOMPARE(f->ComboBoxTX->currentText(), QStringLiteral("599"));
        // Without a comma the mode is empty and the whole text is the power.
        rig.deliver("KYTRadio,KYTNuv,Mode and Power,50");
        QCOMPARE(f->ComboBoxnewMode->currentText(), QString());
        QCOMPARE(kytmisc::mypower, QStringLiteral("50"));
    }

    void setBand_data()
    {
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("frequency");
        // Band names are matched exactly, so "70c" is a band and "70C" is not. A name missing from
        // the table empties the frequency box rather than keeping 7.100.
        QTest::newRow("20") << "20" << "14.00000";
        QTest::newRow("70c") << "70c" << "432.0000";
        QTest::newRow("70C is no band") << "70C" << "";
        QTest::newRow("outside the table") << "11" << "";
    }

    void setBand()
    {
        QFETCH(QString, band);
        QFETCH(QString, frequency);
        LinkRig rig;
        rig.nuv()->Editspotfrequency->setText(QStringLiteral("7.100"));
        rig.deliver(QStringLiteral("KYTRadio,KYTNuv,Set Band,%1").arg(band).toLatin1());
        QCOMPARE(rig.nuv()->Editspotfrequency->text(), frequency);
    }

    void searchResult_data()
    {
        QTest::addColumn<QByteArray>("arguments");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("allWorked");
        // The first argument is skipped. The next three are the sig, band and mode answers, each
        // compared exactly with "In log". A trailing blank fails inside the line but is trimmed at
        // the line end.
        QTest::newRow("all worked") << QByteArray("x,In log,In log,In log")
                                    << QStringList{"Sig worked", "Band worked", "Mode worked"} << true;
        QTest::newRow("text behind the mode field") << QByteArray("x,In log,In log,In log ,x")
                                                    << QStringList{"Sig worked", "Band worked", "Mode not worked"}
                                                    << false;
        QTest::newRow("blank behind the band field") << QByteArray("x,In log,In log ,In log")
                                                     << QStringList{"Sig worked", "Band not worked", "Mode worked"}
                                                     << false;
        QTest::newRow("blank at the line end") << QByteArray("x,In log,In log,In log \r\n")
                                               << QStringList{"Sig worked", "Band worked", "Mode worked"} << true;
        QTest::newRow("none") << QByteArray(",No,,")
                              << QStringList{"Sig not worked", "Band not worked", "Mode not worked"} << false;
    }

    void searchResult()
    {
        QFETCH(QByteArray, arguments);
        QFETCH(QStringList, texts);
        QFETCH(bool, allWorked);
        LinkRig rig;
        TformNuvora *f = rig.nuv();
        rig.deliver("KYTLog,KYTNuv,Search_Result," + arguments);
        const QLineEdit *boxes[] = {f->EditSig, f->EditBand, f->EditMode};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(boxes[i]->text(), texts[i]);
            // Each box is coloured as not worked exactly when its text contains "not".
            QCOMPARE(widgetColor(boxes[i]),
                     texts[i].contains(QLatin1String("not")) ? kytmisc::clsignotworked : kytmisc::clsigworked);
        }
        // The two group boxes take the worked colour only when all three answers were "In log".
        const TColor group = allWorked ? kytmisc::clsigworked : kytmisc::clsignotworked;
        QCOMPARE(widgetColor(f->GroupBox31), group);
        QCOMPARE(widgetColor(f->GroupBox18), group);
    }

    void heardCallsMarkBothGridsAndClearOnBandChange()
    {
        LinkRig rig;
        TformNuvora *f = rig.nuv();
        // SGNuv holds WW0WWW in rows 1 and 4, VK2AA in row 2 and a lower-case copy in row 3.
        // SGPota holds VK2AA in row 1 and WW0WWW in row 2.
        fillGrid(f->SGNuv, nuvgrid::Kcolmax, nuvgrid::kCallsign, nuvgrid::kdb,
                 {"WW0WWW", "VK2AA", "ww0www", "WW0WWW"});
        fillGrid(f->SGPota, nuvgrid::kpotamaxcol, nuvgrid::kpotaActivator, nuvgrid::kpotaDB, {"VK2AA", "WW0WWW"});

        // Grid rows are marked only where the text matches the heard call in the same case, so
        // rows 1 and 4 of SGNuv and row 2 of SGPota get "W".
        rig.deliver("KYTLink,KYTNuv,Wsjt,20,WW0WWW");
        QCOMPARE(heard(), QStringList{"WW0WWW"});
        QCOMPARE(testsupport::gridColumn(f->SGNuv, nuvgrid::kdb), (QStringList{"W", "-", "-", "W"}));
        QCOMPARE(testsupport::gridColumn(f->SGPota, nuvgrid::kpotaDB), (QStringList{"-", "W"}));

        // Already listed in another case: not listed again, marks only rows written that way.
        rig.deliver("KYTLink,KYTNuv,Wsjt,20,ww0www");
        QCOMPARE(heard(), QStringList{"WW0WWW"});
        QCOMPARE(testsupport::gridColumn(f->SGNuv, nuvgrid::kdb), (QStringList{"W", "-", "W", "W"}));
        // The look-up ignores case, so a mixed-case form of a listed call is found.
        QVERIFY(!rig.link()->FT8CallSpotted(QStringLiteral("Ww0wWw")));
        QVERIFY(rig.link()->FT8CallSpotted(QStringLiteral("VK2AA")));

        rig.deliver("KYTLink,KYTNuv,Wsjt,20,AA1AA");
        // The list stays sorted, so AA1AA goes in front of WW0WWW.
        QCOMPARE(heard(), (QStringList{"AA1AA", "WW0WWW"}));
        rig.deliver("KYTLink,KYTNuv,Wsjt,20,F0X");
        QCOMPARE(heard(), (QStringList{"AA1AA", "WW0WWW"}));

        // A new band empties the list and clears every mark before its own call is marked.
        rig.deliver("KYTLink,KYTNuv,Wsjt,40,VK2AA");
        // The band moves from 20 to 40. The list is emptied and the marks are reset to "-" first;
        // then VK2AA is listed and marked in SGNuv row 2 and SGPota row 1.
        QCOMPARE(udplink::previousband, QStringLiteral("40"));
        QCOMPARE(heard(), QStringList{"VK2AA"});
        QCOMPARE(testsupport::gridColumn(f->SGNuv, nuvgrid::kdb), (QStringList{"-", "W", "-", "-"}));
        QCOMPARE(testsupport::gridColumn(f->SGPota, nuvgrid::kpotaDB), (QStringList{"W", "-"}));
    }

    void malformedDatagramsChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no comma") << QByteArray("HELLO");
        QTest::newRow("sender only") << QByteArray("KYTLog,");
        QTest::newRow("no command") << QByteArray("KYTLog,KYTNuv");
        QTest::newRow("command without comma") << QByteArray("KYTLog,KYTNuv,Set Band");
        QTest::newRow("empty fields") << QByteArray(",,,,");
        QTest::newRow("empty command") << QByteArray("KYTLog,KYTNuv,,20");
        QTest::newRow("unknown command") << QByteArray("KYTLog,KYTNuv,Reboot,now");
        QTest::newRow("command case") << QByteArray("KYTLog,KYTNuv,set band,20");
        QTest::newRow("another target") << QByteArray("KYTLog,KYTContest,0,ON");
        // The length leaves out only the closing terminator, so the NUL bytes inside the text stay
        // in the datagram.
        static const char binary[] = "\x00\xff\xfe,\x01\x02,\x80\x00,0";
        QTest::newRow("binary") << QByteArray(binary, sizeof binary - 1);
        QTest::newRow("binary target") << QByteArray("KYTLog,KYTNuv\xff,0,ON");
        QTest::newRow("very long") << QByteArray(60000, 'A');
        QTest::newRow("very long with commas") << QByteArray("KYTLog,KYTNuv,") + QByteArray(60000, ',');
    }

    void malformedDatagramsChangeNothing()
    {
        QFETCH(QByteArray, bytes);
        LinkRig rig;
        TformNuvora *f = rig.nuv();
        f->Editspotfrequency->setText(QStringLiteral("14.074"));
        f->ComboBoxnewMode->setEditText(QStringLiteral("CW"));
        // Captures every state, the lamp colours, the edited fields, the power, the band, the
        // heard list and whatever the three fake siblings received. If the datagram changes any of
        // these or draws a reply, the two snapshots differ.
        const auto snapshot = [f, &rig] {
            QStringList s;
            for (const char *w : {"KYTLog", "KYTContest", "KYTCluster", "KYTNuv", "KYTRadio", "KYTLink"})
                s << QString::number(stateOf(QLatin1String(w)));
            for (const char *w : {"KYTLog", "KYTContest", "KYTCluster", "KYTNuv", "KYTRadio"})
                s << QString::number(widgetColor(lampOf(QLatin1String(w))));
            s << f->Editspotfrequency->text() << f->ComboBoxnewMode->currentText() << kytmisc::mypower
              << f->EditSig->text() << udplink::previousband << heard().join(QLatin1Char(' '));
            s << rig.log.take() << rig.contest.take() << rig.cluster.take();
            return s;
        };
        const QStringList before = snapshot();
        rig.udp()->Memo1->clear();
        rig.deliver(bytes);
        QCOMPARE(snapshot(), before);
        // "UDP Server " starts the memo line written when handling fails, so a malformed datagram
        // must be dropped quietly rather than fail.
        QVERIFY(!rig.memo().contains(QLatin1String("UDP Server ")));
        QVERIFY(testsupport::errorBoxes().isEmpty());
    }

    void errorWhileHandlingIsOneMemoLineAndTheNextDatagramIsHandled()
    {
        LinkRig rig;
        // A port setting that is not a number makes the HELLO answer fail while the HELLO is being
        // handled.
        portLog = QStringLiteral("log");
        rig.deliver("KYTLog,KYTNuv,0,HELLO");
        // The failure becomes one memo line. No error box is shown and the log state does not
        // change.
        QVERIFY(rig.memo().contains(QStringLiteral("UDP Server 'log' is not a valid integer value")));
        QCOMPARE(lanlinkLogstate, -1);
        QVERIFY(testsupport::errorBoxes().isEmpty());
        // The next datagram is still handled, so the listener keeps working after the failure.
        rig.deliver("KYTCluster,KYTNuv,0,ON", &rig.cluster);
        QCOMPARE(LanLinkclusterState, 2);
    }

    void portHeldByAnotherProgramGivesErrorBoxAndProgramRunsOn()
    {
        LinkRig rig;
        QUdpSocket holder;
        // Binding to port 0 lets the system pick a free port, which this socket then holds.
        QVERIFY(holder.bind(QHostAddress(QHostAddress::LocalHost), 0));
        const QString held = QString::number(holder.localPort());
        // runGuarded answers false because moving the listener onto the held port fails. That
        // failure shows one error box and leaves the listener closed.
        QVERIFY(!platform::runGuarded([&] { rig.link()->SetIdUDPServer(held); }));
        QCOMPARE(testsupport::errorBoxes().size(), 1);
        QVERIFY(!rig.link()->listenerOpen());
        // Sending still works.
        rig.link()->announceAlive();
        // Sending does not need the listener, so the HELLO still reaches the log program.
        QCOMPARE(rig.log.take(), QStringList{QStringLiteral("KYTNuv,KYTLog,0,HELLO\r\n")});
    }
};

KYT_TEST_MAIN(TestSiblingLink)
#include "tst_siblinglink.moc"
