// The POTA log tab as the operator uses it: importing a scraped hunter log, the CSV files and the
// ADIF export chosen from the grid's menu, the searches, the park-reference copy and the menu's
// captions, against a fake log program on loopback.

#include "adifbytes.h"
#include "filehelpers.h"
#include "kytadif.h"
#include "kytcommons.h"
#include "kytmisc.h"
#include "gridtext.h"
#include "linkrig.h"
#include "modalanswerer.h"
#include "nuvgrid.h"
#include "otheradifreader.h"
#include "savedialog.h"
#include "testmain.h"
#include "useractions.h"

#include <QClipboard>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace nuvgrid;
using platform::FileDialogRequest;
using testsupport::readFile;
using testsupport::testDataFile;

namespace {

TformNuvora *nuv()
{
    return nuvoraapiclient::formNuvora;
}

// Opened on the viewport, which is where the grid takes its mouse events.
QMenu *openLogMenu()
{
    return testsupport::openContextMenu(nuv()->sgPOTAlog->viewport());
}

// Returns false when the path cannot be followed, which is how the tests assert that an item or
// submenu is disabled.
bool chooseFromLogMenu(const QStringList &path)
{
    return testsupport::chooseMenuItem(openLogMenu(), path);
}

// Only the current index is set; no activated signal is emitted, unlike the contact test's helper.
void pickSigInLog(const QString &word)
{
    QComboBox *c = nuv()->ComboBoxSiginLog;
    c->setCurrentIndex(c->findText(word));
}

// The fixture pota-log.csv exported: one record per data row.
const QByteArray kHeader = "Export from KYT Nuv v  0.0.14.21\r\nFile created on 2024/05/06 at 03:42:17\r\n<EOH>\r\n";
// The four data rows of pota-log.csv exported under POTA. A missing value, such as the second
// row's date, drops its item. The third row holds only its sig and is still a record.
const QByteArray kRecordsSig =
    " <call:5>K1ABC <qso_date:8>20240115 <time_on:4>1435 <mode:2>CW <band:3>20M <station_callsign:6>N0CALL"
    " <SIG:4>POTA <SIG_INFO:6>K-0001 <Operator:5>K1ABC <EOR>\r\n"
    " <call:6>W1AW/P <time_on:4>0910 <mode:3>SSB <band:3>40M <station_callsign:6>N0CALL"
    " <SIG:4>POTA <SIG_INFO:6>K-1234 <Operator:4>W1AW <EOR>\r\n"
    " <SIG:4>POTA <EOR>\r\n"
    " <call:6>VE3XYZ <qso_date:8>20240201 <time_on:4>1020 <mode:2>FM <band:4>70cM <station_callsign:8>N0CALL/M"
    " <SIG:4>POTA <SIG_INFO:7>VE-0123 <Operator:6>VE3XYZ <EOR>\r\n";
// The same rows when the choice is not POTA: the park goes into a comment after the band ("POTA
// K-0001", 11 long), and the row without a park gets "POTA " with a trailing blank, 5 long.
const QByteArray kRecordsComment =
    " <call:5>K1ABC <qso_date:8>20240115 <time_on:4>1435 <mode:2>CW <band:3>20M <comment:11>POTA K-0001"
    " <station_callsign:6>N0CALL <Operator:5>K1ABC <EOR>\r\n"
    " <call:6>W1AW/P <time_on:4>0910 <mode:3>SSB <band:3>40M <comment:11>POTA K-1234"
    " <station_callsign:6>N0CALL <Operator:4>W1AW <EOR>\r\n"
    " <comment:5>POTA  <EOR>\r\n"
    " <call:6>VE3XYZ <qso_date:8>20240201 <time_on:4>1020 <mode:2>FM <band:4>70cM <comment:12>POTA VE-0123"
    " <station_callsign:8>N0CALL/M <Operator:6>VE3XYZ <EOR>\r\n";

} // namespace

