#include "stringgrid.h"

#include "application.h"
#include "memoryrelease.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QFocusEvent>
#include <QHash>
#include <QMouseEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStaticText>
#include <QTextLayout>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// Where a packed row's cell `col` ends, counted from the first text character.
qsizetype cellEnd(const QChar *row, int col)
{
    return qsizetype(row[2 * col].unicode()) | (qsizetype(row[2 * col + 1].unicode()) << 16);
}

void setCellEnd(QChar *row, int col, qsizetype end)
{
    row[2 * col] = QChar(char16_t(end & 0xFFFF));
    row[2 * col + 1] = QChar(char16_t((end >> 16) & 0xFFFF));
}

// The texts of one row together stay below this (the ends are kept in 32 bits).
constexpr qsizetype kMaxRowText = 0xFFFFFFFF;

} // namespace

StringTable::StringTable(int cols, int rows) : m_cols(std::max(0, cols))
{
    m_widths.fill(64, m_cols);
    setRowCount(rows);
}

// The cells of a packed row into `cells` (m_cols long); with viewsOnly they are raw views of the
// packed text, valid until the next compact().
void StringTable::unpackRow(const Row &row, bool viewsOnly, QStringList &cells) const
{
    if (row.size == 0)
        return;
    const QChar *p = m_text.constData() + row.at;
    qsizetype begin = 0;
    for (int c = 0; c < m_cols; ++c) {
        const qsizetype end = cellEnd(p, c);
        if (end > begin)
            cells[c] = viewsOnly ? QString::fromRawData(p + 2 * m_cols + begin, end - begin)
                                 : QString(p + 2 * m_cols + begin, end - begin);
        begin = end;
    }
}

void StringTable::loosen(Row &row)
{
    if (!row.cells.isEmpty())
        return;
    row.cells = QStringList(m_cols, QString());
    unpackRow(row, true, row.cells);
    m_loose = true;
}

// A loose cell that still views the packed text is copied out, so that it stays valid after the
// next compact().
QString StringTable::looseCell(const Row &row, int col) const
{
    const QString &text = row.cells[col];
    const QChar *packed = m_text.constData();
    if (!m_text.isEmpty() && text.constData() >= packed && text.constData() < packed + m_text.size())
        return QString(text.constData(), text.size());
    return text;
}

void StringTable::compact()
{
    if (!m_loose)
        return;
    qsizetype total = 0;
    for (Row &row : m_rows) {
        if (row.cells.isEmpty()) {
            total += row.size;
            continue;
        }
        qsizetype texts = 0;
        for (const QString &text : std::as_const(row.cells))
            texts += text.size();
        if (texts > kMaxRowText)
            throw std::length_error("the texts of one grid row are too long");
        total += texts == 0 ? 0 : 2 * m_cols + texts;
    }
    QString text(total, Qt::Uninitialized);
    QChar *out = text.data();
    qsizetype at = 0;
    for (Row &row : m_rows) {
        if (row.cells.isEmpty()) {
            std::memcpy(out + at, m_text.constData() + row.at, std::size_t(row.size) * sizeof(QChar));
        } else {
            const QStringList &cells = row.cells;
            qsizetype end = 0;
            for (const QString &cell : cells)
                end += cell.size();
            if (end == 0) {
                row.size = 0;
            } else {
                QChar *texts = out + at + 2 * m_cols;
                end = 0;
                for (int c = 0; c < m_cols; ++c) {
                    const QString &cell = cells[c];
                    std::memcpy(texts + end, cell.constData(), std::size_t(cell.size()) * sizeof(QChar));
                    end += cell.size();
                    setCellEnd(out + at, c, end);
                }
                row.size = 2 * m_cols + end;
            }
            row.cells = QStringList();
        }
        row.at = at;
        at += row.size;
    }
    m_text = std::move(text);
    m_loose = false;
    // The room the rows grew into while the grid filled for the first time is not needed again.
    if (m_rows.capacity() > m_rows.size() + m_rows.size() / 8 + 16)
        m_rows.squeeze();
}

