// How the three grids paint their cells: programme colours, age grades, the selected row, the
// current activator, the own call, the WSJT mark and the QRT/QSY strike-out, decided from the
// row's texts and the shared variables.

#include "appfixture.h"
#include "kytmisc.h"
#include "nuvgrid.h"
#include "testmain.h"

using namespace nuvgrid;
using platform::clBtnFace;
using platform::clSilver;
using platform::clWindow;

namespace {

// Colours chosen apart from each other, so a test sees which step decided.
constexpr TColor kWsjt = 0x123456;
// Differs from kWsjt and from the programme colours, so a cell in this colour can only come from
// the current-activator or own-call step.
constexpr TColor kActivator = 0x654321;

// Sets the three shared colours after the fixture has loaded its defaults. Both the data function
// and the test function call it after their own fixture, so the expected cldead in the age rows
// equals the colour the painter reads.
void distinctColours()
{
    kytmisc::clwsjt = kWsjt;
    kytmisc::clactivatorcall = kActivator;
    kytmisc::cldead = 0x0A0B0C;
}

// One data row (row 1) and a second row; cells given as "column=text".
StringTable tableWith(int cols, const QStringList &cells)
{
    // Three rows: row 0 for titles, row 1 for the data, and row 2 left empty so a test can paint a
    // row with no texts.
    StringTable t(cols, 3);
    for (const QString &c : cells) {
        // The split is at the first '=', so "14=W" gives column 14 and text "W", and "2=" gives
        // column 2 with an empty text.
        const qsizetype eq = c.indexOf(QLatin1Char('='));
        t.setCell(c.left(eq).toInt(), 1, c.mid(eq + 1));
    }
    return t;
}

// Any name other than "nuv" or "pota" goes to the log painter, which takes no spotcall. A spotcall
// given for the log grid is dropped here.
CellStyle paint(const QString &grid, const StringTable &t, int col, int row, const QString &spotcall)
{
    if (grid == QLatin1String("nuv"))
        return Nuvgrid_StringGridSpotsDrawCell(t, col, row, spotcall);
    if (grid == QLatin1String("pota"))
        return nuvgrid_SGSPOTADrawCell(t, col, row, spotcall);
    return nuvgrid_SGSPOTALOgDrawCell(t, col, row);
}

// Gives each grid's own column count, so tableWith sizes the table the way that grid's painter
// indexes it.
int colCountOf(const QString &grid)
{
    return grid == QLatin1String("nuv") ? Kcolmax : grid == QLatin1String("pota") ? kpotamaxcol : COL_potalogMAX;
}

// Sets only the selected-row global the chosen grid's painter reads. The other two keep whatever
// an earlier test left.
void setSelected(const QString &grid, int row)
{
    if (grid == QLatin1String("nuv"))
        SGnuvselectedRow = row;
    else if (grid == QLatin1String("pota"))
        SGpotaSelectedRow = row;
    else
        sgpotaLogSelectedrow = row;
}

} // namespace