class TestPotaLogTab : public QObject {
    Q_OBJECT
private slots:
    // mycall feeds the proposed file names and the station items. Both file choosers are replaced
    // by lambdas that record each request and return m_answer; an empty answer acts as a cancelled
    // dialog.
    void init()
    {
        m_rig = std::make_unique<linktest::LinkRig>();
        m_rig->app.setUtc(testsupport::utc("2024-05-06T03:42:17Z"));
        kytmisc::flagNuvoraSpots = kytmisc::Flagpotaspots = false;
        kytmisc::mycall = QStringLiteral("N0CALL");
        testsupport::showMainWindow();
        m_rig->log.take();
        nuv()->PageControl1->setCurrentWidget(nuv()->TabSheetPOTAlog);
        QTest::qWait(20);
        m_requests.clear();
        platform::setOpenFileChooser([this](const FileDialogRequest &r) {
            m_requests << r;
            return m_answer;
        });
        platform::setSaveFileChooser([this](const FileDialogRequest &r) {
            m_requests << r;
            return m_answer;
        });
    }
    void cleanup() { m_rig.reset(); }

    void importFillsTheGridAndEditOpensTheImportedFile()
    {
        // Button1 imports the scraped hunter log; the request is checked field by field, including
        // a default name built from mycall.
        m_answer = testDataFile("pota-hunter-log.txt");
        QTest::mouseClick(nuv()->Button1, Qt::LeftButton);
        QCOMPARE(m_requests.size(), 1);
        const FileDialogRequest r = m_requests.first();
        QCOMPARE(r.title, QStringLiteral("Select POTA scraped file"));
        QCOMPARE(r.fileName, QStringLiteral("N0CALL potascraped.txt"));
        QCOMPARE(r.directory, kytmisc::Dirfiles);
        QCOMPARE(r.filter, QStringLiteral("csv files|*.csv|all files|*.txt|Adif file|*.adi"));
        QCOMPARE(r.filterIndex, 2);
        // A title row plus the three imported contacts.
        QCOMPARE(nuv()->sgPOTAlog->rowCount(), 4);
        QCOMPARE(testsupport::gridColumn(nuv()->sgPOTAlog, COL_potalogSIGID),
                 (QStringList{"K-0001", "K-1234", "VE-0123"}));
        QCOMPARE(kytmisc::POTAscraprefile, m_answer);

        QTest::mouseClick(nuv()->Button2, Qt::LeftButton);
        // Button2 asks the shell to open the imported file in Notepadeditor, with one blank
        // between editor and path.
        QCOMPARE(m_rig->app.shellRequests().value(0), kytmisc::Notepadeditor + QLatin1Char(' ') + m_answer);
    }

    // A refused import leaves the log shown before as it was, every row of it, and the file the
    // Edit button opens.
    void importOfAMissingFileReportsItAndKeepsTheFormerLog()
    {
        m_answer = testDataFile("pota-hunter-log.txt");
        QTest::mouseClick(nuv()->Button1, Qt::LeftButton);
        const QStringList sigIds{"K-0001", "K-1234", "VE-0123"};
        QCOMPARE(testsupport::gridColumn(nuv()->sgPOTAlog, COL_potalogSIGID), sigIds);
        // Set to a different path, so it can be seen that the refused import leaves it as it was.
        kytmisc::POTAscraprefile = QStringLiteral("/earlier/scraped.txt");
        QTemporaryDir dir;
        m_answer = dir.filePath("gone.txt");
        QTest::mouseClick(nuv()->Button1, Qt::LeftButton);
        // A missing file gives one error box that names its path.
        QCOMPARE(testsupport::errorBoxes(), QStringList{QStringLiteral("File not found: ") + m_answer});
        QCOMPARE(kytmisc::POTAscraprefile, QStringLiteral("/earlier/scraped.txt"));
        QCOMPARE(testsupport::gridColumn(nuv()->sgPOTAlog, COL_potalogSIGID), sigIds);
        // the selection follows the operator's clicks again
        nuv()->sgPOTAlog->setCell(COL_potalogSTATION, 1, "K1ABC");
        QVERIFY(testsupport::clickGridCell(nuv()->sgPOTAlog, COL_potalogSTATION, 1));
        QCOMPARE(sgpotaLogSelectedrow, 1);
    }

