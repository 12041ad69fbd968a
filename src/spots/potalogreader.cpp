// The reader of a hunter log copied from the POTA web pages. The page's layout, as the copy
// gives it, is defined by this reader alone:
//
//   preamble ... a line "Hunter"
//   then per contact: a line "Hunter"
//                     date time[TAB activator TAB operator]   (the date begins with a digit)
//                     [activator TAB operator | activator, then operator on the next line]
//                     mycall TAB band TAB mode text "(MODE)" TAB location TAB reference name
//
// A later "Hunter" line that no date follows is a log's own title line (a second copy joined on
// after the first, preamble and all): it begins no contact, and the copy's contacts follow it.

#include "nuvgrid.h"

#include "kytmisc.h"
#include "textfile.h"

#include <QFileInfo>
#include <stdexcept>

namespace nuvgrid {

namespace {

const QLatin1Char kTab('\t');
const QLatin1Char kBlank(' ');
const QLatin1String kHunter("Hunter");

// Lines of the text as an editor shows them: LF, CR LF or CR alone ends a line, and so do CRs
// before a CR LF (a CR LF converted once more: CR CR LF), which make no empty lines of their own.
// Reading past the end gives empty lines.
class LineReader {
public:
    explicit LineReader(const QString &text) : m_text(text) {}
    bool eof() const { return m_pos >= m_text.size(); }
    // Where the next line begins, for reading it again with rewind.
    qsizetype position() const { return m_pos; }
    void rewind(qsizetype position) { m_pos = position; }
    QString readLine()
    {
        const qsizetype n = m_text.size();
        qsizetype i = m_pos;
        while (i < n && m_text[i] != QLatin1Char('\r') && m_text[i] != QLatin1Char('\n'))
            ++i;
        const QString line = m_text.mid(m_pos, i - m_pos);
        m_pos = i < n ? endOfLineEnd(i) : n;
        return line;
    }

private:
    // Where the line end at i stops.
    qsizetype endOfLineEnd(qsizetype i)
    {
        if (m_text[i] == QLatin1Char('\n'))
            return i + 1;
        if (i >= m_lonelyCrsEnd) {
            qsizetype j = i;
            while (j < m_text.size() && m_text[j] == QLatin1Char('\r'))
                ++j;
            if (j < m_text.size() && m_text[j] == QLatin1Char('\n'))
                return j + 1;
            // Each CR of this run ends a line of its own; the run is looked over once, not once
            // per CR.
            m_lonelyCrsEnd = j;
        }
        return i + 1;
    }