class TestGridPainters : public QObject {
    Q_OBJECT
private slots:
    // Builds its own fixture with the same argument the test function uses. Expected values such
    // as COLOR_SOTA or clhot are read here, and they match the values the painter sees later.
    void backgroundOfADataCell_data()
    {
        using namespace kytmisc;
        testsupport::AppFixture app(false); // the default colours for the expected values
        distinctColours();
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("spotcall");
        QTest::addColumn<int>("col");
        QTest::addColumn<TColor>("expected");

        // Programme colour of the Nuvora grid, from the Sig word upper-cased and compared whole.
        QTest::newRow("SOTA") << "nuv" << QStringList{"3=SOTA"} << -1 << "" << kLocation << COLOR_SOTA;
        // The Sig word is upper-cased before it is compared, so "wwff" counts as WWFF.
        QTest::newRow("wwff lower case") << "nuv" << QStringList{"3=wwff"} << -1 << "" << kLocation << COLOR_WWFF;
        // The programme colour covers every plain cell of the row, here the Mode column.
        QTest::newRow("POTA") << "nuv" << QStringList{"3=POTA"} << -1 << "" << kMode << COLOR_POTA;
        QTest::newRow("SiOTA") << "nuv" << QStringList{"3=SiOTA"} << -1 << "" << kLocation << COLOR_SIOTA;
        QTest::newRow("SHIRES") << "nuv" << QStringList{"3=SHIRES"} << -1 << "" << kLocation << COLOR_SHIRES;
        QTest::newRow("SANPCPA") << "nuv" << QStringList{"3=Sanpcpa"} << -1 << "" << kLocation << COLOR_SANPCPA;
        // With no Age text, the Age column shows the programme colour too.
        QTest::newRow("KRMNPA") << "nuv" << QStringList{"3=KRMNPA"} << -1 << "" << knuvage << COLOR_KRMNPA;
        // The comparison is of the whole text with no trimming, so " POTA" matches nothing and the
        // cell keeps clWindow.
        QTest::newRow("leading blank") << "nuv" << QStringList{"3= POTA"} << -1 << "" << kLocation << clWindow;
        // No Sig cell is given, so Sig is empty and no programme matches.
        QTest::newRow("empty Sig") << "nuv" << QStringList{} << -1 << "" << kLocation << clWindow;
        QTest::newRow("unknown Sig") << "nuv" << QStringList{"3=IOTA"} << -1 << "" << kLocation << clWindow;

        // Age grades with the default thresholds 4, 8, 12 and 20 minutes, limits included.
        const struct {
            // Age text as the service row holds it, "hours:minutes", with a sign allowed on each
            // part.
            const char *age;
            TColor colour;
        } ages[] = {{"00:04", clhot},   {"00:05", clwarm},  {"00:08", clwarm},  {"00:09", clcold},
                    {"00:12", clcold},  {"00:13", clfaded}, {"00:20", clfaded}, {"00:21", cldead},
                    {"00:-05", clhot},  {"-01:-05", clhot}, {"101:10", cldead}, {"00:00", clhot},
                    {"01:00", cldead}};
        // Every age is tried on both spot grids at their own Age columns. Only the Nuvora row
        // needs a Sig, because the POTA grid's base colour is fixed. The limits are inclusive: 4
        // minutes is hot, 5 is warm, 20 is faded and 21 is dead. Negative ages, such as "-01:-05"
        // for 65 minutes ahead, count as hot. "01:00" is 60 minutes, so it is dead.
        for (const auto &a : ages) {
            QTest::addRow("nuv age %s", a.age) << "nuv" << QStringList{"3=SOTA", QStringLiteral("2=") + a.age} << -1
                                               << "" << knuvage << a.colour;
            QTest::addRow("pota age %s", a.age) << "pota" << QStringList{QStringLiteral("2=") + a.age} << -1 << ""
                                                << kpotaage << a.colour;
        }
        // Unreadable or empty Age texts keep the programme colour.
        for (const char *bad : {"", "abc", "12", "00:", ":05", "1:2:3", "0a:05", "00:0 5", "--1:00"})
            QTest::addRow("unreadable age '%s'", bad) << "nuv" << QStringList{"3=SOTA", QStringLiteral("2=") + bad}
                                                      << -1 << "" << knuvage << COLOR_SOTA;
        // The grade colours only the Age column. The Class cell of the same row keeps the
        // programme colour.
        QTest::newRow("grade only in the Age cell")
            << "nuv" << QStringList{"3=SOTA", "2=00:01"} << -1 << "" << kClass << COLOR_SOTA;
        // Column 2 of the log grid holds an age-like text, but the log painter grades nothing, so
        // its base POTA colour stays.
        QTest::newRow("log grid has no grade") << "log" << QStringList{"2=00:01"} << -1 << "" << 2 << COLOR_POTA;

        // The selected row is silver over programme colour and grade ...
        QTest::newRow("selected, location") << "nuv" << QStringList{"3=POTA", "2=00:01"} << 1 << "" << kLocation
                                            << clSilver;
        QTest::newRow("selected, age") << "nuv" << QStringList{"3=POTA", "2=00:01"} << 1 << "" << knuvage << clSilver;
        QTest::newRow("pota selected") << "pota" << QStringList{"2=00:30"} << 1 << "" << kpotaage << clSilver;
        QTest::newRow("log selected") << "log" << QStringList{} << 1 << "" << COL_potalogNAME << clSilver;
        // ... but not over the current activator and the WSJT mark.
        QTest::newRow("selected, current activator")
            << "nuv" << QStringList{"3=POTA", "5=VK5ABC"} << 1 << "VK5ABC" << kCallsign << kActivator;
        // The W mark in column 14 wins on these three columns even when the row is selected and
        // its call is the current activator.
        for (int col : {kID, kCallsign, kdb})
            QTest::addRow("selected, WSJT column %d", col)
                << "nuv" << QStringList{"3=POTA", "5=VK5ABC", "14=W"} << 1 << "VK5ABC" << col << kWsjt;
        // The W mark does not reach the Class column, so the selection's silver shows there.
        QTest::newRow("selected, no WSJT on Sig") << "nuv" << QStringList{"3=POTA", "14=W"} << 1 << "" << kClass
                                                  << clSilver;
        // A global outside the data rows highlights nothing.
        for (int sel : {-1, 0, 2, 99})
            QTest::addRow("global %d", sel) << "nuv" << QStringList{"3=SOTA"} << sel << "" << kLocation << COLOR_SOTA;

        // Current activator: exact text, case counts, no portable suffix.
        QTest::newRow("activator equal") << "nuv" << QStringList{"3=SOTA", "5=VK5ABC"} << -1 << "VK5ABC" << kCallsign
                                         << kActivator;
        // A "/P" suffix makes the texts differ, so the activator colour is not applied.
        QTest::newRow("activator /P") << "nuv" << QStringList{"3=SOTA", "5=VK5ABC/P"} << -1 << "VK5ABC" << kCallsign
                                      << COLOR_SOTA;
        // The match is case-sensitive: "vk5abc" is not "VK5ABC".
        QTest::newRow("activator case") << "nuv" << QStringList{"3=SOTA", "5=vk5abc"} << -1 << "VK5ABC" << kCallsign
                                        << COLOR_SOTA;
        // Only the Activator column takes the activator colour; the Spotter cell of the same row
        // does not.
        QTest::newRow("activator, other cell") << "nuv" << QStringList{"3=SOTA", "5=VK5ABC"} << -1 << "VK5ABC"
                                               << kspoter << COLOR_SOTA;
        // The POTA grid holds the activator in its own column 4.
        QTest::newRow("pota activator") << "pota" << QStringList{"4=K1ABC"} << -1 << "K1ABC" << kpotaActivator
                                        << kActivator;
        // The log painter has no spotcall parameter, so no activator highlight is possible there.
        QTest::newRow("log has no activator") << "log" << QStringList{"2=K1ABC"} << -1 << "K1ABC"
                                              << COL_potalogSTATION << COLOR_POTA;

        // Own call in the Spotter column.
        QTest::newRow("own call") << "nuv" << QStringList{"3=WWFF", "8=MYCALL"} << -1 << "" << kspoter << kActivator;
        // The own-call match is case-sensitive as well.
        QTest::newRow("own call lower case") << "nuv" << QStringList{"3=WWFF", "8=mycall"} << -1 << "" << kspoter
                                             << COLOR_WWFF;
        // The own call is looked for only in the Spotter column; in the Activator column it is
        // compared only with spotcall.
        QTest::newRow("own call in Activator") << "nuv" << QStringList{"3=WWFF", "5=MYCALL"} << -1 << "X"
                                               << kCallsign << COLOR_WWFF;
        // On the POTA grid the Spotter column is 7.
        QTest::newRow("pota own call") << "pota" << QStringList{"7=MYCALL"} << -1 << "" << kpotaspotter << kActivator;

        // Heard on WSJT: Sig Info, Activator and DB cells.
        QTest::newRow("W on Sig Info") << "nuv" << QStringList{"3=SOTA", "14=W"} << -1 << "" << kID << kWsjt;
        // The mark colours only Sig Info, Activator and DB; Location keeps the programme colour.
        QTest::newRow("W on Location") << "nuv" << QStringList{"3=SOTA", "14=W"} << -1 << "" << kLocation << COLOR_SOTA;
        QTest::newRow("w lower case") << "nuv" << QStringList{"3=SOTA", "14=w"} << -1 << "" << kID << COLOR_SOTA;
        // The "-" written for calls not heard leaves the programme colour.
        QTest::newRow("dash mark") << "nuv" << QStringList{"3=SOTA", "14=-"} << -1 << "" << kdb << COLOR_SOTA;
        // MYCALL is both the Activator text and spotcall, yet the WSJT mark ranks above the
        // activator colour.
        QTest::newRow("W over the own call") << "nuv" << QStringList{"3=SOTA", "5=MYCALL", "14=W"} << -1 << "MYCALL"
                                             << kCallsign << kWsjt;
        // On the POTA grid the mark sits in column 12 and colours its ID, Activator and DB
        // columns.
        for (int col : {kpotaID, kpotaActivator, kpotaDB})
            QTest::addRow("pota W column %d", col) << "pota" << QStringList{"12=W"} << -1 << "" << col << kWsjt;
        QTest::newRow("pota W on Mode") << "pota" << QStringList{"12=W"} << -1 << "" << kpotaMode << COLOR_POTA;

        // The POTA grids are POTA-coloured whatever the row holds.
        QTest::newRow("pota base") << "pota" << QStringList{"3=SOTA"} << -1 << "" << kpotaparkname << COLOR_POTA;
        QTest::newRow("log base") << "log" << QStringList{} << -1 << "" << COL_potalogDATE << COLOR_POTA;
    }