    // The hunter log as Notepad saves it in "Unicode" after a second line-end conversion imports
    // whole; a file in which no contact is found is then refused with the log shown kept, every
    // row of it, and the file the Edit button opens.
    void importReadsANotepadUnicodeFileAndRefusesOneWithoutContacts()
    {
        QTemporaryDir dir;
        QString log = QString::fromUtf8(readFile(testDataFile("pota-hunter-log.txt")));
        // The line ends are made LF first, so editorFile can rebuild them as "\r\r\n" in UTF-16LE;
        // the import must read through both the coding and the doubled CR.
        log.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        m_answer = dir.filePath("unicode.txt");
        testsupport::writeFile(m_answer, testsupport::editorFile(log, "UTF-16LE", "\r\r\n"));
        QTest::mouseClick(nuv()->Button1, Qt::LeftButton);
        QVERIFY(testsupport::errorBoxes().isEmpty());
        QCOMPARE(kytmisc::POTAscraprefile, m_answer);
        const auto shownLog = [] {
            QVector<QStringList> rows;
            for (int r = 1; r < nuv()->sgPOTAlog->rowCount(); ++r)
                rows << nuv()->sgPOTAlog->table().row(r);
            return rows;
        };
        // Rows 1 to 3 as the import lays them out, under title row 0.
        const QVector<QStringList> rows{
            {"2024/01/15", "14:35", "K1ABC", "K1ABC", "20m", "CW", "US-MA", "K-0001", "Example State Park", "N0CALL"},
            {"2024/01/15", "15:02", "W1AW/P", "W1AW", "40m", "SSB", "US-CT", "K-1234", "Other State Forest", "N0CALL"},
            {"2024/01/16", "09:10", "VE3XYZ/P", "VE3XYZ", "15m", "FT8", "CA-ON", "VE-0123", "Lakeside Provincial Park",
             "N0CALL/M"}};
        QCOMPARE(shownLog(), rows);

        const QString imported = m_answer;
        m_answer = dir.filePath("nothing.txt");
        // A log with headings but no contact is refused with its own message.
        testsupport::writeFile(m_answer, "Hunter Log\r\nHunter\r\nShowing 0 entries\r\n");
        QTest::mouseClick(nuv()->Button1, Qt::LeftButton);
        QCOMPARE(testsupport::errorBoxes(), QStringList{QStringLiteral("No contacts found in ") + m_answer});
        QCOMPARE(shownLog(), rows);
        QCOMPARE(kytmisc::POTAscraprefile, imported);
    }

    // A hunter log holds as many contacts as the log's csv file loads back: at the bound it
    // imports whole, saves, and loads back whole; a contact more is refused before the log shown
    // changes.
    void importTakesWhatTheCsvFileLoadsBack()
    {
        m_answer = testDataFile("pota-hunter-log.txt");
        QTest::mouseClick(nuv()->Button1, Qt::LeftButton);
        const QStringList sigIds{"K-0001", "K-1234", "VE-0123"};
        QCOMPARE(testsupport::gridColumn(nuv()->sgPOTAlog, COL_potalogSIGID), sigIds);

        QTemporaryDir dir;
        // One contact in the scraped layout; the log repeats it exactly kMaxPOTALogContacts times.
        const QByteArray contact("Hunter\r\n2024-01-15 14:35\r\nK1ABC\tK1ABC\r\nN0CALL\t20m\tCW (CW)\tUS-MA\tK-0001 Park\r\n");
        const QByteArray log = "Hunter Log\r\nHunter\r\n" + contact.repeated(kMaxPOTALogContacts);
        m_answer = dir.filePath("over.txt");
        // One contact over the bound must be refused before the grid changes.
        testsupport::writeFile(m_answer, log + contact);
        // Cleared so that the single error counted at the end belongs to the oversized file.
        testsupport::errorBoxes().clear();
        QTest::mouseClick(nuv()->Button1, Qt::LeftButton);
        QCOMPARE(testsupport::errorBoxes(),
                 QStringList{QStringLiteral("File too large: %1 (more than %2 contacts)").arg(m_answer).arg(kMaxPOTALogContacts)});
        QCOMPARE(testsupport::gridColumn(nuv()->sgPOTAlog, COL_potalogSIGID), sigIds);

        m_answer = dir.filePath("at the bound.txt");
        testsupport::writeFile(m_answer, log);
        QTest::mouseClick(nuv()->Button1, Qt::LeftButton);
        // The title row plus every contact up to the bound.
        QCOMPARE(nuv()->sgPOTAlog->rowCount(), kMaxPOTALogContacts + 1);
        m_answer = dir.filePath("log.csv");
        QVERIFY(chooseFromLogMenu({"SavePOTAlogtocsvfile1"}));
        // The last row is kept and the grid cut to its title row before the reload, so the CSV
        // file must give back every row, the last one unchanged.
        const QStringList last = nuv()->sgPOTAlog->table().row(kMaxPOTALogContacts);
        nuv()->sgPOTAlog->setRowCount(1);
        QVERIFY(chooseFromLogMenu({"LoadfromCSVfile2"}));
        QCOMPARE(nuv()->sgPOTAlog->rowCount(), kMaxPOTALogContacts + 1);
        QCOMPARE(nuv()->sgPOTAlog->table().row(kMaxPOTALogContacts), last);
        QCOMPARE(testsupport::errorBoxes().size(), 1);
    }

