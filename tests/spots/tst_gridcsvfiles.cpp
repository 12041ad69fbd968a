// Grid CSV files: what the save writes, that a load gives back exactly what was saved, a file
// from another grid, the errors and bounds, and scrolling a grid to a row.

#include "appfixture.h"
#include "filehelpers.h"
#include "filesizelimit.h"
#include "gridtext.h"
#include "kytmisc.h"
#include "modalanswerer.h"
#include "nuvgrid.h"
#include "formnuvora.h"
#include "savedialog.h"
#include "testmain.h"
#include "useractions.h"
#include "widgets.h"

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

using namespace nuvgrid;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

using Rows = QVector<QStringList>;

// Sets the column count from the first row (0 when there are no rows) and the row count from all
// rows; row 0 holds the titles, and beginUpdate and endUpdate bracket the changes.
void setRows(StringGrid &grid, const Rows &rows)
{
    grid.beginUpdate();
    grid.setColCount(int(rows.value(0).size()));
    grid.setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        grid.table().setRow(r, rows[r]);
    grid.endUpdate();
}

// Reads every row, titles included, so the comparisons cover the title row too.
Rows rowsOf(const StringGrid &grid)
{
    Rows out;
    for (int r = 0; r < grid.rowCount(); ++r)
        out << grid.table().row(r);
    return out;
}

} // namespace

class TestGridCsvFiles : public QObject {
    Q_OBJECT
private slots:
    void saveWritesEveryColumnQuotingOnlyWhatNeedsIt()
    {
        QTemporaryDir dir;
        StringGrid grid;
        setRows(grid, {{"Date", "Sig", "Comments"},
                       {"x", "", "y"},
                       {"x", "a,b", "y"},
                       {"say \"hi\"", "it's", "two\r\nlines"},
                       {"", "", ""}});
        grid.setColWidth(0, -1); // hidden columns are written too
        const QString path = dir.filePath("g.csv");
        NUV_gridSavetofile(&grid, path);
        // Every row ends in CR LF, the last one too; a field is quoted only for a comma, a double
        // quote or a line break, quotes inside are doubled, and apostrophes and empty cells go out
        // bare.
        QCOMPARE(readFile(path), QByteArray("Date,Sig,Comments\r\n"
                                           "x,,y\r\n"
                                           "x,\"a,b\",y\r\n"
                                           "\"say \"\"hi\"\"\",it's,\"two\r\nlines\"\r\n"
                                           ",,\r\n"));
    }

    void loadGivesBackWhatWasSaved_data()
    {
        // Each row set is saved, then loaded into a grid with five columns and six rows of other
        // text, so the load must replace the titles, the column count and the row count as well as
        // every cell.
        QTest::addColumn<Rows>("rows");
        QTest::newRow("plain") << Rows{{"Date", "Call"}, {"2024/01/15", "VK5ABC"}, {"2024/01/16", "VK2XY/P"}};
        QTest::newRow("commas") << Rows{{"A", "B", "C"}, {"x", "a,b", "y"}, {",", ",,", "end,"}};
        QTest::newRow("double quotes") << Rows{{"A", "B"}, {"\"quoted\"", "in \"the\" middle"}, {"\"", "\"\""}};
        QTest::newRow("apostrophes") << Rows{{"A", "B", "C"}, {"it's", "QRT, can't hear", "y"}, {"'", "x'", "'z"}};
        // Empty titles, and a last column that is empty in every data row, must still count as
        // columns.
        QTest::newRow("empty cells") << Rows{{"A", "", "C", ""}, {"", "x", "", ""}, {"", "", "", ""}, {"y", "", "", "z"}};
        // CR LF, a lone LF and a lone CR inside cells must come back as they were, not as row
        // ends.
        QTest::newRow("line breaks") << Rows{{"A", "B"}, {"one\r\ntwo", "x"}, {"lf\nonly", "cr\ronly"}, {"\r\n", "y"}};
        QTest::newRow("blanks kept") << Rows{{" A ", "B"}, {"  lead", "trail  "}};
        // A row of one empty cell is a blank line in the file and must still be read as a row.
        QTest::newRow("one column") << Rows{{"Only"}, {""}, {"x"}, {""}};
    }
    void loadGivesBackWhatWasSaved()
    {
        QFETCH(Rows, rows);
        QTemporaryDir dir;
        StringGrid saved;
        setRows(saved, rows);
        const QString path = dir.filePath("g.csv");
        NUV_gridSavetofile(&saved, path);

        StringGrid loaded;
        setRows(loaded, {{"old", "titles", "here", "and", "more"}, {"1", "2", "3", "4", "5"},
                         {"a", "b", "c", "d", "e"}, {"f", "g", "h", "i", "j"}, {"k", "l", "m", "n", "o"},
                         {"p", "q", "r", "s", "t"}});
        NUV_gridLoadfromfile(&loaded, path);
        QCOMPARE(rowsOf(loaded), rows);
    }

