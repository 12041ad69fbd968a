// Sorting a string grid by one column: the title row stays, the order is case-blind text order,
// ties are ordered by the rest of the row, and nothing but the data rows' order changes.

#include "kytmisc.h"
#include "nuvgrid.h"
#include "stringgrid.h"
#include "testmain.h"

#include <QLocale>
#include <QSignalSpy>

using namespace kytmisc;

namespace {

// Row r+1 of the grid gets rows[r]; row 0 holds the titles A, B, C.
void load(StringGrid &grid, const QList<QStringList> &rows)
{
    // The row count is one more than the data rows, to hold the title row A, B, C.
    grid.beginUpdate();
    grid.setColCount(3);
    grid.setRowCount(int(rows.size()) + 1);
    grid.table().setRow(0, {"A", "B", "C"});
    for (int r = 0; r < rows.size(); ++r)
        grid.table().setRow(r + 1, rows[r]);
    grid.endUpdate();
}

// Starts at row 1, so the title row is never part of the compared rows.
QList<QStringList> dataRows(const StringGrid &grid)
{
    QList<QStringList> out;
    for (int r = 1; r < grid.rowCount(); ++r)
        out << grid.table().row(r);
    return out;
}

} // namespace

class TestGridSort : public QObject {
    Q_OBJECT
private slots:
    // Fixes the default locale so the case-blind comparison gives the same order on any machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void sortsDataRowsByOneColumn_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QList<QStringList>>("sorted");
        // "00:03" < "00:07" < "00:12" as text, which here is also the order by time.
        QTest::newRow("ages") << 1 << QList<QStringList>{{"x", "00:12", "a"}, {"y", "00:03", "b"}, {"z", "00:07", "c"}}
                              << QList<QStringList>{{"y", "00:03", "b"}, {"z", "00:07", "c"}, {"x", "00:12", "a"}};
        // The texts are compared, not the numbers: "10:05" comes before "9:59" because '1' sorts
        // before '9'.
        QTest::newRow("text, not numbers")
            << 0 << QList<QStringList>{{"9:59", "", ""}, {"10:05", "", ""}}
            << QList<QStringList>{{"10:05", "", ""}, {"9:59", "", ""}};
        // Case is ignored: abc < ABD < Abe.
        QTest::newRow("case-blind") << 2 << QList<QStringList>{{"1", "", "ABD"}, {"2", "", "abc"}, {"3", "", "Abe"}}
                                    << QList<QStringList>{{"2", "", "abc"}, {"1", "", "ABD"}, {"3", "", "Abe"}};
        // Both POTA rows tie on column 1, so the rest of the row decides and VK5A comes before
        // VK5B, whatever the service order.
        QTest::newRow("ties by the rest of the row")
            << 1 << QList<QStringList>{{"VK5B", "POTA", "2"}, {"VK5A", "POTA", "9"}, {"VK2Z", "SOTA", "1"}}
            << QList<QStringList>{{"VK5A", "POTA", "9"}, {"VK5B", "POTA", "2"}, {"VK2Z", "SOTA", "1"}};
        // An empty text sorts before any other text.
        QTest::newRow("empty cells first") << 0 << QList<QStringList>{{"b", "", ""}, {"", "", ""}, {"a", "", ""}}
                                           << QList<QStringList>{{"", "", ""}, {"a", "", ""}, {"b", "", ""}};
        QTest::newRow("one row") << 0 << QList<QStringList>{{"b", "c", "d"}} << QList<QStringList>{{"b", "c", "d"}};
    }

    void sortsDataRowsByOneColumn()
    {
        QFETCH(int, col);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QList<QStringList>, sorted);
        StringGrid grid;
        load(grid, rows);
        MSC_SortStringGrid(grid, col);
        QCOMPARE(dataRows(grid), sorted);
        QCOMPARE(grid.table().row(0), (QStringList{"A", "B", "C"}));
        // Model row 0 holds the first data row, so this checks that the view shows the new order.
        QCOMPARE(grid.model()->index(0, col).data().toString(), sorted.first()[col]); // the view shows it
    }

    // Sets up the state the sort must keep: the two selected-row globals, a column hidden by width
    // -1, a width of 77, the current row, and no cellSelected signals.
    void changesNothingElse()
    {
        nuvgrid::initialization();
        nuvgrid::SGnuvselectedRow = 2;
        nuvgrid::SGpotaSelectedRow = 0;
        StringGrid grid;
        load(grid, {{"c", "1", "x"}, {"a", "2", "y"}, {"b", "3", "z"}});
        grid.setColWidth(0, -1);
        grid.setColWidth(1, 77);
        grid.setCurrentRow(2);
        QSignalSpy cells(&grid, &StringGrid::cellSelected);

        MSC_SortStringGrid(grid, 0);
        QCOMPARE(grid.rowCount(), 4);
        QCOMPARE(grid.colWidth(0), -1);
        QVERIFY(grid.isColumnHidden(0));
        QCOMPARE(grid.colWidth(1), 77);
        QCOMPARE(grid.columnWidth(1), 77);
        QCOMPARE(nuvgrid::SGnuvselectedRow, 2);
        QCOMPARE(nuvgrid::SGpotaSelectedRow, 0);
        QCOMPARE(grid.currentRow(), 2);
        QCOMPARE(cells.count(), 0);
        // cell takes the column first, so this reads column 0 of the first data row, which after
        // sorting is "a".
        QCOMPARE(grid.cell(0, 1), QStringLiteral("a"));
    }

    // With only the title row, the sort has nothing to order and must keep the titles.
    void gridWithoutDataRows()
    {
        StringGrid grid;
        load(grid, {});
        MSC_SortStringGrid(grid, 1);
        QCOMPARE(grid.rowCount(), 1);
        QCOMPARE(grid.table().row(0), (QStringList{"A", "B", "C"}));
    }
};

KYT_TEST_MAIN(TestGridSort)
#include "tst_gridsort.moc"