    void aCancelledDialogChangesNothing()
    {
        // An empty answer cancels each of the four dialogs: they are still requested, yet nothing
        // is set, written or reported.
        m_answer.clear();
        QTest::mouseClick(nuv()->Button1, Qt::LeftButton);
        QVERIFY(chooseFromLogMenu({"LoadfromCSVfile2"}));
        QVERIFY(chooseFromLogMenu({"SavePOTAlogtocsvfile1"}));
        QVERIFY(chooseFromLogMenu({"SaveasADIFlogfile1"}));
        QCOMPARE(m_requests.size(), 4);
        QVERIFY(kytmisc::POTAscraprefile.isEmpty());
        QVERIFY(testsupport::errorBoxes().isEmpty());
        QCOMPARE(QDir(kytmisc::Dirfiles).entryList(QDir::Files), QStringList());
    }

    void csvSaveAndLoadFromTheMenu()
    {
        QTemporaryDir dir;
        m_answer = testDataFile("pota-log.csv");
        // Four data rows under the title; a quoted name with a comma stays one cell, "Lake, Park".
        QVERIFY(chooseFromLogMenu({"LoadfromCSVfile2"}));
        QCOMPARE(m_requests.last().title, QStringLiteral("Select Pota log csv File"));
        QCOMPARE(m_requests.last().fileName, QString());
        QCOMPARE(m_requests.last().filterIndex, 0);
        QCOMPARE(nuv()->sgPOTAlog->rowCount(), 5);
        QCOMPARE(nuv()->sgPOTAlog->cell(COL_potalogNAME, 4), QStringLiteral("Lake, Park"));

        m_answer = dir.filePath("saved.csv");
        QVERIFY(chooseFromLogMenu({"SavePOTAlogtocsvfile1"}));
        const FileDialogRequest r = m_requests.last();
        QCOMPARE(r.title, QStringLiteral("Save POTA log data"));
        // The proposed name takes its date from the fixed clock.
        QCOMPARE(r.fileName, QStringLiteral("POTAlog 2024-05-06.csv"));
        QCOMPARE(r.directory, kytmisc::Dirfiles);
        QCOMPARE(r.filter, QStringLiteral("Log files|*.log|ADIF log files|*.adi|All files|*.*|CSV files|*.csv"));
        QCOMPARE(r.filterIndex, 4);
        // Saving the loaded file writes back the same bytes.
        QCOMPARE(readFile(m_answer), readFile(testDataFile("pota-log.csv")));
    }

    void adifExportUnderEachSigInLogChoice_data()
    {
        QTest::addColumn<QString>("sigInLog");
        QTest::addColumn<QByteArray>("records");
        // Only the exact choice POTA gives SIG items; WWFF, ALL and an empty choice all fold the
        // park into the comment.
        QTest::newRow("POTA: SIG and SIG_INFO") << "POTA" << kRecordsSig;
        QTest::newRow("WWFF: the park in the comment") << "WWFF" << kRecordsComment;
        QTest::newRow("ALL: the park in the comment") << "ALL" << kRecordsComment;
        QTest::newRow("no choice: the park in the comment") << "" << kRecordsComment;
    }
    void adifExportUnderEachSigInLogChoice()
    {
        QFETCH(QString, sigInLog);
        QFETCH(QByteArray, records);
        QTemporaryDir dir;
        m_answer = testDataFile("pota-log.csv");
        QVERIFY(chooseFromLogMenu({"LoadfromCSVfile2"}));
        pickSigInLog(sigInLog);
        // Each exported row writes its own Operator item, yet ADIFOperator must still hold this
        // value once the export ends.
        kytadif::ADIFOperator = QStringLiteral("DIALOG OP");
        m_answer = dir.filePath("export.adi");
        QVERIFY(chooseFromLogMenu({"SaveasADIFlogfile1"}));
        // the rows' operators never become the operator of the next logged contact
        QCOMPARE(kytadif::ADIFOperator, QStringLiteral("DIALOG OP"));
        const FileDialogRequest r = m_requests.last();
        QCOMPARE(r.title, QStringLiteral("Save POTA data as ADIF logfile"));
        QCOMPARE(r.fileName, QStringLiteral("N0CALL POTA log2024-05-06.adi"));
        QCOMPARE(r.filterIndex, 2);
        // The header takes its time from the fixed clock; the records follow it directly.
        QCOMPARE(readFile(m_answer), kHeader + records);
    }

