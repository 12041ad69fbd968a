// The three grids of the main window: their titles, default widths and look after the window's
// creation, and the painted cells on screen.

#include "appfixture.h"
#include "kytmisc.h"
#include "nuvgrid.h"
#include "formnuvora.h"
#include "testmain.h"

#include <QHeaderView>

using namespace nuvgrid;
using nuvoraapiclient::formNuvora;

namespace {

QColor backgroundOf(StringGrid *grid, int col, int row)
{
    const QRect cell = grid->cellRect(col, row);
    // The whole grid is grabbed and one pixel is read just inside the cell's top-left corner, so
    // the colour is the cell's fill as painted.
    return grid->grab().toImage().pixelColor(cell.left() + 1, cell.top() + 2);
}

} // namespace

class TestSpotGrids : public QObject {
    Q_OBJECT
private slots:
    void gridsHaveTheirColumns_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QStringList>("titles");
        // A width of -1 marks a hidden column, and colWidth returns -1 for it. For every shown
        // column, the view's columnWidth equals the stored width.
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("SGNuv") << "SGNuv"
                               << QStringList{"Date",     "Time",     "Age",      "Sig",     "Sig Info",
                                              "Activator", "Frequency", "Mode",    "Spotter", "Location",
                                              "Comments", "Alt sig",  "Alt WWFF", "Activation ID", "DB"}
                               << QList<int>{-1, -1, 60, 50, 85, 70, 50, 80, 70, 210, 205, 50, 85, -1, -1};
        QTest::newRow("SGPota") << "SGPota"
                                << QStringList{"Date",    "Time", "Age",      "Sig Info", "Activator",
                                               "Frequency", "Mode", "Spotter", "Grid",     "Location",
                                               "Comments", "Activation ID", "DB"}
                                << QList<int>{-1, -1, 60, 80, 100, 80, 60, 100, 80, 200, 200, -1, -1};
        QTest::newRow("sgPOTAlog") << "sgPOTAlog"
                                   << QStringList{"Date",     "Time",  "Activator", "Operator", "Band",
                                                  "Mode",     "Location", "SigID",  "Name",     "MyCall"}
                                   << QList<int>{100, 80, 100, 100, 50, 50, 100, 50, 200, 100};
    }

    void gridsHaveTheirColumns()
    {
        QFETCH(QString, grid);
        QFETCH(QStringList, titles);
        QFETCH(QList<int>, widths);
        testsupport::AppFixture app;
        // The grid is found by its object name among the main form's children.
        auto *g = formNuvora->findChild<StringGrid *>(grid);
        QVERIFY(g);
        QCOMPARE(g->colCount(), titles.size());
        for (int c = 0; c < titles.size(); ++c) {
            QCOMPARE(g->cell(c, 0), titles[c]);
            QCOMPARE(g->colWidth(c), widths[c]);
            QCOMPARE(g->isColumnHidden(c), widths[c] < 0);
            if (widths[c] >= 0)
                QCOMPARE(g->columnWidth(c), widths[c]);
        }
        // The look shared by every grid: row height, font and whole-row selection.
        QCOMPARE(g->defaultRowHeight(), 14);
        QCOMPARE(g->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(g->font().pointSize(), 8);
        QCOMPARE(g->selectionBehavior(), QAbstractItemView::SelectRows);
    }

    void potaLogGridStartsWithOneEmptyCurrentRow()
    {
        testsupport::AppFixture app;
        // Two rows: the titles and one empty row, which is the current one.
        QCOMPARE(formNuvora->sgPOTAlog->rowCount(), 2);
        QCOMPARE(formNuvora->sgPOTAlog->currentRow(), 1);
        for (int c = 0; c < COL_potalogMAX; ++c)
            QVERIFY(formNuvora->sgPOTAlog->cell(c, 1).isEmpty());
    }

    void selectedRowGlobalsStartAtMinusOne()
    {
        testsupport::AppFixture app;
        // Each of the three starts at -1 once the fixture has built the window.
        QCOMPARE(SGnuvselectedRow, -1);
        QCOMPARE(SGpotaSelectedRow, -1);
        QCOMPARE(sgpotaLogSelectedrow, -1);
    }

    void filledGridIsPaintedOnScreen()
    {
        testsupport::AppFixture app;
        using namespace kytmisc;
        StringGrid *g = formNuvora->SGNuv;
        g->beginUpdate();
        g->setRowCount(4);
        // Row 1 is a SOTA spot 00:02 old with W in its last cell. Row 2 is a WWFF spot 00:30 old
        // with QRT in its comments. Row 3 is a POTA spot by VK4QQ.
        const QStringList rows[] = {
            {"2024/03/09", "10:00", "00:02", "SOTA", "VK3/VC-001", "VK3ABC", "7.090000", "SSB", "MYCALL", "", "", "",
             "", "1", "W"},
            {"2024/03/09", "09:40", "00:30", "WWFF", "VKFF-0001", "VK5XYZ", "14.244000", "SSB", "VK2AA", "", "QRT", "",
             "", "2", "-"},
            {"2024/03/09", "09:50", "00:10", "POTA", "AU-0001", "VK4QQ", "7.144000", "CW", "VK4BB", "", "", "", "", "3",
             "-"},
        };
        for (int r = 0; r < 3; ++r)
            g->table().setRow(r + 1, rows[r]);
        g->endUpdate();
        // The typed call equals row 3's activator, and row 3 is made the selected row.
        formNuvora->Editspotcall->setText(QStringLiteral("VK4QQ"));
        SGnuvselectedRow = 3;
        // Both colours are given values that differ from each other and from the fixed ones, so
        // each compare shows which colour painted the cell.
        clwsjt = 0x123456;
        clactivatorcall = 0x654321;

        formNuvora->resize(1300, 650);
        testsupport::showMainWindow();
        // The window must be exposed before any grab, so that the cells are painted as they show
        // on screen.
        QVERIFY(QTest::qWaitForWindowExposed(formNuvora));
        formNuvora->selectPageQuietly(0);

        const auto colour = [](TColor c) { return platform::toQColor(c); };
        // Row 0 is the title row, painted in clBtnFace.
        QCOMPARE(backgroundOf(g, kClass, 0), colour(platform::clBtnFace));
        QCOMPARE(backgroundOf(g, kLocation, 1), colour(COLOR_SOTA));
        QCOMPARE(backgroundOf(g, knuvage, 1), colour(clhot));
        QCOMPARE(backgroundOf(g, kspoter, 1), colour(clactivatorcall));
        QCOMPARE(backgroundOf(g, kCallsign, 1), colour(clwsjt));
        QCOMPARE(backgroundOf(g, knuvage, 2), colour(cldead));
        QCOMPARE(backgroundOf(g, kLocation, 2), colour(COLOR_WWFF));
        // Row 3's age cell is silver, and its call cell takes clactivatorcall, while row 1's call
        // cell takes clwsjt.
        QCOMPARE(backgroundOf(g, knuvage, 3), colour(platform::clSilver));
        QCOMPARE(backgroundOf(g, kCallsign, 3), colour(clactivatorcall));

        // The strike-out of the QRT row is drawn: the row's text differs from an unstruck copy.
        const QRect sig2 = g->cellRect(kClass, 2);
        // The grab covers only row 2's kClass cell, yet clearing the kComments cell, which holds
        // QRT, changes that grab, so the strike-out reaches across the row.
        const QImage struck = g->grab(sig2).toImage();
        g->setCell(kComments, 2, QString());
        const QImage plain = g->grab(sig2).toImage();
        QVERIFY(struck != plain);
    }
};

KYT_TEST_MAIN(TestSpotGrids)
#include "tst_spotgrids.moc"
