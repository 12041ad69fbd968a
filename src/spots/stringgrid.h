#pragma once
// The string grid: StringTable holds the cells (row 0 is the title row) and the column widths
// (-1 for a hidden column, whose cells still hold data); StringGrid is the widget showing it.

#include <QString>
#include <QStringList>
#include <QTableView>
#include <QVector>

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

private:
    int m_cols;
    QVector<QStringList> m_rows;
    QVector<int> m_widths;
};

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

private:
    StringTable m_table;
    StringGridModel *m_model;
    int m_updateDepth = 0;
};
