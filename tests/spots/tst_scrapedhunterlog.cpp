// The reader of a hunter log copied from the POTA web pages into a text file: realistic copies,
// the layout's variants and quirks, files cut short or without contacts, and files refused.

#include "filehelpers.h"
#include "nuvgrid.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace nuvgrid;
using testsupport::writeFile;

namespace {

using Rows = QVector<QStringList>;

// Row 0 of the POTA log grid must read these ten titles, in this order, after every import,
// whether the file is taken or refused.
const QStringList kTitles{"Date", "Time", "Activator", "Operator", "Band", "Mode", "Location", "SigID", "Name", "MyCall"};
// The first old row gets all ten cells, but the other two are set from three values. The refusal
// tests therefore compare against what the grid held before the import, not against fixed lists.
const QStringList kOld1{"old", "row", "one", "", "", "", "", "", "", ""};

// A POTA log grid holding three old data rows.
void prepare(StringGrid &grid)
{
    nuvgrid_InitializePOTALogGrid(&grid);
    // The grid has four rows: the titles and three old data rows. A file that is taken must
    // replace all three, since the expected rows list only the file's contacts. A refused file
    // must leave all three in place.
    grid.setRowCount(4);
    grid.table().setRow(1, kOld1);
    grid.table().setRow(2, {"old", "row", "two"});
    grid.table().setRow(3, {"old", "row", "three"});
}

// The data rows of the grid.
Rows dataRows(const StringGrid &grid)
{
    Rows out;
    // Starts at 1 to skip the title row, so the prepared grid yields its three old rows.
    for (int r = 1; r < grid.rowCount(); ++r)
        out << grid.table().row(r);
    return out;
}

// The text of the error that the import raises; empty when it raises none.
QString importError(const QString &path, StringGrid &grid)
{
    // Only std::runtime_error is caught, so any other exception fails the test. When nothing is
    // raised the result is a null string, which compares equal to QString().
    try {
        LoadPOTALogToGrid(path, &grid);
    } catch (const std::runtime_error &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

QString dataFile(const char *name)
{
    // Data files are looked up in the folder named by the KYT_TEST_DATA environment variable.
    return qEnvironmentVariable("KYT_TEST_DATA") + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

class TestScrapedHunterLog : public QObject {
    Q_OBJECT
private slots:
    void copiesOfTheHunterLogPage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Rows>("rows");
        QTest::newRow("three layouts of a record")
            << dataFile("pota-hunter-log.txt")
            << Rows{{"2024/01/15", "14:35", "K1ABC", "K1ABC", "20m", "CW", "US-MA", "K-0001", "Example State Park", "N0CALL"},
                    {"2024/01/15", "15:02", "W1AW/P", "W1AW", "40m", "SSB", "US-CT", "K-1234", "Other State Forest", "N0CALL"},
                    {"2024/01/16", "09:10", "VE3XYZ/P", "VE3XYZ", "15m", "FT8", "CA-ON", "VE-0123",
                     "Lakeside Provincial Park", "N0CALL/M"}};
        // A contact whose record ends early is kept, not dropped. Only its date, time and
        // activator are filled, and the other seven cells stay empty.
        QTest::newRow("a record cut short at the end")
            << dataFile("pota-hunter-log-cut.txt")
            << Rows{{"2024/02/01", "10:00", "KB1XYZ", "KB1XYZ", "17m", "SSB", "US-NH", "K-2000", "Mountain View Park", "N0CALL"},
                    {"2024/02/01", "10:20", "KB2ABC", "", "", "", "", "", "", ""}};
    }
    void copiesOfTheHunterLogPage()
    {
        QFETCH(QString, file);
        QFETCH(Rows, rows);
        StringGrid grid;
        prepare(grid);
        // Called directly, not through importError, so any raise fails the test outright.
        LoadPOTALogToGrid(file, &grid);
        QCOMPARE(grid.colCount(), COL_potalogMAX);
        QCOMPARE(grid.table().row(0), kTitles);
        QCOMPARE(dataRows(grid), rows);
    }

    void layoutVariantsAndQuirks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Rows>("rows");
        // The first Hunter line belongs to the preamble and begins nothing. The second one begins
        // the record whose date line follows.
        const QString pre = "Log\r\nHunter\r\nHunter\r\n";
        const QString station = "K1ABC\tK2DEF\r\n";
        // The fields are MyCall, band, mode, location and park. The mode is the text inside the
        // parentheses, and the park splits at its first blank into SigID K-0001 and Name A Park.
        const QString detail = "N0CALL\t20\tCW (CW)\tUS-MA\tK-0001 A Park\r\n";
        // A blank splits the date line: 2024-01-15 becomes 2024/01/15, and 14:35 becomes the time.
        QTest::newRow("date and time, dashes become slashes")
            << pre + "2024-01-15 14:35\r\n" + station + detail
            << Rows{{"2024/01/15", "14:35", "K1ABC", "K2DEF", "20", "CW", "US-MA", "K-0001", "A Park", "N0CALL"}};
        // Here a TAB follows the time, so 14:35:07 is cut to its first five characters, 14:35.
        // K1ABC and K2DEF come from the rest of that same line, so the next line is already the
        // detail line.
        QTest::newRow("TAB after the time: five characters, calls from the same line")
            << pre + "2024-01-15 14:35:07\tK1ABC\tK2DEF\r\n" + detail
            << Rows{{"2024/01/15", "14:35", "K1ABC", "K2DEF", "20", "CW", "US-MA", "K-0001", "A Park", "N0CALL"}};
        // With no blank, the whole line is the date, kept as written with its dashes, and the time
        // cell stays empty.
        QTest::newRow("no blank: the date keeps its dashes, no time")
            << pre + "2024-01-15\r\n" + station + detail
            << Rows{{"2024-01-15", "", "K1ABC", "K2DEF", "20", "CW", "US-MA", "K-0001", "A Park", "N0CALL"}};
        // A station line with no TAB holds only the activator, trimmed from '  K1ABC/P ' to
        // K1ABC/P. The operator comes from the next line, trimmed to K1ABC.
        QTest::newRow("station line without TAB: the operator on the next line")
            << pre + "2024-01-15 14:35\r\n  K1ABC/P \r\n K1ABC\r\n" + detail
            << Rows{{"2024/01/15", "14:35", "K1ABC/P", "K1ABC", "20", "CW", "US-MA", "K-0001", "A Park", "N0CALL"}};
        // CW without parentheses gives an empty mode. A park field with no blank goes whole into
        // Name as K-0001, leaving SigID empty.
        QTest::newRow("mode without parentheses, site without blank")
            << pre + "2024-01-15 14:35\r\n" + station + "N0CALL\t20\tCW\tUS-MA\tK-0001\r\n"
            << Rows{{"2024/01/15", "14:35", "K1ABC", "K2DEF", "20", "", "US-MA", "", "K-0001", "N0CALL"}};
        // SSB) x has no opening bracket, so the mode is the text before the first ')', which is
        // SSB.
        QTest::newRow("mode before the first closing bracket when there is no opening one")
            << pre + "2024-01-15 14:35\r\n" + station + "N0CALL\t20\tSSB) x\tUS-MA\tK-0001 A Park\r\n"
            << Rows{{"2024/01/15", "14:35", "K1ABC", "K2DEF", "20", "SSB", "US-MA", "K-0001", "A Park", "N0CALL"}};
        // MyCall and the park parts are trimmed. Band '20m  ' and location 'US-MA ' keep their
        // trailing blanks.
        QTest::newRow("band and location keep the blanks before their TAB")
            << pre + "2024-01-15 14:35\r\n" + station + "N0CALL \t20m  \tCW (CW)\tUS-MA \t K-0001  A Park \r\n"
            << Rows{{"2024/01/15", "14:35", "K1ABC", "K2DEF", "20m  ", "CW", "US-MA ", "K-0001", "A Park", "N0CALL"}};
        // The band field is empty, so each later field moves one place forward. CW (CW) lands in
        // Band, and Mode and Location come out empty, while the park still gives K-0001 and A
        // Park.
        QTest::newRow("an empty field moves the following ones forward")
            << pre + "2024-01-15 14:35\r\n" + station + "N0CALL\t\tCW (CW)\tUS-MA\tK-0001 A Park\r\n"
            << Rows{{"2024/01/15", "14:35", "K1ABC", "K2DEF", "CW (CW)", "", "", "K-0001", "A Park", "N0CALL"}};
        // Line ends are LF only. The padded '  Hunter  ' line still begins the second record, and
        // the last line, which has no line end, is still read.
        QTest::newRow("lines between records are skipped, LF line ends")
            << QString("Hunter\nHunter\n2024-01-15 14:35\nA1A\tA1A\nN0CALL\t20\tCW (CW)\tX\tK-1 P\n"
                       "Activator\n\n  Hunter  \n2024-01-16 08:00\nB2B\tB2B\nN0CALL\t40\tFT8 (FT8)\tY\tK-2 Q")
            << Rows{{"2024/01/15", "14:35", "A1A", "A1A", "20", "CW", "X", "K-1", "P", "N0CALL"},
                    {"2024/01/16", "08:00", "B2B", "B2B", "40", "FT8", "Y", "K-2", "Q", "N0CALL"}};
        // A second copy of the page joined on after the first: its title line is no contact, and
        // neither is a "Hunter" line that no date follows.
        const Rows twice{{"2024/01/15", "14:35", "K1ABC", "K2DEF", "20", "CW", "US-MA", "K-0001", "A Park", "N0CALL"},
                         {"2024/01/16", "08:00", "K1ABC", "K2DEF", "20", "CW", "US-MA", "K-0001", "A Park", "N0CALL"}};
        // The joined copy brings a count line, heading lines, and a Hunter line followed by column
        // titles instead of a date. Only the two real records become rows.
        QTest::newRow("a second copy joined on, the page's preamble and column titles")
            << pre + "2024-01-15 14:35\r\n" + station + detail + "Showing 1 to 1 of 1 entries\r\n"
                   "Parks on the Air\r\nMy Logbook\r\nActivator\r\nHunter\r\nDate\tStation\tOperator\tBand\tMode\tLocation\tPark\r\n"
                   "Hunter\r\n2024-01-16 08:00\r\n" + station + detail
            << twice;
        QTest::newRow("a second copy joined on, its title line right before its first contact")
            << pre + "2024-01-15 14:35\r\n" + station + detail + "Hunter\r\nHunter\r\n2024-01-16 08:00\r\n" + station + detail
            << twice;
        // A final Hunter line with nothing after it adds no empty row.
        QTest::newRow("a Hunter line at the end begins no contact")
            << pre + "2024-01-15 14:35\r\n" + station + detail + "Hunter\r\n"
            << Rows{twice.first()};
    }
    void layoutVariantsAndQuirks()
    {
        QFETCH(QString, text);
        QFETCH(Rows, rows);
        QTemporaryDir dir;
        const QString path = dir.filePath("scraped.txt");
        writeFile(path, text.toLocal8Bit());
        StringGrid grid;
        prepare(grid);
        LoadPOTALogToGrid(path, &grid);
        QCOMPARE(grid.table().row(0), kTitles);
        QCOMPARE(dataRows(grid), rows);
    }

    // One log as editors and line-end conversions leave it: every line end, a byte-order mark or
    // none, UTF-8, UTF-16, UTF-32 or Latin-1 give the same contacts. Without a mark the whole file
    // is UTF-8 or the whole file is Latin-1, as an editor opening it shows it; a byte-order mark
    // further on (two logs joined into one file) is shown as nothing, and so it reads.
    void everyLineEndAndEncodingGivesTheSameContacts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Rows>("rows");
        // Parks on the Air and the first Hunter line form the preamble. The empty line is skipped,
        // and the second Hunter line begins the first contact.
        const QString head = "Parks on the Air\nHunter\n\n"
                             "Hunter\n2024-01-15 14:35\nK1ABC\tK2DEF\n";
        // ê and é take one byte each in Latin-1 but two each in UTF-8, so a wrong guess of the
        // encoding shows up in this Name cell.
        const QString park = QString::fromUtf8("N0CALL\t20m\tCW (CW)\tUS-MA\tK-0001 For\u00EAt M\u00E9gantic\n");
        const QString island = QString::fromUtf8("\u00CEle-Bizard");
        // Three layouts appear here: the station with no TAB split over two lines, and the calls
        // after the time on the date line, whose seconds are cut. Phone (SSB) gives SSB and Data
        // (FT8) gives FT8. %1 stands for the last park's name.
        const QString tail = QString::fromUtf8("\nHunter\n2024-01-15 15:02\nW1AW/P\nW1AW\n"
                                               "N0CALL\t40m\tPhone (SSB)\tUS-CT\tK-1234 Other Park\n"
                                               "Hunter\n2024-01-16 09:10:45\tVE3XYZ/P\tVE3XYZ\n"
                                               "N0CALL/M\t15m\tData (FT8)\tCA-QC\tVE-0123 %1\n"
                                               "Showing 1 to 3 of 3 entries\n");
        const QString log = head + park + tail.arg(island);
        // The contacts of the log, the last one's park named name.
        const auto contacts = [](const QString &name) {
            return Rows{{"2024/01/15", "14:35", "K1ABC", "K2DEF", "20m", "CW", "US-MA", "K-0001",
                         QString::fromUtf8("For\u00EAt M\u00E9gantic"), "N0CALL"},
                        {"2024/01/15", "15:02", "W1AW/P", "W1AW", "40m", "SSB", "US-CT", "K-1234", "Other Park", "N0CALL"},
                        {"2024/01/16", "09:10", "VE3XYZ/P", "VE3XYZ", "15m", "FT8", "CA-QC", "VE-0123", name, "N0CALL/M"}};
        };
        const Rows rows = contacts(island);
        const QString crlf = "\r\n";
        // CR CR LF, as a second conversion of CR LF leaves it, must give the same contacts as a
        // single line end.
        const QString crcrlf = "\r\r\n";
        using testsupport::editorFile;
        QTest::newRow("UTF-8, CR LF") << editorFile(log, "UTF-8", crlf) << rows;
        QTest::newRow("UTF-8, LF") << editorFile(log, "UTF-8", "\n") << rows;
        QTest::newRow("UTF-8, CR") << editorFile(log, "UTF-8", "\r") << rows;
        QTest::newRow("UTF-8, CR CR LF") << editorFile(log, "UTF-8", crcrlf) << rows;
        QTest::newRow("UTF-8 with its mark, CR CR LF") << editorFile(log, "UTF-8 mark", crcrlf) << rows;
        QTest::newRow("UTF-16 LE with its mark, CR LF") << editorFile(log, "UTF-16LE", crlf) << rows;
        QTest::newRow("UTF-16 LE with its mark, CR CR LF") << editorFile(log, "UTF-16LE", crcrlf) << rows;
        QTest::newRow("UTF-16 BE with its mark, LF") << editorFile(log, "UTF-16BE", "\n") << rows;
        // The UTF-32 LE file is built by hand from the mark FF FE 00 00 plus the encoded text. The
        // mark's first two bytes are also the UTF-16 LE mark, so this row fails if the file is
        // read as UTF-16. Only a copy of log gets the CR LF ends.
        QTest::newRow("UTF-32 LE with its mark, CR LF")
            << QByteArray("\xFF\xFE\0\0", 4) + QByteArray(QStringEncoder(QStringEncoder::Utf32LE).encode(QString(log).replace("\n", crlf)))
            << rows;
        QTest::newRow("Latin-1, CR LF") << editorFile(log, "Latin-1", crlf) << rows;
        QTest::newRow("Latin-1, CR CR LF") << editorFile(log, "Latin-1", crcrlf) << rows;

        // A park line whose Latin-1 bytes ("\u00CE\u00A0": CE A0) would be valid UTF-8 ("\u03A0") on
        // their own: in a Latin-1 file they are Latin-1, in a UTF-8 file UTF-8.
        const QString latin1Name = QString::fromUtf8("PARC DE L'\u00CE\u00A0le");
        // The Forêt Mégantic line's Latin-1 bytes are not valid UTF-8, so the file as a whole is
        // not UTF-8. CE A0 on the last park line is therefore read as Latin-1 too.
        QTest::newRow("Latin-1 throughout, a line that would be valid UTF-8 alone, CR LF")
            << editorFile(head + park + tail.arg(latin1Name), "Latin-1", crlf) << contacts(latin1Name);
        const QString utf8Name = QString::fromUtf8("PARC DE L'\u03A0le");
        // Written as UTF-8, U+03A0 becomes the same CE A0 bytes. In a file that is UTF-8
        // throughout, they read back as U+03A0.
        QTest::newRow("UTF-8 throughout, the same bytes, CR LF")
            << editorFile(head + park + tail.arg(utf8Name), "UTF-8", crlf) << contacts(utf8Name);
        // Only the park line is Latin-1, yet that makes the whole file read as Latin-1. Forêt
        // Mégantic comes out right, while Île-Bizard, written in UTF-8, reads as its UTF-8 bytes
        // taken one character each.
        QTest::newRow("UTF-8 lines in a file that is not UTF-8 are Latin-1, CR")
            << editorFile(head, "UTF-8", "\r") + editorFile(park, "Latin-1", "\r") + editorFile(tail.arg(island), "UTF-8", "\r")
            << contacts(QString::fromLatin1(island.toUtf8()));

        // Two logs joined, the second with its own mark: both logs' contacts, and nothing of the
        // second log's title line.
        QTest::newRow("two UTF-8 logs joined, each with its mark, CR LF")
            << editorFile(log, "UTF-8 mark", crlf) + editorFile(log, "UTF-8 mark", crlf) << rows + rows;
        // Only the second log has a mark, so that single mark sits in the middle of the file,
        // right before its Parks on the Air line.
        QTest::newRow("a UTF-8 log and one with its mark joined, LF")
            << editorFile(log, "UTF-8", "\n") + editorFile(log, "UTF-8 mark", "\n") << rows + rows;
        QTest::newRow("two UTF-16 LE logs joined, each with its mark, CR LF")
            << editorFile(log, "UTF-16LE", crlf) + editorFile(log, "UTF-16LE", crlf) << rows + rows;
        QTest::newRow("two UTF-16 BE logs joined, each with its mark, CR CR LF")
            << editorFile(log, "UTF-16BE", crcrlf) + editorFile(log, "UTF-16BE", crcrlf) << rows + rows;
        QTest::newRow("two UTF-32 LE logs joined, each with its mark, LF")
            << (QByteArray("\xFF\xFE\0\0", 4) + QByteArray(QStringEncoder(QStringEncoder::Utf32LE).encode(log))).repeated(2)
            << rows + rows;
        // A mark before a date: the cell holds the date alone. Before a contact's "Hunter" line:
        // the contact is there.
        QString marked = log;
        // A U+FEFF is put right before the second contact's date. The expected rows are unchanged,
        // so the date cell must read 2024/01/15 with no mark in front.
        marked.replace("Hunter\n2024-01-15 15:02", QString::fromUtf8("Hunter\n\uFEFF2024-01-15 15:02"));
        QTest::newRow("a mark before a date line, UTF-8, CR LF") << editorFile(marked, "UTF-8", crlf) << rows;
        QTest::newRow("a mark before a date line, UTF-8 with its mark, CR") << editorFile(marked, "UTF-8 mark", "\r") << rows;
        QTest::newRow("a mark before a date line, UTF-16 LE, LF") << editorFile(marked, "UTF-16LE", "\n") << rows;
        marked = log;
        // Here the U+FEFF starts the third contact's Hunter line, and that line must still begin
        // the contact.
        marked.replace("\nHunter\n2024-01-16", QString::fromUtf8("\n\uFEFFHunter\n2024-01-16"));
        QTest::newRow("a mark before a Hunter line, UTF-8, LF") << editorFile(marked, "UTF-8", "\n") << rows;
        QTest::newRow("a mark before a Hunter line, UTF-16 BE, CR") << editorFile(marked, "UTF-16BE", "\r") << rows;
    }
    void everyLineEndAndEncodingGivesTheSameContacts()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Rows, rows);
        QTemporaryDir dir;
        const QString path = dir.filePath("scraped.txt");
        writeFile(path, bytes);
        StringGrid grid;
        prepare(grid);
        QCOMPARE(importError(path, grid), QString());
        QCOMPARE(grid.table().row(0), kTitles);
        QCOMPARE(dataRows(grid), rows);
    }

    // A file in which no contact is found is refused like the others: the log shown before stays,
    // every row of it, and the box says why.
    void aFileWithoutContactsIsRefusedAndLeavesTheGridAsItWas_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty file") << "";
        // The single Hunter line belongs to the preamble, so the record after it is never read.
        QTest::newRow("the preamble's Hunter line starts no record")
            << "Hunter\r\n2024-01-15 14:35\r\nK1ABC\tK2DEF\r\nN0CALL\t20\tCW (CW)\tUS-MA\tK-0001 A Park\r\n";
        QTest::newRow("a preamble and lines but no record") << "Log\r\nHunter\r\n\r\nShowing 0 entries\r\n";
        QTest::newRow("ends right after the preamble") << "Log\r\nHunter\r\n";
        QTest::newRow("no Hunter line at all") << "Log\r\nnothing here\r\n";
        // No date line follows either Hunter line, so no contact can begin.
        QTest::newRow("lower-case hunter is not the word") << "hunter\r\nHunter\r\n";
    }
    void aFileWithoutContactsIsRefusedAndLeavesTheGridAsItWas()
    {
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath("scraped.txt");
        writeFile(path, text.toLocal8Bit());
        StringGrid grid;
        prepare(grid);
        // The old rows are taken before the import so that the refusal can be checked against them
        // cell by cell.
        const Rows before = dataRows(grid);
        QCOMPARE(importError(path, grid), QStringLiteral("No contacts found in ") + path);
        QCOMPARE(grid.table().row(0), kTitles);
        QCOMPARE(dataRows(grid), before);
    }

    // A file that is not imported leaves the log shown before as it was, every row of it.
    void aRefusedFileRaisesAndLeavesTheGridAsItWas_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error"); // %1: the file's name
        QTest::newRow("missing") << "missing" << "File not found: %1";
        QTest::newRow("larger than the bound") << "large" << "File too large: %1 (more than 32 MB)";
        QTest::newRow("a folder") << "folder" << "Cannot open file \"%1\". It is a folder, not an ordinary file.";
