// The string grid widget: a fixed title row over scrolling data rows, hidden columns that keep
// their data, widths dragged by the operator, title clicks and cell choices reported, and no
// selection mark of its own.

#include "paintcounter.h"
#include "stringgrid.h"
#include "testmain.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>

namespace {

// A point inside the cell that no text covers: the text keeps a 4-pixel inset.
QColor backgroundOf(StringGrid &grid, const QRect &cell)
{
    return grid.grab().toImage().pixelColor(cell.left() + 1, cell.top() + 2);
}

// A grid of 3 columns and n data rows, cell texts "c<col>r<row>", titles "T<col>".
void fill(StringGrid &grid, int dataRows)
{
    grid.beginUpdate();
    grid.setColCount(3);
    grid.setRowCount(dataRows + 1);
    for (int c = 0; c < 3; ++c) {
        grid.setCell(c, 0, QStringLiteral("T%1").arg(c));
        for (int r = 1; r <= dataRows; ++r)
            grid.setCell(c, r, QStringLiteral("c%1r%2").arg(c).arg(r));
    }
    grid.endUpdate();
}

// The grid filled as above and shown at 300 by 120 pixels; false when it did not show.
bool showFilled(StringGrid &grid, int dataRows)
{
    grid.resize(300, 120);
    fill(grid, dataRows);
    grid.show();
    return QTest::qWaitForWindowExposed(&grid);
}

} // namespace

class TestStringGrid : public QObject {
    Q_OBJECT
private slots:
    void titleRowStaysWhileDataRowsScroll()
    {
        StringGrid grid;
        grid.resize(300, 120);
        fill(grid, 50);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        QCOMPARE(grid.model()->rowCount(), 50);
        QCOMPARE(grid.horizontalHeader()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("T1"));
        const QRect titleBefore = grid.cellRect(1, 0);
        QVERIFY(!titleBefore.isEmpty());
        grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
        QCOMPARE(grid.cellRect(1, 0), titleBefore);
        QVERIFY(grid.cellRect(1, 1).isEmpty() || grid.cellRect(1, 1).bottom() < titleBefore.bottom());
        QVERIFY(!grid.cellRect(1, 50).isEmpty());
        QCOMPARE(grid.model()->data(grid.model()->index(49, 1)).toString(), QStringLiteral("c1r50"));
    }

    void aFillRepaintsTheGridOnce_data()
    {
        QTest::addColumn<int>("dataRows");
        QTest::addColumn<QString>("title");
        QTest::newRow("same rows, new texts") << 50 << "T1";
        QTest::newRow("more rows") << 60 << "T1";
        QTest::newRow("fewer rows") << 20 << "T1";
        QTest::newRow("new title") << 50 << "New";
    }
    void aFillRepaintsTheGridOnce()
    {
        QFETCH(int, dataRows);
        QFETCH(QString, title);
        StringGrid grid;
        grid.resize(300, 200);
        fill(grid, 50);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QTest::qWait(50);
        testsupport::PaintCounter cells(grid.viewport());
        grid.beginUpdate();
        fill(grid, dataRows);
        grid.setCell(2, 1, QStringLiteral("changed"));
        grid.setCell(1, 0, title);
        grid.endUpdate();
        QTest::qWait(100); // every repaint the fill asked for, at once or from a timer
        QCOMPARE(cells.paints, 1);
        QCOMPARE(grid.model()->rowCount(), dataRows);
        QCOMPARE(grid.model()->data(grid.model()->index(0, 2)).toString(), QStringLiteral("changed"));
        QCOMPARE(grid.horizontalHeader()->model()->headerData(1, Qt::Horizontal).toString(), title);
    }

    void rowHeightAndTitleHeight()
    {
        StringGrid grid;
        fill(grid, 3);
        grid.setDefaultRowHeight(14);
        QCOMPARE(grid.rowHeight(0), 14);
        QCOMPARE(grid.horizontalHeader()->height(), 15);
    }

