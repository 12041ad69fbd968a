// Logging the current-spot panel's contact and searching the log, against a fake log program on
// loopback: the exact datagrams, the blank-field messages, and the answer shown on the panel.

#include "adifbytes.h"
#include "colors.h"
#include "kytadif.h"
#include "kytcommons.h"
#include "kytmisc.h"
#include "linkrig.h"
#include "modalanswerer.h"
#include "nuvapi.h"
#include "nuvgrid.h"
#include "otheradifreader.h"
#include "testmain.h"
#include "useractions.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

using namespace kytmisc;
using platform::widgetColor;
using testsupport::ModalAnswerer;

namespace {

// Reads the form pointer held in nuvoraapiclient, which is used only after init() has shown the
// main window.
TformNuvora *nuv()
{
    return nuvoraapiclient::formNuvora;
}

// The default values form a complete contact that passes every blank-field check; each test
// changes only the members it is about, and the comment starts empty.
struct PanelEntry {
    QString sig = "POTA", site = "XX-0001", call = "WW0WWW", freq = "14.074", mode = "SSB", rx = "57", tx = "59",
            grid = "AB12", name = "Ann", comment = "";
};

// Combo boxes are filled through their edit text, so a value such as "pota" need not be one of the
// list's items.
void fillPanel(const PanelEntry &e)
{
    TformNuvora *f = nuv();
    f->ComboBoxClass->setEditText(e.sig);
    f->editspotparkid->setText(e.site);
    f->Editspotcall->setText(e.call);
    f->Editspotfrequency->setText(e.freq);
    f->ComboBoxnewMode->setEditText(e.mode);
    f->ComboBoxRX->setEditText(e.rx);
    f->ComboBoxTX->setEditText(e.tx);
    f->EditSpotGrid->setText(e.grid);
    f->EditSpotName->setText(e.name);
    f->Editlogcomments->setText(e.comment);
}

// setCurrentIndex does not emit activated, which Qt emits only on user interaction, so it is
// emitted by hand to run the same handler a user's choice runs. A word missing from the list gives
// index -1, which is emitted as well.
void pickSigInLog(const QString &word)
{
    QComboBox *c = nuv()->ComboBoxSiginLog;
    c->setCurrentIndex(c->findText(word));
    emit c->activated(c->currentIndex());
}

// The datagram prefix and the five items that every panel record here shares; the date and time
// come from the clock that init() fixes at 2024-05-06T03:42:17Z. The blank after "LOG" is doubled
// because the record itself starts with a blank.
const QString kHead = QStringLiteral("KYTNuv,<Command:3>LOG  <call:6>WW0WWW <gridsquare:4>AB12 <qso_date:8>20240506"
                                     " <time_on:4>0342:17 <mode:3>SSB");

// Sets the default QLocale for one data row and puts back the C locale when the scope ends, even
// when a failed QCOMPARE returns early.
class LocaleGuard {
public:
    explicit LocaleGuard(const QLocale &l) { QLocale::setDefault(l); }
    ~LocaleGuard() { QLocale::setDefault(QLocale::c()); }
};

} // namespace

class TestLogContact : public QObject {
    Q_OBJECT
private slots:
    // A new LinkRig for each test, with a fixed clock so the date and time items can be predicted.
    // The spot flags are turned off, and MyGrid and mypower supply the my_gridsquare and tx_pwr
    // items.
    void init()
    {
        m_rig = std::make_unique<linktest::LinkRig>();
        m_rig->app.setUtc(testsupport::utc("2024-05-06T03:42:17Z"));
        flagNuvoraSpots = Flagpotaspots = false;
        testsupport::showMainWindow();
        m_rig->log.take(); // the greeting of the first show
        pickSigInLog("POTA");
        MyGrid = "QF56";
        mypower = "100";
    }
    void cleanup() { m_rig.reset(); }

    // The record goes out while lanlinkLogstate still holds -1, as init() leaves it. The comment's
    // outer blanks are trimmed, so "nice one" declares 8, and each datagram ends with CRLF.
    void logQsoSendsTheRecordWhateverTheLink()
    {
        QCOMPARE(kytcommons::lanlinkLogstate, -1);
        fillPanel({});
        nuv()->Editlogcomments->setText("  nice one ");
        QTest::mouseClick(nuv()->SpeedButtonLogit, Qt::LeftButton);
        QCOMPARE(m_rig->log.take(),
                 QStringList{kHead + " <band:3>20M <FREQ:9>14.074000 <rst_sent:2>59 <rst_rcvd:2>57 <tx_pwr:3>100"
                                     " <name:3>Ann <comment:8>nice one <my_gridsquare:4>QF56 <SIG:4>POTA"
                                     " <SIG_INFO:7>XX-0001 <EOR>\r\n"});
        // The panel keeps the contact.
        QCOMPARE(nuv()->Editspotcall->text(), QStringLiteral("WW0WWW"));
    }