    void fileFromTheOtherGridBringsItsTitlesAndColumns()
    {
        testsupport::AppFixture app;
        TformNuvora *f = nuvoraapiclient::formNuvora;
        f->SGPota->beginUpdate();
        f->SGPota->setRowCount(2);
        // Row 1 gets thirteen values, one of them holding a comma, so the file carries a quoted
        // field.
        f->SGPota->table().setRow(1, {"2024/05/01", "14:30", "00:04", "K-0001", "W1AW/P", "14.074000", "FT8",
                                      "N0CALL", "FN31pr", "Some Park", "QRV, 73", "123", "-"});
        f->SGPota->endUpdate();
        QTemporaryDir dir;
        const QString path = dir.filePath("pota.csv");
        NUV_gridSavetofile(f->SGPota, path);

        NUV_gridLoadfromfile(f->SGNuv, path);
        // SGNuv takes the saved file's column count, kpotamaxcol, along with its titles and both
        // rows, in place of its own layout.
        QCOMPARE(f->SGNuv->colCount(), kpotamaxcol);
        QCOMPARE(f->SGNuv->table().row(0), f->SGPota->table().row(0));
        QCOMPARE(f->SGNuv->table().row(1), f->SGPota->table().row(1));
        QCOMPARE(f->SGNuv->rowCount(), 2);
        // columns the grid had keep their widths, the hidden ones too
        QCOMPARE(f->SGNuv->colWidth(Knuvdate), -1);
        QCOMPARE(f->SGNuv->colWidth(kCallsign), 70);
        // and a painter reading a fixed column past the end paints on
        QCOMPARE(Nuvgrid_StringGridSpotsDrawCell(f->SGNuv->table(), kdb, 1, QString()).background,
                 platform::clWindow);
    }

