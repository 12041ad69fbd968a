// The grid's table keeps every cell as written, whatever the order of the writes across rows and
// columns, through row and column count changes, whole-row writes, cleared rows and copies.

#include "stringgrid.h"
#include "testmain.h"

#include <QRandomGenerator>

namespace {

// The same table kept the plain way, to compare with.
struct Reference {
    int cols = 0;
    QVector<QStringList> rows;

    // Shrinking keeps the first n rows; new rows get one null string per current column.
    void setRowCount(int n) { rows.resize(std::max(0, n), QStringList(cols, QString())); }
    void setColCount(int n)
    {
        // A negative count clamps to zero; every row is resized, new cells null, surplus cells
        // dropped.
        cols = std::max(0, n);
        for (QStringList &r : rows)
            r.resize(cols);
    }
};

// Checks counts, each whole row through row(), then each cell through cell(), so a row that reads
// differently either way fails; a cell failure names the step and cell, with texts cut to 40
// characters because some are over 70000 long.
void compareAll(const StringTable &table, const Reference &ref, const char *step)
{
    QCOMPARE(table.colCount(), ref.cols);
    QCOMPARE(table.rowCount(), int(ref.rows.size()));
    for (int r = 0; r < table.rowCount(); ++r) {
        QCOMPARE(table.row(r), ref.rows[r]);
        for (int c = 0; c < ref.cols; ++c) {
            if (table.cell(c, r) != ref.rows[r][c])
                QFAIL(qPrintable(QStringLiteral("after %1: cell %2,%3 is \"%4\", not \"%5\"")
                                     .arg(QLatin1String(step))
                                     .arg(c)
                                     .arg(r)
                                     .arg(table.cell(c, r).left(40), ref.rows[r][c].left(40))));
        }
    }
}

QString someText(QRandomGenerator &rng)
{
    // One draw in 32 each gives a null string, an empty one, non-ASCII text or a long run; the
    // rest are short numbered texts.
    switch (rng.bounded(32)) {
    case 0: return QString();
    case 1: return QStringLiteral("");
    case 2: return QStringLiteral("Zürich ÄÖÜ ✓ 日本");
    case 3: return QString(70000 + int(rng.bounded(100)), QLatin1Char('x')); // ends past 16 bits
    default: return QStringLiteral("t%1").arg(rng.bounded(100000));
    }
}

} // namespace

class TestTableCells : public QObject {
    Q_OBJECT
private slots:
    void everyCellReadsBackAsWrittenThroughMixedEdits()
    {
        // A fixed seed repeats the same sequence of edits each run, so a failure can be
        // reproduced.
        QRandomGenerator rng(20261212);
        StringTable table(4, 3);
        Reference ref;
        ref.setColCount(4);
        ref.setRowCount(3);
        for (int step = 0; step < 4000; ++step) {
            // Of the 100 values, 65 write a cell, 7 clear a row, 7 write a row, 7 change the row
            // count, 4 the column count, 7 compact and 3 copy.
            const int op = int(rng.bounded(100));
            const char *name = "setCell";
            if (op < 65) {
                // With no rows or no columns there is no cell to write.
                if (ref.rows.isEmpty() || ref.cols == 0)
                    continue;
                const int r = int(rng.bounded(int(ref.rows.size())));
                const int c = int(rng.bounded(ref.cols));
                const QString t = someText(rng);
                table.setCell(c, r, t);
                ref.rows[r][c] = t;
            } else if (op < 72) {
                name = "clearRow";
                // The row may be one past the last, which the table must ignore, so the reference
                // is then left alone.
                const int r = int(rng.bounded(int(ref.rows.size()) + 1));
                table.clearRow(r);
                if (r < ref.rows.size())
                    ref.rows[r] = QStringList(ref.cols, QString());
            } else if (op < 79) {
                name = "setRow";
                const int r = int(rng.bounded(int(ref.rows.size()) + 1));
                QStringList cells;
                // Between none and two more cells than columns, so short rows are padded with
                // nulls and long rows cut, as the resize below does for the reference.
                for (int i = int(rng.bounded(ref.cols + 2)); i > 0; --i)
                    cells << someText(rng);
                table.setRow(r, cells);
                if (r < ref.rows.size()) {
                    cells.resize(ref.cols);
                    ref.rows[r] = cells;
                }
            } else if (op < 86) {
                name = "setRowCount";
                const int n = int(rng.bounded(8));
                table.setRowCount(n);
                ref.setRowCount(n);
            } else if (op < 90) {
                name = "setColCount";
                // Zero columns is possible, so the later steps also run on a table with rows but
                // no cells.
                const int n = int(rng.bounded(6));
                table.setColCount(n);
                ref.setColCount(n);
            } else if (op < 97) {
                name = "compact";
                table.compact();
            } else {
                name = "copy";
                // The copy must keep its contents while the original is written and compacted; the
                // original is then restored from it so the reference still matches.
                const StringTable copy = table;
                table.setCell(0, 0, QStringLiteral("changed after the copy"));
                table.compact();
                compareAll(copy, ref, name);
                table = copy;
            }
            compareAll(table, ref, name);
            // QCOMPARE and QFAIL return only from compareAll, so the loop stops here after the
            // first failure.
            if (QTest::currentTestFailed())
                return;
        }
    }

    void cellsOutsideTheTableReadEmptyAndIgnoreWrites()
    {
        StringTable table(2, 2);
        table.setCell(0, 1, QStringLiteral("a"));
        // One point just past each edge: left, right, above and below.
        for (const auto &[c, r] : {std::pair{-1, 1}, {2, 1}, {0, -1}, {0, 2}}) {
            table.setCell(c, r, QStringLiteral("x"));
            QVERIFY(table.cell(c, r).isEmpty());
        }
        // A row past the end reads as one null string per column.
        QCOMPARE(table.row(5), QStringList(2, QString()));
        // None of the out-of-range writes reached row 1.
        QCOMPARE(table.row(1), (QStringList{QStringLiteral("a"), QString()}));
    }
};

KYT_TEST_MAIN(TestTableCells)
#include "tst_tablecells.moc"