    // The datagram is turned back into bytes with toLatin1, and readAdifBytes cuts each value by
    // its declared length. The letter beyond ASCII arrives as one "?", the emoji as two. The time
    // declares 4, so the reader takes only "0342".
    void datagramLengthsCountTheBytesSent()
    {
        // The datagram goes out one byte per UTF-16 unit, "?" for all beyond ASCII: each length
        // counts those bytes, so the log program reads every value whole.
        PanelEntry e;
        e.call = QStringLiteral("K\u00D8XYZ");
        e.name = QStringLiteral("\u00C5sa \U0001F600");
        fillPanel(e);
        QTest::mouseClick(nuv()->SpeedButtonLogit, Qt::LeftButton);
        const QStringList sent = m_rig->log.take();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(testsupport::readAdifBytes(sent.first().toLatin1()),
                 QByteArray("command=LOG|call=K?XYZ|gridsquare=AB12|qso_date=20240506|time_on=0342|mode=SSB"
                            "|band=20M|freq=14.074000|rst_sent=59|rst_rcvd=57|tx_pwr=100|name=?sa ??"
                            "|my_gridsquare=QF56|sig=POTA|sig_info=XX-0001|<eor>")
                     .split('|'));
    }

    // Each row sets the sig-in-log choice, the panel's sig, frequency and comment, and the default
    // locale, and gives the expected record after the mode item.
    void recordFromThePanel_data()
    {
        QTest::addColumn<QString>("sigInLog");
        QTest::addColumn<QString>("sig");
        QTest::addColumn<QString>("freq");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("tail"); // the record after the mode item

        QTest::newRow("sig in log: SIG items, no comment")
            << "POTA" << "POTA" << "14.074" << "" << "C"
            << " <band:3>20M <FREQ:9>14.074000 <rst_sent:2>59 <rst_rcvd:2>57 <tx_pwr:3>100 <name:3>Ann"
               " <my_gridsquare:4>QF56 <SIG:4>POTA <SIG_INFO:7>XX-0001 <EOR>";
        // When the panel's sig is not the sig-in-log choice, no SIG items are written; sig and
        // site are folded into the comment as "POTA XX-0001 " with a trailing blank, 13 long.
        QTest::newRow("other sig folds into the comment with a trailing blank")
            << "WWFF" << "POTA" << "14.074" << "" << "C"
            << " <band:3>20M <FREQ:9>14.074000 <rst_sent:2>59 <rst_rcvd:2>57 <tx_pwr:3>100 <name:3>Ann"
               " <comment:13>POTA XX-0001  <my_gridsquare:4>QF56 <EOR>";
        // With ALL every sig is folded, ahead of the typed comment: "SOTA XX-0001 qrp" is 16 long,
        // and 7.032 falls in 40M.
        QTest::newRow("ALL folds every sig, before the comment")
            << "ALL" << "SOTA" << "7.032" << "qrp" << "C"
            << " <band:3>40M <FREQ:8>7.032000 <rst_sent:2>59 <rst_rcvd:2>57 <tx_pwr:3>100 <name:3>Ann"
               " <comment:16>SOTA XX-0001 qrp <my_gridsquare:4>QF56 <EOR>";
        // "pota" does not match "POTA", because the comparison keeps case, so it is folded too.
        QTest::newRow("sig compared with its case")
            << "POTA" << "pota" << "14.074" << "" << "C"
            << " <band:3>20M <FREQ:9>14.074000 <rst_sent:2>59 <rst_rcvd:2>57 <tx_pwr:3>100 <name:3>Ann"
               " <comment:13>pota XX-0001  <my_gridsquare:4>QF56 <EOR>";
        // Under de_DE the band is found from "14,074" (20M), while the FREQ item keeps the comma
        // as typed.
        QTest::newRow("decimal comma where the user writes one")
            << "POTA" << "POTA" << "14,074" << "" << "de_DE"
            << " <band:3>20M <FREQ:13>14,074.000000 <rst_sent:2>59 <rst_rcvd:2>57 <tx_pwr:3>100 <name:3>Ann"
               " <my_gridsquare:4>QF56 <SIG:4>POTA <SIG_INFO:7>XX-0001 <EOR>";
        // Under de_DE "14.074" gives no band, yet the FREQ item is still written, padded as usual.
        QTest::newRow("decimal point where the user writes a comma: no band")
            << "POTA" << "POTA" << "14.074" << "" << "de_DE"
            << " <FREQ:9>14.074000 <rst_sent:2>59 <rst_rcvd:2>57 <tx_pwr:3>100 <name:3>Ann"
               " <my_gridsquare:4>QF56 <SIG:4>POTA <SIG_INFO:7>XX-0001 <EOR>";
        QTest::newRow("outside every band: no band")
            << "POTA" << "POTA" << "12.5" << "" << "C"
            << " <FREQ:9>12.500000 <rst_sent:2>59 <rst_rcvd:2>57 <tx_pwr:3>100 <name:3>Ann"
               " <my_gridsquare:4>QF56 <SIG:4>POTA <SIG_INFO:7>XX-0001 <EOR>";
        // No band is found, and the text is still padded with zeros to six places after its point:
        // "14.07x000".
        QTest::newRow("not a number: no band")
            << "POTA" << "POTA" << "14.07x" << "" << "C"
            << " <FREQ:9>14.07x000 <rst_sent:2>59 <rst_rcvd:2>57 <tx_pwr:3>100 <name:3>Ann"
               " <my_gridsquare:4>QF56 <SIG:4>POTA <SIG_INFO:7>XX-0001 <EOR>";
    }