    void shortFilesLeaveOneEmptyDataRow_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Rows>("rows");
        // An empty file still yields one title cell and one empty data row; a file with titles
        // only gets an empty data row as wide as the titles.
        QTest::newRow("empty file") << QByteArray() << Rows{{""}, {""}};
        QTest::newRow("titles only") << QByteArray("A,B\r\n") << Rows{{"A", "B"}, {"", ""}};
        QTest::newRow("LF line ends, no end at the last line")
            << QByteArray("A,B\nx,y\n1") << Rows{{"A", "B"}, {"x", "y"}, {"1", ""}};
        // Fields past the title count are dropped, and a quote left open takes the rest of the
        // file, line break included.
        QTest::newRow("extra fields are not shown") << QByteArray("A\r\nx,y,z\r\n") << Rows{{"A"}, {"x"}};
        QTest::newRow("unclosed quote runs to the end")
            << QByteArray("A,B\r\nx,\"open\r\nrest") << Rows{{"A", "B"}, {"x", "open\r\nrest"}};
    }
    void shortFilesLeaveOneEmptyDataRow()
    {
        QFETCH(QByteArray, file);
        QFETCH(Rows, rows);
        QTemporaryDir dir;
        const QString path = dir.filePath("g.csv");
        writeFile(path, file);
        StringGrid grid;
        // The grid starts with three titled columns and two data rows, so each expected result
        // shows that nothing of them is kept.
        setRows(grid, {{"T1", "T2", "T3"}, {"a", "b", "c"}, {"d", "e", "f"}});
        NUV_gridLoadfromfile(&grid, path);
        QCOMPARE(rowsOf(grid), rows);
    }

    void filesThatCannotBeOpenedOrCreatedRaiseAndChangeNothing()
    {
        QTemporaryDir dir;
        StringGrid grid;
        const Rows before{{"T1", "T2"}, {"a", "b"}, {"c", "d"}};
        setRows(grid, before);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, NUV_gridLoadfromfile(&grid, dir.filePath("missing.csv")));
        QCOMPARE(rowsOf(grid), before);

        const QString big = dir.filePath("big.csv");
        {
            QFile f(big);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Only the size is over kMaxGridCsvBytes, by one byte; the content of the extended
            // file plays no part in the refusal.
            QVERIFY(f.resize(kMaxGridCsvBytes + 1));
        }
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, NUV_gridLoadfromfile(&grid, big));
        QCOMPARE(rowsOf(grid), before);

        QVERIFY_THROWS_EXCEPTION(std::runtime_error, NUV_gridSavetofile(&grid, dir.filePath("no/such/folder/g.csv")));
    }

    // A file past the cell bound is refused before the grid is touched: the operator's rows stay,
    // and the error box says why.
    void loadPastTheCellBoundIsRefusedAndChangesNothing()
    {
        testsupport::AppFixture app;
        kytmisc::flagNuvoraSpots = kytmisc::Flagpotaspots = false;
        testsupport::showMainWindow();
        TformNuvora *f = nuvoraapiclient::formNuvora;
        f->PageControl1->setCurrentWidget(f->TabSheetPOTAlog);
        StringGrid *grid = f->sgPOTAlog;
        // A station cell is set so that the unchanged check compares real content, not an empty
        // grid.
        grid->setCell(COL_potalogSTATION, 1, QStringLiteral("WW1WWW"));
        const Rows before = rowsOf(*grid);
        QTemporaryDir dir;
        const int cols = 10;
        // One title row plus rowsInBound data rows of ten cells each comes to more than the bound:
        // with a bound of 1005, the 100 data rows and the titles hold 1010 cells.
        const qint64 rowsInBound = kMaxGridCsvCells / cols;
        const QByteArray line("x,,,,,,,,,\r\n");
        const QString path = dir.filePath("huge.csv");
        writeFile(path, QByteArray("T,,,,,,,,,\r\n") + line.repeated(rowsInBound)); // a row more

        // The chooser returns the path without a dialog; it is reset before QVERIFY so that a
        // failed check cannot leave it set for later tests.
        platform::setFileChooser([&](const platform::FileDialogRequest &) { return path; });
        testsupport::errorBoxes().clear();
        const bool chosen =
            testsupport::chooseMenuItem(testsupport::openContextMenu(grid->viewport()), {"LoadfromCSVfile2"});
        platform::setFileChooser({});
        QVERIFY(chosen);
        // QTRY_COMPARE waits for the box, which opens only after the menu command returns.
        QTRY_COMPARE(testsupport::errorBoxes(),
                     QStringList{QStringLiteral("Cannot open file \"%1\". It holds more than %2 cells.")
                                     .arg(path)
                                     .arg(kMaxGridCsvCells)});
        QCOMPARE(rowsOf(*grid), before);
    }

    // A grid whose file the load would refuse is not saved: the error box says why, and a former
    // file stays as it was.
    void saveOfWhatTheLoadWouldRefuseIsRefused_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("cell"); // in every data row's name column
        QTest::addColumn<QString>("why");
        // One row more than fits in kMaxGridCsvCells at COL_potalogMAX cells a row; the cell text
        // is empty, so the rows stay blank.
        QTest::newRow("more cells than a load takes")
            << int(kMaxGridCsvCells / COL_potalogMAX + 1) << QString()
            << QStringLiteral("The list holds more than %1 cells, more than a csv file is loaded with.")
                   .arg(kMaxGridCsvCells);
        // Each quote is written twice: some 850 bytes a row.
        QTest::newRow("a file larger than a load takes")
            << int(kMaxGridCsvBytes / 800) << QString(420, QLatin1Char('"'))
            << QStringLiteral("The file would be larger than %1 MB, more than a csv file is loaded from.")
                   .arg(kMaxGridCsvBytes / (1024 * 1024));
    }
    void saveOfWhatTheLoadWouldRefuseIsRefused()
    {
        QFETCH(int, rows);
        QFETCH(QString, cell);
        QFETCH(QString, why);
        testsupport::AppFixture app;
        kytmisc::flagNuvoraSpots = kytmisc::Flagpotaspots = false;
        testsupport::showMainWindow();
        TformNuvora *f = nuvoraapiclient::formNuvora;
        f->PageControl1->setCurrentWidget(f->TabSheetPOTAlog);
        f->sgPOTAlog->setRowCount(rows);
        // An empty cell skips the loop, which leaves the rows blank in the cell-count case.
        for (int r = 1; r < rows && !cell.isEmpty(); ++r)
            f->sgPOTAlog->setCell(COL_potalogNAME, r, cell);
        QTemporaryDir dir;
        const QString path = dir.filePath("log.csv");
        writeFile(path, "the former file\r\n");
        platform::setFileChooser([&](const platform::FileDialogRequest &) { return path; });
        testsupport::errorBoxes().clear();
        const bool chosen = testsupport::chooseMenuItem(testsupport::openContextMenu(f->sgPOTAlog->viewport()),
                                                        {"SavePOTAlogtocsvfile1"});
        platform::setFileChooser({});
        QVERIFY(chosen);
        QTRY_COMPARE(testsupport::errorBoxes(),
                     QStringList{QStringLiteral("Cannot create file \"%1\". %2").arg(path, why)});
        QCOMPARE(readFile(path), QByteArray("the former file\r\n"));
    }

    // A read that fails before the first line leaves the grid its own titles.
    void readFailingAtOnceKeepsTheGridsTitles()
    {
#ifndef Q_OS_LINUX
        QSKIP("needs a file that opens but cannot be read");
#else
        testsupport::AppFixture app;
        StringGrid grid;
        setRows(grid, {{"T1", "T2", "T3"}, {"a", "b", "c"}});
        // Opens, but its first bytes (address 0) cannot be read.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, NUV_gridLoadfromfile(&grid, QStringLiteral("/proc/self/mem")));
        // The data rows a, b, c are gone: one empty data row remains under the grid's own titles,
        // and the trace memo names the file.
        QCOMPARE(rowsOf(grid), (Rows{{"T1", "T2", "T3"}, {"", "", ""}}));
        QVERIFY(nuvoraapiclient::formNuvora->Memo1->toPlainText().contains(
            QStringLiteral("Error reading file: Cannot read file \"/proc/self/mem\". ")));
#endif
    }

    // A save that fails while writing tells the operator in an error box as well as in the trace
    // memo, which sits on another tab: here on the "POTA log" tab. No part of the file is left.
    void failedSaveIsShownInTheErrorBox()
    {
        testsupport::AppFixture app;
        kytmisc::flagNuvoraSpots = kytmisc::Flagpotaspots = false;
        testsupport::showMainWindow();
        TformNuvora *f = nuvoraapiclient::formNuvora;
        f->PageControl1->setCurrentWidget(f->TabSheetPOTAlog);
        // Nineteen rows with 200 characters in the name column come to well over the 1024-byte
        // limit, so the write must fail part-way.
        f->sgPOTAlog->setRowCount(20);
        for (int r = 1; r < 20; ++r)
            f->sgPOTAlog->setCell(COL_potalogNAME, r, QString(200, 'p'));
        QTemporaryDir dir;
        const QString path = dir.filePath("log.csv");
        platform::setFileChooser([&](const platform::FileDialogRequest &) { return path; });
        testsupport::errorBoxes().clear();
        bool chosen = false;
        {
            // Declared in the inner block, so its lifetime covers just the save command and the
            // checks after it run without it.
            const testsupport::FileSizeLimit limit(1024); // the grid's text is larger
            if (!limit.available())
                QSKIP("no file size limit to make the write fail");
            chosen = testsupport::chooseMenuItem(testsupport::openContextMenu(f->sgPOTAlog->viewport()),
                                                 {"SavePOTAlogtocsvfile1"});
        }
        platform::setFileChooser({});
        QVERIFY(chosen);
        // The box and the trace line name the file and the system's reason.
        const QString line = QStringLiteral("Error saving file: Cannot write file \"%1\". %2")
                                 .arg(path, QString::fromLocal8Bit(std::strerror(EFBIG)));
        // The expected reason is the system's text for EFBIG, the error a write past a file size
        // limit gets.
        QTRY_COMPARE(testsupport::errorBoxes(), QStringList{line}); // the error box opens after the command
        QVERIFY(platform::memoLines(f->Memo1).contains(line));
        QVERIFY(!QFile::exists(path));
    }

    void topRowForAGivenRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("inView");
        // Row 0 holds the titles and rows 1 to 100 the data; the tops fit the row minus half the
        // view, clamped to 1..81: 50 - 10 gives 40, 5 - 10 clamps to 1, and 99 - 10 clamps to 81,
        // the last top that still fills 20 rows (81 to 100).
        QTest::addColumn<int>("top");
        // 100 data rows, 20 in view
        QTest::newRow("middle") << 50 << 101 << 20 << 40;
        QTest::newRow("near the start") << 5 << 101 << 20 << 1;
        QTest::newRow("near the end") << 99 << 101 << 20 << 81;
        QTest::newRow("past the end") << 500 << 101 << 20 << 81;
        QTest::newRow("below the first") << -1 << 101 << 20 << 1;
        // All six rows fit in 20, so the top stays at the first data row.
        QTest::newRow("all rows fit") << 3 << 6 << 20 << 1;
    }
    void topRowForAGivenRow()
    {
        QFETCH(int, row);
        QFETCH(int, rowCount);
        QFETCH(int, inView);
        QFETCH(int, top);
        QCOMPARE(GridTopRowFor(row, rowCount, inView), top);
    }

    void gridScrollsTheRowIntoView()
    {
        StringGrid grid;
        Rows rows{{"A"}};
        for (int r = 1; r <= 100; ++r)
            rows << QStringList{QString::number(r)};
        setRows(grid, rows);
        // Tall enough for exactly 20 default rows under the header and inside the frame, matching
        // the inView of the table above.
        grid.resize(200, 20 * grid.defaultRowHeight() + grid.horizontalHeader()->height() + 2 * grid.frameWidth());
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCOMPARE(grid.visibleRowCount(), 20);

        // The tops 40, 81 and 1 agree with GridTopRowFor for rows 50, 100 and 5, and each target
        // row has a non-empty cell rectangle.
        GridGotorecord(&grid, 50);
        QCOMPARE(grid.topRow(), 40);
        QVERIFY(!grid.cellRect(0, 50).isEmpty());
        Gridgotolastrecord(&grid);
        QCOMPARE(grid.topRow(), 81);
        QVERIFY(!grid.cellRect(0, 100).isEmpty());
        GridGotorecord(&grid, 5);
        QCOMPARE(grid.topRow(), 1);
    }
};

KYT_TEST_MAIN(TestGridCsvFiles)
#include "tst_gridcsvfiles.moc"