    void hiddenColumnKeepsItsCells()
    {
        StringGrid grid;
        fill(grid, 2);
        grid.setColWidth(0, -1);
        QVERIFY(grid.isColumnHidden(0));
        QCOMPARE(grid.colWidth(0), -1);
        grid.setCell(0, 2, QStringLiteral("kept"));
        QCOMPARE(grid.cell(0, 2), QStringLiteral("kept"));
        grid.setColWidth(0, 40);
        QVERIFY(!grid.isColumnHidden(0));
        QCOMPARE(grid.columnWidth(0), 40);
        // Widths set on the table show after tableChanged().
        grid.table().setColWidth(2, -1);
        grid.table().setColWidth(1, 77);
        grid.tableChanged();
        QVERIFY(grid.isColumnHidden(2));
        QCOMPARE(grid.columnWidth(1), 77);
    }

    void draggedWidthBecomesTheTablesWidth()
    {
        StringGrid grid;
        fill(grid, 2);
        grid.setColWidth(1, 50);
        grid.setColWidth(2, -1);
        grid.horizontalHeader()->resizeSection(1, 123); // what a drag on the title row does
        QCOMPARE(grid.colWidth(1), 123);
        QCOMPARE(grid.colWidth(2), -1);
        QVERIFY(grid.horizontalHeader()->sectionResizeMode(1) == QHeaderView::Interactive);
    }

    void titleClickIsReported()
    {
        StringGrid grid;
        QVERIFY(showFilled(grid, 3));
        QSignalSpy clicks(&grid, &StringGrid::headerClicked);
        QSignalSpy cells(&grid, &StringGrid::cellSelected);
        QHeaderView *h = grid.horizontalHeader();
        const QPoint at(h->sectionViewportPosition(2) + h->sectionSize(2) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.first().first().toInt(), 2);
        QCOMPARE(cells.count(), 0);
    }