    // Starts a fresh fixture and sets the colours again before the selection and the table,
    // because the painter reads all of them at paint time. Only the background of row 1 is
    // checked.
    void backgroundOfADataCell()
    {
        QFETCH(QString, grid);
        QFETCH(QStringList, cells);
        QFETCH(int, selected);
        QFETCH(QString, spotcall);
        QFETCH(int, col);
        QFETCH(TColor, expected);

        testsupport::AppFixture app(false);
        distinctColours();
        setSelected(grid, selected);
        const StringTable t = tableWith(colCountOf(grid), cells);
        QCOMPARE(paint(grid, t, col, 1, spotcall).background, expected);
    }

    void qrtOrQsyStrikesOutTheWholeRow_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("comments");
        QTest::addColumn<bool>("struck");
        // The comment text goes into column 10 of the row.
        QTest::newRow("QRT") << "nuv" << "QRT" << true;
        // The search ignores case and finds the word anywhere in the text.
        QTest::newRow("lower-case qrt") << "nuv" << "going qrt now" << true;
        QTest::newRow("QSY inside a word") << "nuv" << "QSYing to 40" << true;
        QTest::newRow("plain") << "nuv" << "thanks all" << false;
        QTest::newRow("empty") << "nuv" << "" << false;
        QTest::newRow("pota qsy") << "pota" << "qsy 7.144" << true;
        QTest::newRow("pota plain") << "pota" << "CQ" << false;
        // The log painter never strikes out, even for "QRT".
        QTest::newRow("log never") << "log" << "QRT" << false;
        // Only the first 1,000 characters of a comment count, however long it is.
        const QString tail(10'000'000, QLatin1Char('y'));
        // 997 characters plus "qrt" end exactly at character 1,000, so the word is found.
        QTest::newRow("QRT ending at 1,000") << "nuv" << QString(997, QLatin1Char('x')) + "qrt" + tail << true;
        // 998 characters put "QRT" at characters 999 to 1,001, and the cut at 1,000 splits it, so
        // it is not found.
        QTest::newRow("QRT across 1,000") << "nuv" << QString(998, QLatin1Char('x')) + "QRT" + tail << false;
        // The word comes only after ten million characters, far past the limit.
        QTest::newRow("QSY deep in 10 MB") << "pota" << tail + "QSY" << false;
    }

    void qrtOrQsyStrikesOutTheWholeRow()
    {
        QFETCH(QString, grid);
        QFETCH(QString, comments);
        QFETCH(bool, struck);

        testsupport::AppFixture app(false);
        // The Age text makes the row a normal graded row, so only the comments decide the
        // strike-out.
        const StringTable t = tableWith(colCountOf(grid), {QStringLiteral("10=") + comments, "2=00:01"});
        // Strike-out is a property of the row, so every column of row 1 must agree.
        for (int col = 0; col < colCountOf(grid); ++col)
            QCOMPARE(paint(grid, t, col, 1, QString()).strikeOut, struck);
        // Row 2 was never filled. Column 3 is just a sample column.
        QVERIFY(!paint(grid, t, 3, 2, QString()).strikeOut); // the next row has no comments
    }

    // All three selected-row globals point at the title row, and the title row holds QRT, yet
    // title cells keep the button-face look. Row 1 carries a Sig, a W mark and QRT, which must not
    // leak into row 0.
    void titleCellsHaveTheTitleLook()
    {
        testsupport::AppFixture app(false);
        SGnuvselectedRow = SGpotaSelectedRow = sgpotaLogSelectedrow = 0;
        for (const QString grid : {"nuv", "pota", "log"}) {
            StringTable t = tableWith(colCountOf(grid), {"10=QRT", "3=SOTA", "14=W"});
            t.setCell(10, 0, QStringLiteral("QRT")); // a title holding QRT is not struck out either
            for (int col = 0; col < colCountOf(grid); ++col) {
                const CellStyle s = paint(grid, t, col, 0, QString());
                QCOMPARE(s.background, clBtnFace);
                QVERIFY(!s.strikeOut);
                QCOMPARE(s.alignment, Qt::Alignment(Qt::AlignHCenter));
                QCOMPARE(s.inset, 0);
            }
        }
    }

    // Lists the centred and the right-aligned columns of each grid; every other column is expected
    // to be left-aligned.
    void columnAlignmentsAndInset_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QList<int>>("centred");
        QTest::addColumn<QList<int>>("right");
        QTest::newRow("SGNuv") << "nuv" << QList<int>{0, 1, 3, 7, 11} << QList<int>{6};
        QTest::newRow("SGPota") << "pota" << QList<int>{0, 1, 6, 8} << QList<int>{5};
        QTest::newRow("sgPOTAlog") << "log" << QList<int>{0, 1} << QList<int>{};
    }

    void columnAlignmentsAndInset()
    {
        QFETCH(QString, grid);
        QFETCH(QList<int>, centred);
        QFETCH(QList<int>, right);
        testsupport::AppFixture app(false);
        // The table is empty, so alignment and inset can depend only on the column.
        const StringTable t = tableWith(colCountOf(grid), {});
        for (int col = 0; col < colCountOf(grid); ++col) {
            const CellStyle s = paint(grid, t, col, 1, QString());
            const Qt::Alignment want = centred.contains(col) ? Qt::AlignHCenter
                : right.contains(col)                        ? Qt::AlignRight
                                                             : Qt::AlignLeft;
            QCOMPARE(s.alignment, want);
            // Data cells have an inset of 4, while title cells have 0.
            QCOMPARE(s.inset, 4);
        }
    }

    // The painters take thresholds, colours and the selected row from the shared variables on
    // every call, so a change shows without any reload.
    void paintersReadTheSharedVariablesAtEveryCell()
    {
        testsupport::AppFixture app(false);
        // Ten minutes lies above the warm limit of 8 and within the cold limit of 12 from the
        // defaults, so the cell is cold.
        StringTable t = tableWith(Kcolmax, {"3=SOTA", "2=00:10"});
        QCOMPARE(Nuvgrid_StringGridSpotsDrawCell(t, knuvage, 1, {}).background, kytmisc::clcold);
        // With this limit lowered to 9, the same 10 minutes falls into the next grade.
        kytmisc::mincold = 9; // a changed threshold shows at the next paint
        QCOMPARE(Nuvgrid_StringGridSpotsDrawCell(t, knuvage, 1, {}).background, kytmisc::clfaded);
        kytmisc::COLOR_SOTA = 0x010203;
        QCOMPARE(Nuvgrid_StringGridSpotsDrawCell(t, kLocation, 1, {}).background, TColor(0x010203));
        // The highlight stays on the row number, whatever spot is there now.
        SGnuvselectedRow = 2;
        t.setRow(2, t.row(1));
        t.clearRow(1);
        QCOMPARE(Nuvgrid_StringGridSpotsDrawCell(t, kLocation, 1, {}).background, clWindow);
        QCOMPARE(Nuvgrid_StringGridSpotsDrawCell(t, kLocation, 2, {}).background, clSilver);
    }
};

KYT_TEST_MAIN(TestGridPainters)
#include "tst_gridpainters.moc"
