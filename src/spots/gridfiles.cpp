// Grid CSV files and scrolling of the grids.

#include "nuvgrid.h"

#include "replacedfile.h"
#include "spotwindow.h"
#include "textfile.h"

#include <QFile>

#include <bit>
#include <stdexcept>

namespace nuvgrid {

namespace {

bool needsQuotes(const QString &cell)
{
    for (const QChar c : cell)
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return true;
    return false;
}

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

} // namespace

void appendPackedRow(StringTable &table, const QStringList &cells)
{
    const int row = table.rowCount();
    table.setRowCount(row + 1);
    table.setRow(row, cells);
    // Packing copies the rows packed before, so it comes at half the rows' count: the copies add
    // up to a few times the rows, and at most a third of the rows wait as strings.
    const int rows = row + 1;
    if (rows % std::max(65536, int(std::bit_floor(unsigned(rows))) / 2) == 0)
        table.compact();
}

void putTable(StringGrid *grid, StringTable &&filled)
{
    const StringTable &shown = grid->table();
    for (int c = 0; c < std::min(filled.colCount(), shown.colCount()); ++c)
        filled.setColWidth(c, shown.colWidth(c));
    filled.compact();
    grid->beginUpdate();
    grid->table() = std::move(filled);
    grid->endUpdate();
}

QString GridCsvText(const StringTable &grid)
{
    QString text;
    for (int r = 0; r < grid.rowCount(); ++r) {
        for (int c = 0; c < grid.colCount(); ++c) {
            if (c > 0)
                text += QLatin1Char(',');
            const QString cell = grid.cell(c, r);
            if (needsQuotes(cell))
                text += QLatin1Char('"') + QString(cell).replace(QLatin1Char('"'), QStringLiteral("\"\""))
                    + QLatin1Char('"');
            else
                text += cell;
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

QStringList GridCsvReader::next(int maxFields)
{
    QStringList fields;
    const qsizetype n = m_text.size();
    if (m_pos >= n)
        return fields;
    for (;;) {
        QString field;
        qsizetype i = m_pos;
        if (i < n && m_text[i] == QLatin1Char('"')) {
            // Quoted: everything up to the lone closing quote, line breaks included.
            ++i;
            qsizetype start = i;
            for (;;) {
                const qsizetype q = m_text.indexOf(QLatin1Char('"'), i);
                if (q < 0) {
                    field += QStringView(m_text).mid(start);
                    i = n;
                    break;
                }
                field += QStringView(m_text).mid(start, q - start);
                if (q + 1 < n && m_text[q + 1] == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    i = start = q + 2;
                    continue;
                }
                i = q + 1;
                break;
            }
        }
        // Unquoted text, or what follows a closing quote, runs to the next comma or line end.
        const qsizetype start = i;
        while (i < n && m_text[i] != QLatin1Char(',') && !isLineEnd(m_text[i]))
            ++i;
        field += QStringView(m_text).mid(start, i - start);
        if (fields.size() < maxFields)
            fields << field;
        m_pos = i;
        if (i < n && m_text[i] == QLatin1Char(',')) {
            ++m_pos;
            continue;
        }
        // CR LF, LF or CR ends the line.
        if (m_pos < n && m_text[m_pos] == QLatin1Char('\r'))
            ++m_pos;
        if (m_pos < n && m_text[m_pos] == QLatin1Char('\n'))
            ++m_pos;
        return fields;
    }
}

void NUV_gridSavetofile(StringGrid *Grid, const QString &Filename)
{
    const auto refuse = [&Filename](const QString &why) {
        throw std::runtime_error(platform::fileFailure(QStringLiteral("Cannot create file"), Filename, why).toStdString());
    };
    // A file the load would refuse is not written: the operator would believe the list kept.
    const StringTable &table = Grid->table();
    if (qint64(table.rowCount()) * table.colCount() > kMaxGridCsvCells)
        refuse(QStringLiteral("The list holds more than %1 cells, more than a csv file is loaded with.")
                   .arg(kMaxGridCsvCells));
    const QByteArray bytes = GridCsvText(table).toLocal8Bit();
    if (bytes.size() > kMaxGridCsvBytes)
        refuse(QStringLiteral("The file would be larger than %1 MB, more than a csv file is loaded from.")
                   .arg(kMaxGridCsvBytes / (1024 * 1024)));
    const platform::ReplacedFile saved = platform::replaceFile(Filename, bytes);
    if (saved)
        return;
    if (saved.failure == platform::ReplacedFile::Create)
        refuse(saved.error);
    // The trace line is on the "API messages" tab, which the operator may not be looking at; the
    // error box tells them wherever they are, and names the file as every other save's box does.
    const QString line =
        QStringLiteral("Error saving file: ") + platform::fileFailure(QStringLiteral("Cannot write file"), Filename, saved.error);
    spotwindow::traceLine(line);
    throw std::runtime_error(line.toStdString());
}

void NUV_gridLoadfromfile(StringGrid *Grid, const QString &Filename)
{
    const auto refuse = [&Filename](const QString &why) {
        throw std::runtime_error(platform::fileFailure(QStringLiteral("Cannot open file"), Filename, why).toStdString());
    };
    const QString tooLarge = QStringLiteral("It is larger than %1 MB.").arg(kMaxGridCsvBytes / (1024 * 1024));
    QFile file(Filename);
    if (QString reason; !platform::openForReading(file, &reason))
        refuse(reason);
    if (file.size() > kMaxGridCsvBytes)
        refuse(tooLarge);

    // Read in pieces, so that a read failing part-way keeps what came before it.
    QString error;
    QByteArray bytes = platform::readBounded(file, kMaxGridCsvBytes);
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        bytes.truncate(bytes.lastIndexOf('\n') + 1); // the lines read whole
    } else if (bytes.size() > kMaxGridCsvBytes) {
        refuse(tooLarge); // it grew while it was read
    }
    file.close();

    // Rows gathered apart from the grid, then put in at once: the grid repaints once, and a file
    // past the cell bound is refused before the grid is touched.
    const QString text = QString::fromLocal8Bit(bytes);
    bytes.clear();
    GridCsvReader reader(text);
    // Titles come from the file's first line; when a failed read gave not even that, the grid's
    // own titles stay.
    const QStringList titles =
        text.isEmpty() && !error.isEmpty() ? Grid->table().row(0) : reader.next(kMaxGridCsvColumns);
    const int cols = std::max<int>(1, int(titles.size()));
    StringTable rows(cols, 0);
    appendPackedRow(rows, titles);
    while (!reader.atEnd()) {
        if (qint64(rows.rowCount() + 1) * cols > kMaxGridCsvCells)
            refuse(QStringLiteral("It holds more than %1 cells.").arg(kMaxGridCsvCells));
        appendPackedRow(rows, reader.next(cols));
    }
    rows.setRowCount(std::max(2, rows.rowCount()));
    putTable(Grid, std::move(rows));
    if (error.isEmpty())
        return;
    // As with a failed save: the trace line is on a tab the operator may not be looking at, and
    // the rows kept are not the whole file.
    const QString line =
        QStringLiteral("Error reading file: ") + platform::fileFailure(QStringLiteral("Cannot read file"), Filename, error);
    spotwindow::traceLine(line);
    throw std::runtime_error(line.toStdString());
}

int GridTopRowFor(int TheRow, int rowCount, int rowsInView)
{
    const int lastPageTop = std::max(1, rowCount - rowsInView);
    if (TheRow >= rowCount)
        return lastPageTop;
    if (TheRow < 1)
        return 1;
    return std::min(std::max(1, TheRow - rowsInView / 2), lastPageTop);
}

void GridGotorecord(StringGrid *grid, int TheRow)
{
    grid->setTopRow(GridTopRowFor(TheRow, grid->rowCount(), grid->visibleRowCount()));
}

void Gridgotolastrecord(StringGrid *grid)
{
    grid->setTopRow(GridTopRowFor(grid->rowCount(), grid->rowCount(), grid->visibleRowCount()));
}

} // namespace nuvgrid