    const QString &m_text;
    qsizetype m_pos = 0;
    qsizetype m_lonelyCrsEnd = 0; // the CRs before it are followed by no LF, read again or not
};

// The text before the separator and the text after it; without the separator, an empty text
// and the whole text.
std::pair<QString, QString> splitAt(const QString &text, QChar separator)
{
    const qsizetype at = text.indexOf(separator);
    if (at < 0)
        return {QString(), text};
    return {text.left(at), text.mid(at + 1)};
}

// The mode between "(" and the first ")" after it; with no "(" the text before the first ")".
QString modeOf(const QString &field)
{
    const qsizetype open = field.indexOf(QLatin1Char('('));
    const qsizetype close = field.indexOf(QLatin1Char(')'), open < 0 ? 0 : open + 1);
    if (close < 0)
        return QString();
    return field.mid(open + 1, close - open - 1);
}

} // namespace

int FillPOTALogTable(StringTable &table, const QString &text, int maxContacts)
{
    using kytmisc::Trim;
    table.setRowCount(std::min(table.rowCount(), 1));
    int contacts = 0;
    LineReader in(text);
    while (!in.eof())
        if (Trim(in.readLine()) == kHunter)
            break;

    while (!in.eof() && contacts <= maxContacts) {
        const QString line = in.readLine();
        if (line.isEmpty() || Trim(line) != kHunter)
            continue;
        // Without a date after it, this is a title line, and the line after it is read again as
        // any other: it may be the "Hunter" line of the first contact. No line is read more than
        // twice.
        const qsizetype afterHunter = in.position();
        QString dateTime = Trim(in.readLine());
        if (dateTime.isEmpty() || !dateTime.front().isDigit()) {
            in.rewind(afterHunter);
            continue;
        }
        QStringList cells(COL_potalogMAX);

        const bool hasTab = dateTime.contains(kTab);
        const QString copy = dateTime;
        const qsizetype blank = dateTime.indexOf(kBlank);
        if (blank >= 0) {
            dateTime.replace(QLatin1Char('-'), QLatin1Char('/'));
            cells[COL_potalogDATE] = dateTime.left(blank);
            cells[COL_potalogTIME] = hasTab ? dateTime.mid(blank + 1, 5) : dateTime.mid(blank + 1);
        } else {
            cells[COL_potalogDATE] = dateTime;
        }

        if (hasTab) {
            const auto [activator, op] = splitAt(splitAt(copy, kTab).second, kTab);
            cells[COL_potalogSTATION] = activator;
            cells[COL_potalogOPERATOR] = op;
        } else {
            const QString station = Trim(in.readLine());
            if (station.contains(kTab)) {
                const auto [activator, op] = splitAt(station, kTab);
                cells[COL_potalogSTATION] = activator;
                cells[COL_potalogOPERATOR] = op;
            } else {
                cells[COL_potalogSTATION] = station;
                cells[COL_potalogOPERATOR] = Trim(in.readLine());
            }
        }

        // Each field's rest is trimmed again, so an empty field (two TABs) vanishes.
        QString rest = Trim(in.readLine());
        auto take = [&rest]() {
            auto [field, after] = splitAt(rest, kTab);
            rest = Trim(after);
            return field;
        };
        cells[COL_potalogMYCALL] = Trim(take());
        cells[COL_potalogBAND] = take();
        cells[COL_potalogMODE] = modeOf(take());
        cells[COL_potalogLOCATION] = take();
        const auto [sigId, name] = splitAt(rest, kBlank);
        cells[COL_potalogSIGID] = sigId;
        cells[COL_potalogNAME] = Trim(name);
        appendPackedRow(table, cells);
        ++contacts;
    }
    return contacts;
}

void LoadPOTALogToGrid(const QString &FileName, StringGrid *grid)
{
    // Every refusal comes before the grid is touched: a file that is not imported leaves the log
    // shown as it was, not one old row looking as if it came from the new file.
    if (!QFileInfo::exists(FileName))
        throw std::runtime_error(QStringLiteral("File not found: %1").arg(FileName).toStdString());
    platform::WholeFile whole = platform::readWholeFile(FileName, kMaxScrapedLogBytes);
    switch (whole.failure) {
    case platform::WholeFile::None:
        break;
    case platform::WholeFile::Open:
        throw std::runtime_error(platform::fileFailure(QStringLiteral("Cannot open file"), FileName, whole.error).toStdString());
    case platform::WholeFile::Read:
        throw std::runtime_error(platform::fileFailure(QStringLiteral("Cannot read file"), FileName, whole.error).toStdString());
    case platform::WholeFile::TooLarge:
    case platform::WholeFile::Grew: // it grew while it was read
        throw std::runtime_error(QStringLiteral("File too large: %1 (more than %2 MB)")
                                     .arg(FileName)
                                     .arg(kMaxScrapedLogBytes / (1024 * 1024))
                                     .toStdString());
    }
    // The log is read into a table of its own and put in the grid's place once whole: a log with
    // more contacts than the grid saves to a csv file and loads back is refused, not cut, and so is
    // a file without contacts.
    const QString text = platform::decodedText(whole.bytes);
    whole.bytes.clear();
    StringTable log(COL_potalogMAX, 0);
    appendPackedRow(log, grid->table().row(0)); // the titles stay
    const int contacts = FillPOTALogTable(log, text, kMaxPOTALogContacts);
    if (contacts > kMaxPOTALogContacts)
        throw std::runtime_error(QStringLiteral("File too large: %1 (more than %2 contacts)")
                                     .arg(FileName)
                                     .arg(kMaxPOTALogContacts)
                                     .toStdString());
    if (contacts == 0)
        throw std::runtime_error(QStringLiteral("No contacts found in %1").arg(FileName).toStdString());
    putTable(grid, std::move(log)); // the rows of the log shown before go, all of them
}

} // namespace nuvgrid