    void recordFromThePanel()
    {
        QFETCH(QString, sigInLog);
        QFETCH(QString, sig);
        QFETCH(QString, freq);
        QFETCH(QString, comment);
        QFETCH(QString, locale);
        QFETCH(QString, tail);
        // The guard is built before the panel is filled and clicked, so the locale applies while
        // the record is built and is undone after the check.
        const LocaleGuard guard{QLocale(locale)};
        pickSigInLog(sigInLog);
        PanelEntry e;
        e.sig = sig;
        e.freq = freq;
        e.comment = comment;
        fillPanel(e);
        QTest::mouseClick(nuv()->SpeedButtonLogit, Qt::LeftButton);
        QCOMPARE(m_rig->log.take(), QStringList{kHead + tail + "\r\n"});
    }

    // Setting flasigactivation adds station_callsign from mycall, the own-sig items and the
    // Operator item. Clearing mypower drops tx_pwr from every record in this test.
    void ownSigItemsAndOperatorFollowSigActivation()
    {
        fillPanel({});
        mycall = "MY1CALL";
        mypower.clear();
        kytadif::ADIFOperator = "OP1"; // as the settings dialog leaves it
        kytadif::ADIFMysig = "SOTA";
        kytadif::ADIFMySigInfo = "XX/AA-001";
        const QString common = kHead + " <band:3>20M <FREQ:9>14.074000 <rst_sent:2>59 <rst_rcvd:2>57 <name:3>Ann";

        flasigactivation = true;
        for (int i = 0; i < 2; ++i) { // the operator survives the record reset
            QTest::mouseClick(nuv()->SpeedButtonLogit, Qt::LeftButton);
            QCOMPARE(m_rig->log.take(),
                     QStringList{common + " <station_callsign:7>MY1CALL <my_gridsquare:4>QF56 <SIG:4>POTA"
                                          " <SIG_INFO:7>XX-0001 <MY_SIG:4>SOTA <MY_SIG_INFO:9>XX/AA-001"
                                          " <Operator:3>OP1 <EOR>\r\n"});
        }
        // With the flag off, the station, own-sig and Operator items are dropped, and ADIFOperator
        // still holds the value set before.
        flasigactivation = false;
        QTest::mouseClick(nuv()->SpeedButtonLogit, Qt::LeftButton);
        QCOMPARE(m_rig->log.take(),
                 QStringList{common + " <my_gridsquare:4>QF56 <SIG:4>POTA <SIG_INFO:7>XX-0001 <EOR>\r\n"});
        QCOMPARE(kytadif::ADIFOperator, QStringLiteral("OP1"));
    }