#ifdef Q_OS_UNIX
        QTest::newRow("a FIFO") << "fifo" << "Cannot open file \"%1\". It is a FIFO, not an ordinary file.";
#endif
#ifdef Q_OS_LINUX
        QTest::newRow("opens but cannot be read") << "unreadable" << "Cannot read file \"%1\". ";
#endif
    }
    void aRefusedFileRaisesAndLeavesTheGridAsItWas()
    {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath("scraped.txt");
        if (kind == "large") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // resize grows the empty file to kMaxScrapedLogBytes + 1 bytes, one past the bound,
            // without writing content.
            QVERIFY(f.resize(kMaxScrapedLogBytes + 1));
        } else if (kind == "folder") {
            // A folder is created under the exact name the import will be given.
            QVERIFY(QDir(dir.path()).mkdir("scraped.txt"));
#ifdef Q_OS_UNIX
        } else if (kind == "fifo") {
            // The reader must refuse the FIFO without waiting on it, or this test would hang.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); // no writer: opening it would wait
#endif
        } else if (kind == "unreadable") {
            // Opens, but its first bytes (address 0) cannot be read.
            QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), path));
        }
        StringGrid grid;
        prepare(grid);
        const Rows before = dataRows(grid);
        // If nothing is raised, raised is empty and startsWith fails. QVERIFY2 then prints
        // whatever text was raised.
        const QString raised = importError(path, grid);
        // Only the start of the message is compared, since the unreadable case's message goes on
        // after its fixed part.
        QVERIFY2(raised.startsWith(error.arg(path)), qPrintable(raised));
        QCOMPARE(grid.table().row(0), kTitles);
        QCOMPARE(dataRows(grid), before);
    }
};

KYT_TEST_MAIN(TestScrapedHunterLog)
#include "tst_scrapedhunterlog.moc"