void StringTable::setColCount(int cols)
{
    cols = std::max(0, cols);
    if (cols != m_cols) {
        for (Row &row : m_rows) {
            QStringList cells(std::max(m_cols, cols), QString());
            if (row.cells.isEmpty())
                unpackRow(row, true, cells);
            else
                std::copy(row.cells.cbegin(), row.cells.cend(), cells.begin());
            cells.resize(cols);
            row.cells = cells;
        }
        m_cols = cols;
        m_loose = true;
        compact();
    }
    m_widths.resize(m_cols, 64);
}

void StringTable::setRowCount(int rows)
{
    rows = std::max(0, rows);
    if (rows < rowCount())
        m_loose = true; // the rows cut away still take room in the packed text
    m_rows.resize(rows);
}

QString StringTable::cell(int col, int row) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= m_cols)
        return QString();
    const Row &r = m_rows[row];
    if (!r.cells.isEmpty())
        return looseCell(r, col);
    if (r.size == 0)
        return QString();
    const QChar *p = m_text.constData() + r.at;
    const qsizetype begin = col == 0 ? 0 : cellEnd(p, col - 1);
    const qsizetype end = cellEnd(p, col);
    return begin == end ? QString() : QString(p + 2 * m_cols + begin, end - begin);
}

void StringTable::setCell(int col, int row, const QString &text)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= m_cols)
        return;
    Row &r = m_rows[row];
    if (r.cells.isEmpty()) {
        if (text.isEmpty() && r.size == 0)
            return;
        loosen(r);
    }
    r.cells[col] = text;
}

QStringList StringTable::row(int r) const
{
    QStringList cells(m_cols, QString());
    if (r < 0 || r >= rowCount())
        return cells;
    const Row &row = m_rows[r];
    if (row.cells.isEmpty())
        unpackRow(row, false, cells);
    else
        for (int c = 0; c < m_cols; ++c)
            cells[c] = looseCell(row, c);
    return cells;
}

void StringTable::setRow(int r, const QStringList &cells)
{
    if (r < 0 || r >= rowCount())
        return;
    QStringList row = cells;
    row.resize(m_cols);
    m_rows[r].cells = row;
    m_loose = true;
}