    void adifExportReadsBackInAnotherReader()
    {
        if (const QString missing = testsupport::otherAdifReaderMissing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        QTemporaryDir dir;
        m_answer = testDataFile("pota-hunter-log.txt");
        QTest::mouseClick(nuv()->Button1, Qt::LeftButton);
        pickSigInLog("POTA");
        m_answer = dir.filePath("export.adi");
        QVERIFY(chooseFromLogMenu({"SaveasADIFlogfile1"}));

        const testsupport::AdifReadBack back = testsupport::readWithOtherAdifReader(readFile(m_answer));
        QVERIFY2(back.failure.isEmpty(), qPrintable(back.failure));
        QCOMPARE(back.exitCode, 0);
        const QJsonArray records = back.records;
        QCOMPARE(records.size(), 3);
        // The second contact, whose "15:02" must come back as "1502".
        const QJsonObject second = records.at(1).toObject();
        QCOMPARE(second.value("call").toString(), QStringLiteral("W1AW/P"));
        QCOMPARE(second.value("qso_date").toString(), QStringLiteral("20240115"));
        QCOMPARE(second.value("time_on").toString(), QStringLiteral("1502"));
        QCOMPARE(second.value("band").toString(), QStringLiteral("40M"));
        QCOMPARE(second.value("mode").toString(), QStringLiteral("SSB"));
        QCOMPARE(second.value("sig").toString(), QStringLiteral("POTA"));
        QCOMPARE(second.value("sig_info").toString(), QStringLiteral("K-1234"));
        QCOMPARE(second.value("operator").toString(), QStringLiteral("W1AW"));
        QCOMPARE(second.value("station_callsign").toString(), QStringLiteral("N0CALL"));
    }

    void adifExportLengthsCountTheBytesWritten()
    {
        // Calls beyond ASCII, a band cell with the blank the reader keeps before its TAB, and a
        // one-digit hour, as a scraped log gives them.
        QTemporaryDir dir;
        const QString scraped = dir.filePath("scraped.txt");
        QFile file(scraped);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Written with toLocal8Bit, the system code page the importer reads.
        file.write(QStringLiteral("Hunter\r\n"
                                  "Hunter\r\n2024-01-15 0:10\r\nK\u00D8XYZ\tK\u00D8XYZ\r\n"
                                  "N0CALL\t2m \tPhone (SSB)\tUS-MN\tK-0001 Lake Park\r\n"
                                  "Hunter\r\n2024-01-16 14:35\r\nW1AW\t\u00C5sa \U0001F600\r\n"
                                  "N0CALL\t20m\tCW (CW)\tUS-CT\tK-1234 Other Park\r\n")
                       .toLocal8Bit());
        file.close();
        m_answer = scraped;
        QTest::mouseClick(nuv()->Button1, Qt::LeftButton);
        pickSigInLog("POTA");
        m_answer = dir.filePath("export.adi");
        QVERIFY(chooseFromLogMenu({"SaveasADIFlogfile1"}));

        // one item a "|"-separated piece, in the system code page that the file is written in
        const QByteArrayList expected =
            QStringLiteral("call=K\u00D8XYZ|qso_date=20240115|time_on=0010|mode=SSB|band=2M|station_callsign=N0CALL"
                           "|sig=POTA|sig_info=K-0001|operator=K\u00D8XYZ|<eor>"
                           "|call=W1AW|qso_date=20240116|time_on=1435|mode=CW|band=20M|station_callsign=N0CALL"
                           "|sig=POTA|sig_info=K-1234|operator=\u00C5sa \U0001F600|<eor>")
                .toLocal8Bit()
                .split('|');
        // The band cell "2m " comes out as "2M" without its blank, and the hour "0:10" as "0010".
        QCOMPARE(testsupport::readAdifBytes(readFile(m_answer)), expected);
    }

    // Both dialogs are cancelled, yet their requests are kept, so the two proposed names can be
    // checked.
    void proposedFileNamesTurnTheSlashInMycallIntoADash()
    {
        kytmisc::mycall = QStringLiteral("WW9REV/P");
        m_answer.clear();
        QTest::mouseClick(nuv()->Button1, Qt::LeftButton);
        QVERIFY(chooseFromLogMenu({"SaveasADIFlogfile1"}));
        QCOMPARE(m_requests.size(), 2);
        QCOMPARE(m_requests.at(0).fileName, QStringLiteral("WW9REV-P potascraped.txt"));
        QCOMPARE(m_requests.at(1).fileName, QStringLiteral("WW9REV-P POTA log2024-05-06.adi"));
        QCOMPARE(m_requests.at(1).directory, kytmisc::Dirfiles);
    }

    void adifExportOfTheTitleRowAloneAndToAFolderThatIsNotThere()
    {
        QTemporaryDir dir;
        nuv()->sgPOTAlog->setRowCount(1);
        m_answer = dir.filePath("empty.adi");
        QVERIFY(chooseFromLogMenu({"SaveasADIFlogfile1"}));
        // A grid with only its title row exports the header alone.
        QCOMPARE(readFile(m_answer), kHeader);

        m_answer = dir.filePath("no/such/folder/x.adi");
        // A folder that does not exist gives one error box naming the chosen path.
        QVERIFY(chooseFromLogMenu({"SaveasADIFlogfile1"}));
        QCOMPARE(testsupport::errorBoxes().size(), 1);
        QVERIFY(testsupport::errorBoxes().first().contains(m_answer));
    }

    void menuWithoutASelectedRowOrLink()
    {
        m_answer = testDataFile("pota-hunter-log.txt");
        QTest::mouseClick(nuv()->Button1, Qt::LeftButton);
        // No row is selected, so the captions that take the row's call, date and park are left
        // with empty gaps.
        sgpotaLogSelectedrow = -1;
        nuv()->Editspotcall->setText("K1ABC");
        QMenu *menu = openLogMenu();
        QVERIFY(menu);
        QCOMPARE(nuv()->Searchforqsoinlog1->text(), QStringLiteral("Search for QSO with  on "));
        QVERIFY(!nuv()->Searchforqsoinlog1->isEnabled());
        QCOMPARE(nuv()->CopytoSigIDclipboard1->text(), QStringLiteral("Copy  to clipboard"));
        // The activator search takes the panel's call and is enabled, together with the Search4
        // submenu, only while that call is not empty.
        QCOMPARE(nuv()->SearchforactivatorcallinPOTAlog1->text(), QStringLiteral("Search for K1ABC in POTA log"));
        QVERIFY(nuv()->SearchforactivatorcallinPOTAlog1->isEnabled());
        QVERIFY(nuv()->Search4->menuAction()->isEnabled());
        menu->close();

        nuv()->Editspotcall->clear();
        menu = openLogMenu();
        QVERIFY(!nuv()->SearchforactivatorcallinPOTAlog1->isEnabled());
        QVERIFY(!nuv()->Search4->menuAction()->isEnabled());
        menu->close();
    }

    void selectedRowDrivesTheSearchAndTheCopy()
    {
        m_answer = testDataFile("pota-hunter-log.txt");
        QTest::mouseClick(nuv()->Button1, Qt::LeftButton);
        // Row 2 of the imported log is the W1AW/P contact.
        QVERIFY(testsupport::clickGridCell(nuv()->sgPOTAlog, COL_potalogTIME, 2));
        QCOMPARE(sgpotaLogSelectedrow, 2);

        // With the link on, the Find QSO search sends the row's call, date, time, mode and band,
        // then 10.
        kytcommons::lanlinkLogstate = kytcommons::lsOn;
        QMenu *menu = openLogMenu();
        QCOMPARE(nuv()->Searchforqsoinlog1->text(), QStringLiteral("Search for QSO with W1AW/P on 2024/01/15"));
        QCOMPARE(nuv()->CopytoSigIDclipboard1->text(), QStringLiteral("Copy K-1234 to clipboard"));
        QVERIFY(testsupport::chooseMenuItem(menu, {"Search4", "Searchforqsoinlog1"}));
        QCOMPARE(m_rig->log.take(),
                 QStringList{"KYTNuv,KYTLog,Search log,Find QSO,W1AW/P,2024/01/15,15:02,SSB,40m,10\r\n"});

        QVERIFY(chooseFromLogMenu({"CopytoSigIDclipboard1"}));
        // The copy writes the sig and the park, separated by one blank.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("POTA K-1234"));
    }

    void activatorSearchSelectsTheFirstExactMatch_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("fromPanel");
        // K1ABC sits in rows 3 and 60; the first exact match wins, and the match keeps case and
        // any suffix.
        QTest::newRow("first of several rows") << "K1ABC" << 3 << false;
        QTest::newRow("from the current-spot panel's menu") << "K1ABC" << 3 << true;
        QTest::newRow("other case is not found") << "k1abc" << -1 << false;
        QTest::newRow("a portable suffix is another call") << "K1ABC/P" << -1 << false;
    }
    void activatorSearchSelectsTheFirstExactMatch()
    {
        QFETCH(QString, call);
        QFETCH(int, selected);
        QFETCH(bool, fromPanel);
        StringGrid *g = nuv()->sgPOTAlog;
        // The 100 rows are filled between beginUpdate and endUpdate as one batch.
        g->beginUpdate();
        g->setRowCount(101);
        for (int r = 1; r <= 100; ++r)
            g->setCell(COL_potalogSTATION, r, r == 3 || r == 60 ? "K1ABC" : QStringLiteral("W%1X").arg(r));
        g->endUpdate();
        // Reset so that -1 shows that no match was found.
        sgpotaLogSelectedrow = -1;
        nuv()->Editspotcall->setText(call);
        if (fromPanel)
            QVERIFY(testsupport::chooseMenuItem(testsupport::openContextMenu(nuv()->Editspotcall),
                                                {"SearchPOTAlogforactivaorcall1"}));
        else
            QVERIFY(chooseFromLogMenu({"Search4", "SearchforactivatorcallinPOTAlog1"}));
        QCOMPARE(sgpotaLogSelectedrow, selected);
        if (selected > 0)
            QVERIFY(!g->cellRect(COL_potalogSTATION, selected).isEmpty());
    }

