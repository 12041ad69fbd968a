#include "stringgrid.h"

#include <QAbstractTableModel>
#include <QHeaderView>

StringTable::StringTable(int cols, int rows) : m_cols(cols)
{
    m_widths.fill(64, cols);
    setRowCount(rows);
}

void StringTable::setColCount(int cols)
{
    m_cols = std::max(0, cols);
    for (QStringList &r : m_rows)
        r.resize(m_cols);
    m_widths.resize(m_cols, 64);
}

void StringTable::setRowCount(int rows)
{
    rows = std::max(0, rows);
    const int old = rowCount();
    m_rows.resize(rows);
    for (int r = old; r < rows; ++r)
        m_rows[r] = QStringList(m_cols, QString());
}

QString StringTable::cell(int col, int row) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= m_cols)
        return QString();
    return m_rows[row][col];
}

void StringTable::setCell(int col, int row, const QString &text)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= m_cols)
        return;
    m_rows[row][col] = text;
}

QStringList StringTable::row(int r) const
{
    if (r < 0 || r >= rowCount())
        return QStringList(m_cols, QString());
    return m_rows[r];
}

void StringTable::setRow(int r, const QStringList &cells)
{
    if (r < 0 || r >= rowCount())
        return;
    QStringList row = cells;
    row.resize(m_cols);
    m_rows[r] = row;
}

void StringTable::clearRow(int r)
{
    if (r >= 0 && r < rowCount())
        m_rows[r] = QStringList(m_cols, QString());
}

int StringTable::colWidth(int col) const
{
    return col >= 0 && col < m_cols ? m_widths[col] : 0;
}

void StringTable::setColWidth(int col, int width)
{
    if (col >= 0 && col < m_cols)
        m_widths[col] = width;
}

class StringGridModel : public QAbstractTableModel {
public:
    explicit StringGridModel(StringTable &t, QObject *parent) : QAbstractTableModel(parent), m_t(t) {}
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_t.rowCount(); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_t.colCount(); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole)
            return m_t.cell(index.column(), index.row());
        return {};
    }
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    void cellChanged(int col, int row) { emit dataChanged(index(row, col), index(row, col)); }

private:
    StringTable &m_t;
};

StringGrid::StringGrid(QWidget *parent) : QTableView(parent), m_model(new StringGridModel(m_table, this))
{
    setModel(m_model);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void StringGrid::setColCount(int cols)
{
    m_table.setColCount(cols);
    tableChanged();
}

void StringGrid::setRowCount(int rows)
{
    m_table.setRowCount(rows);
    tableChanged();
}

void StringGrid::setCell(int col, int row, const QString &text)
{
    m_table.setCell(col, row, text);
    if (m_updateDepth == 0)
        m_model->cellChanged(col, row);
}

void StringGrid::setColWidth(int col, int width)
{
    m_table.setColWidth(col, width);
    if (width < 0) {
        setColumnHidden(col, true);
    } else {
        setColumnHidden(col, false);
        setColumnWidth(col, width);
    }
}

void StringGrid::beginUpdate()
{
    ++m_updateDepth;
}

void StringGrid::endUpdate()
{
    if (m_updateDepth > 0 && --m_updateDepth == 0)
        tableChanged();
}

void StringGrid::tableChanged()
{
    if (m_updateDepth > 0)
        return;
    m_model->reset();
    for (int c = 0; c < m_table.colCount(); ++c) {
        const int w = m_table.colWidth(c);
        setColumnHidden(c, w < 0);
        if (w >= 0)
            setColumnWidth(c, w);
    }
}