void StringTable::clearRow(int r)
{
    if (r < 0 || r >= rowCount())
        return;
    Row &row = m_rows[r];
    if (row.size > 0 || !row.cells.isEmpty())
        m_loose = true;
    row = Row();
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

CellStyle titleCellStyle()
{
    CellStyle s;
    s.background = platform::clBtnFace;
    s.alignment = Qt::AlignHCenter;
    s.inset = 0;
    return s;
}

namespace {

// What drawing cell texts needs again and again, kept from one paint to the next: the font with
// and without strike-out, each text as cut with an end ellipsis to a width, and each cut text laid
// out as glyphs (measuring or laying out a text shapes it, which is most of what painting a cell
// costs, and the same texts come back at every repaint).
class CellTextCache {
public:
    // A text laid out on one line the way QPainter::drawText() lays it out.
    struct Line {
        QStaticText glyphs;
        qreal advance = 0; // with trailing blanks, as the alignment counts it
        qreal width = 0;   // without them, as the clip test counts it
        qreal height = 0;
    };

    const QFont &font(const QFont &base, bool strikeOut)
    {
        follow(base);
        return strikeOut ? m_struck : m_plain;
    }

    QString elided(const QFont &base, bool strikeOut, const QString &text, int width)
    {
        follow(base);
        const Key key{text, width, strikeOut};
        if (const auto it = m_elided.constFind(key); it != m_elided.cend())
            return it.value();
        if (m_elided.size() >= kMaxTexts)
            m_elided.clear();
        const QString shown = (strikeOut ? m_struckMetrics : m_plainMetrics).elidedText(text, Qt::ElideRight, width);
        m_elided.insert(key, shown);
        return shown;
    }

    // The text laid out in the plain font; nullptr for a text whose layout this shortcut does not
    // reproduce (all but printable ASCII: other scripts, directions and control characters go
    // through drawText()).
    const Line *line(const QFont &base, const QString &text)
    {
        follow(base);
        for (const QChar c : text)
            if (c.unicode() < 0x20 || c.unicode() > 0x7E)
                return nullptr;
        if (const auto it = m_lines.constFind(text); it != m_lines.cend())
            return &it.value();
        if (m_lines.size() >= kMaxTexts)
            m_lines.clear();
        const QFont &f = m_plain;
        Line l;
        QTextLayout layout(text, f);
        QTextOption option;
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        option.setTextDirection(Qt::LeftToRight);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine tl = layout.createLine();
        tl.setLineWidth(0x01000000);
        tl.setPosition(QPointF(0, 0));
        layout.endLayout();
        l.advance = tl.horizontalAdvance();
        l.width = tl.naturalTextWidth();
        l.height = tl.ascent() + tl.descent();
        l.glyphs = QStaticText(text);
        l.glyphs.setTextFormat(Qt::PlainText);
        l.glyphs.prepare(QTransform(), f);
        return &m_lines.insert(text, l).value();
    }

private:
    struct Key {
        QString text;
        int width;
        bool strikeOut;
        bool operator==(const Key &) const = default;
        friend size_t qHash(const Key &k, size_t seed = 0) { return qHashMulti(seed, k.text, k.width, k.strikeOut); }
    };
    // Several screens' worth of cells; past it the cache starts again.
    static constexpr qsizetype kMaxTexts = 4096;

    void follow(const QFont &base)
    {
        if (m_known && base == m_base)
            return;
        m_known = true;
        m_base = base;
        m_plain = base;
        m_plain.setStrikeOut(false);
        m_struck = base;
        m_struck.setStrikeOut(true);
        m_plainMetrics = QFontMetrics(m_plain);
        m_struckMetrics = QFontMetrics(m_struck);
        m_elided.clear();
        m_lines.clear();
    }

    bool m_known = false;
    QFont m_base;
    QFont m_plain;
    QFont m_struck;
    QFontMetrics m_plainMetrics{QFont()};
    QFontMetrics m_struckMetrics{QFont()};
    QHash<Key, QString> m_elided;
    QHash<QString, Line> m_lines;
};

// Draws one cell as its style says: fill, black text (struck out when asked), one line, cut with
// an end ellipsis, vertically centred inside the rectangle narrowed by the inset.
void drawCell(QPainter *p, const QRect &rect, const QFont &baseFont, const QString &text, const CellStyle &style,
              CellTextCache &cache)
{
    p->save();
    p->fillRect(rect, platform::toQColor(style.background));
    p->setFont(cache.font(baseFont, style.strikeOut));
    p->setPen(Qt::black);
    const QRect textRect = rect.adjusted(style.inset, 0, -style.inset, 0);
    const QString shown = cache.elided(baseFont, style.strikeOut, shownText(text), std::max(0, textRect.width()));
    // The laid-out line goes where drawText() would put it. A struck-out line would end a pixel
    // apart from drawText()'s, so struck-out texts are drawn by it.
    const CellTextCache::Line *line = p->layoutDirection() == Qt::LeftToRight && !shown.isEmpty() && !style.strikeOut
                                          ? cache.line(baseFont, shown)
                                          : nullptr;
    if (!line) {
        p->drawText(textRect, int(style.alignment | Qt::AlignVCenter | Qt::TextSingleLine), shown);
    } else {
        const QRectF r(textRect);
        qreal xoff = 0;
        if (style.alignment & Qt::AlignRight)
            xoff = r.width() - line->advance;
        else if (style.alignment & Qt::AlignHCenter)
            xoff = (r.width() - line->advance) / 2;
        const qreal yoff = (r.height() - line->height) / 2;
        if (!r.contains(QRectF(r.x() + xoff, r.y() + yoff, line->width, line->height)))
            p->setClipRect(r, Qt::IntersectClip); // as drawText() clips a line that does not fit
        p->drawStaticText(QPointF(r.x() + xoff, r.y() + yoff), line->glyphs);
    }
    p->restore();
}

} // namespace

// The model shows the data rows 1..n as its rows and the title row 0 as the horizontal header, so
// the title row stays in place while the data rows scroll. It keeps the counts it last announced,
// so the table may change under it until the grid says so.
class StringGridModel : public QAbstractTableModel {
public:
    explicit StringGridModel(StringTable &t, QObject *parent) : QAbstractTableModel(parent), m_t(t) { sync(); }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_cols; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // The view measures what the model gives it (the title row's height, for one): no more
        // than painting shows.
        if (role == Qt::DisplayRole)
            return shownText(m_t.cell(index.column(), index.row() + 1));
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return shownText(m_t.cell(section, 0));
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    bool shapeChanged() const { return m_rows != dataRows() || m_cols != m_t.colCount(); }
    void reset()
    {
        beginResetModel();
        sync();
        endResetModel();
    }
    // Announces every cell as changed; the titles only when they did change, since a title change
    // makes the view lay itself out again and repaint all once more. True when they changed.
    bool refreshAll()
    {
        const bool titles = m_titles != m_t.row(0);
        if (m_cols > 0) {
            if (titles) {
                m_titles = m_t.row(0);
                emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
            }
            if (m_rows > 0)
                emit dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
        }
        return titles;
    }
    void cellChanged(int col, int row)
    {
        if (col < 0 || col >= m_cols)
            return;
        if (row == 0) {
            m_titles = m_t.row(0);
            emit headerDataChanged(Qt::Horizontal, col, col);
        } else if (row >= 1 && row <= m_rows) {
            emit dataChanged(index(row - 1, col), index(row - 1, col));
        }
    }

private:
    int dataRows() const { return std::max(0, m_t.rowCount() - 1); }
    void sync()
    {
        m_rows = dataRows();
        m_cols = m_t.colCount();
        m_titles = m_t.row(0);
    }

    StringTable &m_t;
    int m_rows = 0;
    int m_cols = 0;
    QStringList m_titles; // as last announced
};

namespace {

class StringGridDelegate : public QStyledItemDelegate {
public:
    explicit StringGridDelegate(StringGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The view's selected and focused states are ignored on purpose.
        const int row = index.row() + 1;
        const int col = index.column();
        drawCell(p, option.rect, option.font, m_grid->cell(col, row), m_grid->cellStyle(col, row), m_texts);
    }

private:
    StringGrid *m_grid;
    mutable CellTextCache m_texts;
};

// The title row: each section painted by the grid's painter for row 0, with the grid's lines.
class StringGridHeader : public QHeaderView {
public:
    explicit StringGridHeader(StringGrid *grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid) {}

protected:
    void paintSection(QPainter *p, const QRect &rect, int logicalIndex) const override
    {
        if (!rect.isValid())
            return;
        const QRect cellRect = rect.adjusted(0, 0, -1, -1);
        drawCell(p, cellRect, m_grid->font(), m_grid->cell(logicalIndex, 0), m_grid->cellStyle(logicalIndex, 0),
                 m_texts);
        p->save();
        p->setPen(gridColor());
        p->drawLine(rect.topRight(), rect.bottomRight());
        p->drawLine(rect.bottomLeft(), rect.bottomRight());
        p->restore();
    }

private:
    QColor gridColor() const
    {
        QStyleOptionViewItem opt;
        return QColor::fromRgba(QRgb(m_grid->style()->styleHint(QStyle::SH_Table_GridLineColor, &opt, m_grid)));
    }

    StringGrid *m_grid;
    mutable CellTextCache m_texts;
};

} // namespace

StringGrid::StringGrid(QWidget *parent) : QTableView(parent), m_model(new StringGridModel(m_table, this))
{
    auto *header = new StringGridHeader(this);
    setHorizontalHeader(header);
    setModel(m_model);
    setItemDelegate(new StringGridDelegate(this));

    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(0);
    header->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setDefaultRowHeight(m_rowHeight);

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);

    // The area beside and below the cells.
    QPalette pal = palette();
    pal.setColor(QPalette::Base, platform::toQColor(platform::clBtnFace));
    pal.setColor(QPalette::Window, platform::toQColor(platform::clBtnFace));
    setPalette(pal);

    platform::connectGuarded(header, &QHeaderView::sectionClicked, this, &StringGrid::headerClicked);
    // Widths dragged by the operator are the table's widths from then on.
    platform::connectGuarded(header, &QHeaderView::sectionResized, this, [this](int col, int, int newSize) {
        if (!m_applyingWidths && !isColumnHidden(col))
            m_table.setColWidth(col, newSize);
    });
    applyWidths();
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
    if (m_updateDepth == 0) {
        m_model->cellChanged(col, row);
        compactSoon();
    }
}