    void titleClickSortsTheLog()
    {
        m_answer = testDataFile("pota-hunter-log.txt");
        QTest::mouseClick(nuv()->Button1, Qt::LeftButton);
        const QStringList asImported = testsupport::gridColumn(nuv()->sgPOTAlog, COL_potalogSTATION);
        const QStringList sorted{"K1ABC", "VE3XYZ/P", "W1AW/P"};
        QVERIFY(asImported != sorted);
        // A click on row 0 of the station column sorts that column in ascending order.
        QVERIFY(testsupport::clickGridCell(nuv()->sgPOTAlog, COL_potalogSTATION, 0));
        QCOMPARE(testsupport::gridColumn(nuv()->sgPOTAlog, COL_potalogSTATION), sorted);
        // An import after a sort puts the log in as the file has it, and the same title sorts it
        // again.
        QTest::mouseClick(nuv()->Button1, Qt::LeftButton);
        QCOMPARE(testsupport::gridColumn(nuv()->sgPOTAlog, COL_potalogSTATION), asImported);
        QVERIFY(testsupport::clickGridCell(nuv()->sgPOTAlog, COL_potalogSTATION, 0));
        QCOMPARE(testsupport::gridColumn(nuv()->sgPOTAlog, COL_potalogSTATION), sorted);
    }

private:
    std::unique_ptr<linktest::LinkRig> m_rig;
    // Every file dialog request, in the order the choosers received them.
    QVector<FileDialogRequest> m_requests;
    // The path the next chooser returns; empty means the dialog was cancelled.
    QString m_answer;
};

KYT_TEST_MAIN(TestPotaLogTab)
#include "tst_potalogtab.moc"
