#pragma once
// The string grid: StringTable holds the cells (row 0 is the title row) and the column widths
// (-1 for a hidden column, whose cells still hold data); StringGrid is the widget showing it.
//
// The widget shows row 0 as a fixed title row above the scrolling data rows. How a cell looks is
// decided by the grid's painter, a plain function from (table, column, row) to a CellStyle; the
// widget only draws what the painter returns. The view's own selection and focus marks are never
// drawn: a painter shows the selected row where it wants one.

#include "colors.h"

#include <QString>
#include <QStringList>
#include <QTableView>
#include <QVector>
#include <functional>

class StringTable {
public:
    StringTable(int cols = 5, int rows = 5);

    int colCount() const { return m_cols; }
    int rowCount() const { return int(m_rows.size()); }
    void setColCount(int cols);
    void setRowCount(int rows);

    // Cells are addressed column first, then row.
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);
    QStringList row(int r) const;
    void setRow(int r, const QStringList &cells);
    void clearRow(int r);

    int colWidth(int col) const;
    void setColWidth(int col, int width);

    // Packs the rows written since the last call (see below); what the cells read stays the same.
    void compact();

private:
    // Packed, the table keeps all its cells in one text: for each row, where each of its cells'
    // texts ends (two characters per column, the low and the high half), then the texts one after
    // another; a row of empty cells takes no room. A spot list's cells are short, so a string per
    // cell costs more in its own header, pointer and allocation than in its text, and thousands
    // of small strings leave the heap too scattered to give pages back. A row written since the
    // last compact() holds its cells as strings, so that writing a cell costs what assigning a
    // string does; the cells it has not been given since still view the packed text.
    struct Row {
        qsizetype at = 0;
        qsizetype size = 0;
        QStringList cells;
    };
    void loosen(Row &row);
    QString looseCell(const Row &row, int col) const;
    void unpackRow(const Row &row, bool viewsOnly, QStringList &cells) const;

    int m_cols;
    QString m_text;
    QVector<Row> m_rows;
    QVector<int> m_widths;
    bool m_loose = false;
};

// How one cell is drawn: its background fill, the font's strike-out, the horizontal alignment of
// its text (always vertically centred, one line, cut with an end ellipsis) and the blank kept at
// the left and at the right of the text. The text is always black.
struct CellStyle {
    TColor background = platform::clWindow;
    bool strikeOut = false;
    Qt::Alignment alignment = Qt::AlignLeft;
    int inset = 4;

    bool operator==(const CellStyle &) const = default;
};

// The title cells' look: button face, centred over the whole cell.
CellStyle titleCellStyle();

// What painting looks at of a text: its first kShownTextLength characters. The rest never shows
// in a cell, and measuring or upper-casing all of a huge text at every repaint would hold the
// window still; the cells themselves keep the whole text.
constexpr qsizetype kShownTextLength = 1000;
inline QString shownText(const QString &text)
{
    return text.size() > kShownTextLength ? text.left(kShownTextLength) : text;
}

using CellPainter = std::function<CellStyle(const StringTable &table, int col, int row)>;

class StringGridModel;

class StringGrid : public QTableView {
    Q_OBJECT
public:
    explicit StringGrid(QWidget *parent = nullptr);

    StringTable &table() { return m_table; }
    const StringTable &table() const { return m_table; }

    // Convenience pass-throughs that keep the view in step with the data.
    int colCount() const { return m_table.colCount(); }
    int rowCount() const { return m_table.rowCount(); }
    void setColCount(int cols);
    void setRowCount(int rows);
    QString cell(int col, int row) const { return m_table.cell(col, row); }
    void setCell(int col, int row, const QString &text);
    int colWidth(int col) const { return m_table.colWidth(col); }
    void setColWidth(int col, int width);

    // A fill between beginUpdate() and endUpdate() repaints the grid once at the end.
    void beginUpdate();
    void endUpdate();
    // Call after changing table() directly.
    void tableChanged();
    // Repaints one data row, all its cells (a cell's look may depend on another cell of its row).
    void updateRow(int row);

    // The painter asked for every cell; without one, titles get titleCellStyle() and data cells
    // the default CellStyle.
    void setPainter(CellPainter painter);
    CellStyle cellStyle(int col, int row) const;

    int defaultRowHeight() const { return m_rowHeight; }
    void setDefaultRowHeight(int height);

    // The current cell (a data row, 1 or more). Moving it from code reports the new cell as a
    // click does. A left click on a data cell always reports it, also when it is current already;
    // a key or a move from code reports only a change.
    int currentRow() const { return m_row; }
    int currentCol() const { return m_col; }
    void setCurrentRow(int row);
    void setCurrentCell(int col, int row);

    // Scrolling by whole rows: the data row shown at the top (1 for the first) and how many data
    // rows the view shows in full.
    int topRow() const;
    void setTopRow(int row);
    int visibleRowCount() const;

    // Where a cell is drawn, in the grid's own coordinates (row 0 is the title row); an empty
    // rectangle when it is not on screen.
    QRect cellRect(int col, int row) const;

signals:
    // A click on a title cell.
    void headerClicked(int col);
    // The cell (col, row) was chosen: clicked, or the current cell moved there by a key or from
    // code.
    void cellSelected(int col, int row);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void applyWidths();
    void compactSoon();
    void restoreCurrent();
    void moveCurrent(int col, int row);
    void choose(int col, int row);

    StringTable m_table;
    StringGridModel *m_model;
    CellPainter m_painter;
    int m_updateDepth = 0;
    int m_rowHeight = 14;
    int m_row = 1;
    int m_col = 0;
    bool m_quiet = false;
    bool m_chosen = false; // a cell was reported since the last mouse press began
    bool m_applyingWidths = false;
    bool m_compactPending = false;
};

// Sorts the grid's data rows by one column, case-blind in the user's locale collation; the title
// row, the row count, the widths and the selected-row globals stay as they are.
void MSC_SortStringGrid(StringGrid &GenStrGrid, int ThatCol);