void StringGrid::setColWidth(int col, int width)
{
    m_table.setColWidth(col, width);
    if (col < 0 || col >= m_model->columnCount())
        return;
    m_applyingWidths = true;
    if (width < 0) {
        setColumnHidden(col, true);
    } else {
        setColumnHidden(col, false);
        setColumnWidth(col, width);
    }
    m_applyingWidths = false;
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
    // The view lays itself out again after a reset or new titles: done here rather than from a
    // timer, it paints once with the new rows instead of twice.
    bool titles = true;
    if (m_model->shapeChanged()) {
        m_model->reset();
        executeDelayedItemsLayout();
        restoreCurrent();
    } else {
        titles = m_model->refreshAll();
        if (titles)
            executeDelayedItemsLayout();
    }
    applyWidths();
    viewport()->update();
    if (titles)
        horizontalHeader()->viewport()->update();
    compactSoon();
}

void StringGrid::compactSoon()
{
    if (m_compactPending)
        return;
    m_compactPending = true;
    // Once the repaint the change asked for is done: packing the rows written is no part of
    // showing them. The freed strings then go back to the system with the rest.
    QTimer::singleShot(100, this, [this] {
        m_compactPending = false;
        platform::runGuarded([this] { m_table.compact(); });
        platform::releaseFreedMemorySoon();
    });
}