    void choosingACellIsReportedWithItsTableRow()
    {
        StringGrid grid;
        QVERIFY(showFilled(grid, 5));
        QSignalSpy cells(&grid, &StringGrid::cellSelected);

        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(2, 1)).center());
        QCOMPARE(cells.count(), 1);
        QCOMPARE(cells.last(), (QVariantList{1, 3}));
        QCOMPARE(grid.currentRow(), 3);

        grid.setCurrentRow(5); // from code, as "Go to last row" does
        QCOMPARE(cells.count(), 2);
        QCOMPARE(cells.last(), (QVariantList{1, 5}));
        grid.setCurrentRow(5); // no move, no report
        grid.setCurrentRow(0); // the title row is no data row
        grid.setCurrentRow(6);
        QCOMPARE(cells.count(), 2);

        // A refill keeps the current row and reports nothing.
        fill(grid, 8);
        QCOMPARE(grid.currentRow(), 5);
        QCOMPARE(grid.currentIndex().row(), 4);
        grid.clearFocus();
        grid.setFocus();
        QCOMPARE(cells.count(), 2);
    }

    void everyLeftClickOnACellIsReported()
    {
        StringGrid grid;
        QVERIFY(showFilled(grid, 5));
        QSignalSpy cells(&grid, &StringGrid::cellSelected);
        QSignalSpy doubles(&grid, &QAbstractItemView::doubleClicked);
        const auto at = [&grid](int row) { return grid.visualRect(grid.model()->index(row - 1, 1)).center(); };

        // The current cell clicked again is chosen again.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at(3));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at(3));
        QCOMPARE(cells.count(), 2);
        QCOMPARE(cells.last(), (QVariantList{1, 3}));
        // Also after a refill has put other texts under it.
        fill(grid, 8);
        QCOMPARE(cells.count(), 2);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at(3));
        QCOMPARE(cells.count(), 3);
        // Other buttons choose nothing; keys report a move once.
        QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, at(3));
        QTest::mouseClick(grid.viewport(), Qt::MiddleButton, {}, at(4));
        QCOMPARE(cells.count(), 3);
        QTest::keyClick(&grid, Qt::Key_Down);
        QCOMPARE(cells.count(), 4);
        QCOMPARE(cells.last(), (QVariantList{1, 4}));

        // A double click on the current cell: its first press chooses the cell, once, then the
        // double click is reported.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at(4));
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at(4));
        QCOMPARE(cells.count(), 5);
        QCOMPARE(doubles.count(), 1);
    }

    void hugeTextIsKeptWholeAndShownFromItsBeginning()
    {
        // A 10 MB text shows exactly as its first 1,000 characters do, and the cell keeps it all.
        const QString start = QStringLiteral("START of a long comment ");
        const QString huge = start + QString(10'000'000, QLatin1Char('x'));
        QImage shown[2];
        for (int i = 0; i < 2; ++i) {
            StringGrid grid;
            grid.resize(300, 80);
            fill(grid, 2);
            grid.setColWidth(1, 150);
            grid.setCell(1, 1, i == 0 ? huge : huge.left(1000));
            grid.setCell(1, 0, i == 0 ? huge : huge.left(1000));
            shown[i] = grid.grab().toImage();
            if (i == 0)
                QCOMPARE(grid.cell(1, 1).size(), huge.size());
        }
        QCOMPARE(shown[0], shown[1]);
    }

    void cellTextsSitWhereDrawTextPutsThem()
    {
        // Every cell text, whichever way it reaches the screen, shows exactly as QPainter::drawText()
        // draws it in the cell's rectangle: each alignment, blanks, other scripts, strike-out.
        StringGrid grid;
        grid.resize(400, 160);
        grid.setFont(QFont(QStringLiteral("Tahoma"), 8));
        const QStringList texts = {QStringLiteral("K1ABC"), QStringLiteral(" 14.074000  "), QStringLiteral("QRT now"),
                                   QString::fromUtf8("f\xC3\xBCr das Q"), QStringLiteral("W"), QStringLiteral("a\tb")};
        grid.beginUpdate();
        grid.setColCount(3);
        grid.setRowCount(int(texts.size()) + 1);
        for (int c = 0; c < 3; ++c) {
            grid.setColWidth(c, 110);
            for (int r = 1; r <= texts.size(); ++r)
                grid.setCell(c, r, texts[r - 1]);
        }
        grid.endUpdate();
        const auto styleOf = [](int col, int row) {
            CellStyle style;
            style.alignment = col == 0 ? Qt::AlignLeft : col == 1 ? Qt::AlignHCenter : Qt::AlignRight;
            style.strikeOut = row == 3;
            return style;
        };
        grid.setPainter([&](const StringTable &, int col, int row) { return row == 0 ? titleCellStyle() : styleOf(col, row); });
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        for (int pass = 0; pass < 2; ++pass) { // the second pass paints from what the first one kept
            const QImage shown = grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
            for (int r = 1; r <= texts.size(); ++r) {
                for (int c = 0; c < 3; ++c) {
                    const QRect cell = grid.cellRect(c, r);
                    QImage expected(cell.size(), QImage::Format_RGB32);
                    QPainter p(&expected);
                    const CellStyle style = styleOf(c, r);
                    p.fillRect(expected.rect(), platform::toQColor(style.background));
                    QFont font = grid.font();
                    font.setStrikeOut(style.strikeOut);
                    p.setFont(font);
                    p.setPen(Qt::black);
                    p.drawText(expected.rect().adjusted(style.inset, 0, -style.inset, 0),
                               int(style.alignment | Qt::AlignVCenter | Qt::TextSingleLine), texts[r - 1]);
                    p.end();
                    QCOMPARE(shown.copy(cell), expected);
                }
            }
        }
    }

    void viewSelectionIsNotDrawn()
    {
        StringGrid grid;
        grid.resize(300, 120);
        fill(grid, 3);
        grid.setPainter([](const StringTable &, int, int row) {
            CellStyle s;
            s.background = row == 0 ? platform::clBtnFace : platform::clYellow;
            return s;
        });
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setFocus();
        grid.setCurrentCell(1, 2);
        QVERIFY(grid.selectionModel()->isRowSelected(1, {}));
        QCOMPARE(backgroundOf(grid, grid.cellRect(1, 2)), platform::toQColor(platform::clYellow));
        QCOMPARE(backgroundOf(grid, grid.cellRect(0, 0)), platform::toQColor(platform::clBtnFace));
    }
};

KYT_TEST_MAIN(TestStringGrid)
#include "tst_stringgrid.moc"