    // The index picks a member in the order of the array in the test below. The messages are
    // matched exactly, with their spelling and the tx message's leading blank.
    void blankFieldStopsWithItsMessage_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("sig") << 0 << "Class/Sig/Activation is blank";
        QTest::newRow("site") << 1 << "ID is blank";
        QTest::newRow("call") << 2 << "Clallsign is blank";
        QTest::newRow("frequency") << 3 << "Frequency is blank";
        QTest::newRow("mode") << 4 << "Mode is blank";
        QTest::newRow("rx") << 5 << "ReportRX is blank";
        QTest::newRow("tx, with its leading blank") << 6 << " Report TX is blank";
    }

    void blankFieldStopsWithItsMessage()
    {
        QFETCH(int, field);
        QFETCH(QString, message);
        PanelEntry e;
        QString *fields[] = {&e.sig, &e.site, &e.call, &e.freq, &e.mode, &e.rx, &e.tx};
        *fields[field] = " \t ";
        // Only indices below 6 have a later member; tx, at index 6, is the last.
        if (field < 6)
            *fields[field + 1] = ""; // a later blank field is not reported first
        fillPanel(e);
        // These sentinels show that a refused log stops before the record is built or reset.
        kytadif::ADIFLogLine = "kept";
        kytadif::ADIFCallsign = "kept";
        // The paused countdown must stay paused after a refused log, whereas a log that goes out
        // lets it run again (see the next test).
        nuvapi::Flag_pausenuvrefreshtime = true;
        // The answerer counts the modal boxes shown while it lives and gives the last one's title,
        // text and field colour.
        ModalAnswerer answerer;
        QTest::mouseClick(nuv()->SpeedButtonLogit, Qt::LeftButton);
        QCOMPARE(answerer.count(), 1);
        QCOMPARE(answerer.last().title, QStringLiteral("KYT Log error"));
        QCOMPARE(answerer.last().text, message);
        QCOMPARE(answerer.last().fieldColor, clError);
        QVERIFY(m_rig->log.take().isEmpty());
        QCOMPARE(kytadif::ADIFLogLine, QStringLiteral("kept"));
        QCOMPARE(kytadif::ADIFCallsign, QStringLiteral("kept"));
        QVERIFY(nuvapi::Flag_pausenuvrefreshtime);
    }

    // A click on the countdown field pauses it. Logging by a click on GroupBox22's frame sends the
    // record, ends the pause and gives the field back its window colour.
    void loggingLetsTheNuvoraCountdownRun()
    {
        fillPanel({});
        TformNuvora *f = nuv();
        QTest::mouseClick(f->EditnuvTimetorefresh, Qt::LeftButton); // paused
        QVERIFY(nuvapi::Flag_pausenuvrefreshtime);
        QTest::mouseClick(f->GroupBox22, Qt::LeftButton, {}, QPoint(2, 2)); // the group's frame logs too
        QCOMPARE(m_rig->log.take().size(), 1);
        QVERIFY(!nuvapi::Flag_pausenuvrefreshtime);
        QCOMPARE(widgetColor(f->EditnuvTimetorefresh), platform::clWindow);
        QTest::mouseClick(f->SpeedButtonLogit, Qt::LeftButton);
        QVERIFY(!nuvapi::Flag_pausenuvrefreshtime); // a running countdown keeps running
    }

    // Skipped, with the reason as its message, when the other reader cannot be run.
    void anotherAdifReaderReadsTheRecord()
    {
        if (const QString missing = testsupport::otherAdifReaderMissing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));

        fillPanel({});
        // A comment holding a tag-like "<b>" and a comma must come back whole, since the reader
        // takes the value by its declared length.
        nuv()->Editlogcomments->setText("a <b>, c");
        QTest::mouseClick(nuv()->SpeedButtonLogit, Qt::LeftButton);
        const QStringList sent = m_rig->log.take();
        QCOMPARE(sent.size(), 1);
        // Drops the "KYTNuv,<Command:3>LOG " prefix, so the record starts with its own leading
        // blank.
        const QString record = sent.first().mid(QStringLiteral("KYTNuv,<Command:3>LOG ").size());

        const testsupport::AdifReadBack back =
            testsupport::readWithOtherAdifReader("Records of one test\n<EOH>\n" + record.toLatin1());
        QVERIFY2(back.failure.isEmpty(), qPrintable(back.failure));
        QCOMPARE(back.exitCode, 0);
        const QJsonArray records = back.records;
        QCOMPARE(records.size(), 1);
        const QJsonObject r = records.first().toObject();
        // time_on is "0342" because the time declares 4 while its value is "0342:17".
        const QList<QPair<QString, QString>> expected{
            {"call", "WW0WWW"},  {"gridsquare", "AB12"},       {"qso_date", "20240506"}, {"time_on", "0342"},
            {"mode", "SSB"},     {"band", "20M"},              {"freq", "14.074000"},    {"rst_sent", "59"},
            {"rst_rcvd", "57"},  {"tx_pwr", "100"},            {"name", "Ann"},          {"comment", "a <b>, c"},
            {"my_gridsquare", "QF56"}, {"sig", "POTA"},        {"sig_info", "XX-0001"}};
        for (const auto &[key, value] : expected)
            QCOMPARE(r.value(key).toString(), value);
        // The count check finds any extra field, for instance one read out of the "<b>" in the
        // comment.
        QCOMPARE(r.size(), expected.size());
    }

    // Searches: each from where the operator starts it, with the log linked and not.

    void searchTexts_data()
    {
        // The rows name the widget whose menu opens, the menu path by object names, the exact text
        // sent, and whether the panel's answer is reset.
        QTest::addColumn<QString>("from"); // "nuv", "pota" or "panel"
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<bool>("resets");
        // Call searches send "KYTLog,1,T," and the call; a grid row's call is trimmed (" WW0WWW"),
        // while the panel's call is sent as typed.
        QTest::newRow("Nuvora row, call") << "nuv" << QStringList{"Search1", "Searchlogforcontactswithcall1"}
                                          << "KYTLog,1,T,WW0WWW" << false;
        // Site searches send sig, site, frequency and mode; from a grid the values are trimmed,
        // from the panel they go out untrimmed and unpadded (" XX/AA-001", "7.032 ").
        QTest::newRow("Nuvora row, site")
            << "nuv" << QStringList{"Search1", "SearchlogforcontactswithNuv"}
            << "KYTLog,Search log,Find Sig,WWFF,XXFF-0001,14.074000,CW" << true;
        QTest::newRow("POTA row, call") << "pota" << QStringList{"Search2", "Searchlogforcontactwithcall1"}
                                        << "KYTLog,1,T,KK1KK" << false;
        QTest::newRow("POTA row, site") << "pota" << QStringList{"Search2", "SearchlogforcontactswithPOTA"}
                                        << "KYTLog,Search log,Find Sig,POTA,XX-0009,7.144000,SSB" << true;
        QTest::newRow("panel, call as typed") << "panel" << QStringList{"Search3", "SearchlogforpriorQSOsqqtihcall1"}
                                              << "KYTLog,1,T, WW0WWW/P " << false;
        QTest::newRow("panel, site as typed")
            << "panel" << QStringList{"Search3", "Searchlogforpriorcontactswithclassactivation1"}
            << "KYTLog,Search log,Find Sig,SOTA, XX/AA-001,7.032 ,CW" << true;
    }

    void searchTexts()
    {
        QFETCH(QString, from);
        QFETCH(QStringList, path);
        QFETCH(QString, sent);
        QFETCH(bool, resets);
        TformNuvora *f = nuv();
        // Row 1 of both grids is filled, and a click in row 1 of each selects it, so the grid
        // menus have a row to search for.
        fillGrids();
        QVERIFY(testsupport::clickGridCell(f->SGNuv, nuvgrid::kClass, 1));
        QVERIFY(testsupport::clickGridCell(f->SGPota, nuvgrid::kpotaID, 1));
        PanelEntry e;
        e.sig = "SOTA";
        e.site = " XX/AA-001";
        e.call = " WW0WWW/P ";
        e.freq = "7.032 ";
        e.mode = "CW";
        fillPanel(e);
        QWidget *target = from == "nuv" ? f->SGNuv->viewport()
                          : from == "pota" ? f->SGPota->viewport()
                                           : static_cast<QWidget *>(f->Editlogcomments);

        // Linked: sent, and a site search first shows "not worked" on the panel.
        m_rig->deliver("KYTLog,KYTNuv,0,ON");
        // The panel is first set to "worked" everywhere, so a reset by a site search can be seen.
        f->Showlogsearchresult(true, true, true);
        QVERIFY(testsupport::chooseMenuItem(testsupport::openContextMenu(target), path));
        QCOMPARE(m_rig->log.take(), QStringList{"KYTNuv," + sent + "\r\n"});
        // A call search leaves the answer shown; a site search puts the label back to "Sig" and
        // the colours to not worked.
        QCOMPARE(f->EditSig->text(), resets ? QStringLiteral("Sig") : QStringLiteral("Sig worked"));
        QCOMPARE(widgetColor(f->GroupBox18), resets ? clsignotworked : clsigworked);
        if (resets)
            QCOMPARE(widgetColor(f->EditMode), platform::clWindow);

        // Not linked: the submenu cannot be opened; the search itself drops the text.
        m_rig->deliver("KYTLog,KYTNuv,0,OFF");
        // With the link off the submenu cannot be opened, so choosing fails and nothing is sent.
        QVERIFY(!testsupport::chooseMenuItem(testsupport::openContextMenu(target), path));
        QVERIFY(m_rig->log.take().isEmpty());
    }

    // A double-click in the site field runs the site search: without the link nothing is sent, yet
    // the panel still resets to "Band" and to not worked.
    void siteSearchResetsEvenWhenDropped()
    {
        TformNuvora *f = nuv();
        f->Showlogsearchresult(true, true, true);
        fillPanel({});
        f->editspotparkid->setFocus();
        QTest::mouseDClick(f->editspotparkid, Qt::LeftButton);
        QVERIFY(m_rig->log.take().isEmpty());
        QCOMPARE(f->EditBand->text(), QStringLiteral("Band"));
        QCOMPARE(widgetColor(f->GroupBox18), clsignotworked);

        m_rig->deliver("KYTLog,KYTNuv,0,ON");
        QTest::mouseDClick(f->editspotparkid, Qt::LeftButton);
        // With the link on, the same double-click sends the panel's values, the frequency unpadded
        // as "14.074".
        QCOMPARE(m_rig->log.take(), QStringList{"KYTNuv,KYTLog,Search log,Find Sig,POTA,XX-0001,14.074,SSB\r\n"});
    }

    void answerColoursThePanel()
    {
        TformNuvora *f = nuv();
        // After "x" come the sig, band and mode answers in that order; each label and its colour
        // follow their own answer.
        m_rig->deliver("KYTLog,KYTNuv,Search_Result,x,In log,In log,Not in log");
        QCOMPARE((QStringList{f->EditSig->text(), f->EditBand->text(), f->EditMode->text()}),
                 (QStringList{"Sig worked", "Band worked", "Mode not worked"}));
        QCOMPARE(widgetColor(f->EditSig), clsigworked);
        QCOMPARE(widgetColor(f->EditBand), clsigworked);
        QCOMPARE(widgetColor(f->EditMode), clsignotworked);
        QCOMPARE(widgetColor(f->GroupBox31), clsignotworked);
        // GroupBox18 shows worked only when all three answers are "In log", as the second answer
        // shows.
        QCOMPARE(widgetColor(f->GroupBox18), clsignotworked);
        m_rig->deliver("KYTLog,KYTNuv,Search_Result,x,In log,In log,In log");
        QCOMPARE(widgetColor(f->GroupBox18), clsigworked);
    }

private:
    // Fills row 1 of each grid, leaving row 0 as the title row; some values carry blanks so the
    // searches' trimming can be seen.
    void fillGrids()
    {
        StringGrid *g = nuv()->SGNuv;
        g->setRowCount(2);
        const QStringList n{"2024-05-06", "03:40", "00:02", "WWFF", " XXFF-0001 ", " WW0WWW", "14.074000", "CW",
                            "SPOTTER", "Place", "", "", "", "act-1", "-"};
        for (int c = 0; c < n.size(); ++c)
            g->setCell(c, 1, n[c]);
        StringGrid *p = nuv()->SGPota;
        p->setRowCount(2);
        const QStringList r{"2024-05-06", "03:40", "00:02", "XX-0009", "KK1KK ", "7.144000", "SSB", "SPOTTER",
                            "QF22", "A park", "", "9", "-"};
        for (int c = 0; c < r.size(); ++c)
            p->setCell(c, 1, r[c]);
    }

    // Built in init() and destroyed in cleanup(), so no link state carries over from one test to
    // the next.
    std::unique_ptr<linktest::LinkRig> m_rig;
};

KYT_TEST_MAIN(TestLogContact)
#include "tst_logcontact.moc"