void StringGrid::updateRow(int row)
{
    if (row < 1 || row > m_model->rowCount())
        return;
    const int y = rowViewportPosition(row - 1);
    const int h = rowHeight(row - 1);
    if (y + h >= 0 && y < viewport()->height())
        viewport()->update(0, y, viewport()->width(), h);
}

void StringGrid::applyWidths()
{
    m_applyingWidths = true;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int w = m_table.colWidth(c);
        setColumnHidden(c, w < 0);
        if (w >= 0)
            setColumnWidth(c, w);
    }
    m_applyingWidths = false;
}

void StringGrid::setPainter(CellPainter painter)
{
    m_painter = std::move(painter);
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

CellStyle StringGrid::cellStyle(int col, int row) const
{
    if (m_painter)
        return m_painter(m_table, col, row);
    return row == 0 ? titleCellStyle() : CellStyle{};
}

void StringGrid::setDefaultRowHeight(int height)
{
    m_rowHeight = height;
    verticalHeader()->setDefaultSectionSize(height);
    // The title row has the height of a data row and its grid line.
    horizontalHeader()->setFixedHeight(height + 1);
}

void StringGrid::setCurrentRow(int row)
{
    setCurrentCell(m_col, row);
}

void StringGrid::setCurrentCell(int col, int row)
{
    if (row < 1 || row >= m_table.rowCount() || col < 0 || col >= m_table.colCount())
        return;
    if (row == m_row && col == m_col) {
        restoreCurrent();
        return;
    }
    moveCurrent(col, row);
}

void StringGrid::moveCurrent(int col, int row)
{
    // The view's own current index follows; currentChanged() reports the move.
    const QModelIndex index = m_model->index(row - 1, col);
    if (index.isValid()) {
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    }
    if (m_row != row || m_col != col) // not shown yet: report it all the same
        choose(col, row);
}

void StringGrid::choose(int col, int row)
{
    m_row = row;
    m_col = col;
    m_chosen = true;
    emit cellSelected(col, row);
}

int StringGrid::topRow() const
{
    return verticalScrollBar()->value() + 1;
}

void StringGrid::setTopRow(int row)
{
    // The scroll range follows the rows only once the view has laid them out.
    updateGeometries();
    verticalScrollBar()->setValue(row - 1);
}

int StringGrid::visibleRowCount() const
{
    return std::max(1, viewport()->height() / std::max(1, m_rowHeight));
}

QRect StringGrid::cellRect(int col, int row) const
{
    if (col < 0 || col >= m_model->columnCount() || isColumnHidden(col))
        return {};
    if (row == 0) {
        const QHeaderView *h = horizontalHeader();
        const QRect r(h->sectionViewportPosition(col), 0, h->sectionSize(col), h->height());
        return r.translated(h->pos());
    }
    const QRect r = visualRect(m_model->index(row - 1, col));
    return r.isValid() ? r.translated(viewport()->pos()) : QRect();
}

void StringGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (m_quiet || !current.isValid())
        return;
    const int row = current.row() + 1;
    const int col = current.column();
    if (row == m_row && col == m_col)
        return;
    choose(col, row);
}

void StringGrid::mousePressEvent(QMouseEvent *event)
{
    // Only the left button chooses a cell; a right click opens the pop-up menu for the row
    // already chosen.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // A click chooses its cell also when that cell is current already, as it is after a title
    // click, a clear or a refill put other spots under it; the view reports only moves.
    const QModelIndex at = indexAt(event->position().toPoint());
    const int row = at.row() + 1;
    const int col = at.column();
    m_chosen = false;
    QTableView::mousePressEvent(event);
    if (at.isValid() && !m_chosen && currentIndex() == m_model->index(row - 1, col))
        choose(col, row);
}

void StringGrid::focusInEvent(QFocusEvent *event)
{
    // Taking the focus is not a choice of cell: put the view's current cell on ours, silently.
    m_quiet = true;
    QTableView::focusInEvent(event);
    m_quiet = false;
    restoreCurrent();
}

void StringGrid::restoreCurrent()
{
    const QModelIndex index = m_model->index(m_row - 1, m_col);
    if (!index.isValid() || currentIndex() == index)
        return;
    m_quiet = true;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_quiet = false;
}

void MSC_SortStringGrid(StringGrid &GenStrGrid, int ThatCol)
{
    static const QString TheSeparator = QStringLiteral("@");
    StringTable &t = GenStrGrid.table();

    struct Keyed {
        QString key;
        QStringList cells;
    };
    QVector<Keyed> rows;
    for (int r = 1; r < t.rowCount(); ++r) {
        Keyed k{t.cell(ThatCol, r) + TheSeparator, t.row(r)};
        for (const QString &c : k.cells)
            k.key += c + QStringLiteral("\r\n");
        rows.append(k);
    }

    QCollator collator; // the user's locale
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false); // texts, not numbers: 10:05 before 9:59
    std::stable_sort(rows.begin(), rows.end(),
                     [&collator](const Keyed &a, const Keyed &b) { return collator.compare(a.key, b.key) < 0; });

    for (int r = 1; r < t.rowCount(); ++r)
        t.setRow(r, rows[r - 1].cells);
    GenStrGrid.tableChanged();
}
