#include "nuvpotaadif.h"

#include "kytadif.h"
#include "kytmisc.h"
#include "nuvgrid.h"
#include "replacedfile.h"
#include "textfile.h"

#include <stdexcept>

using namespace nuvgrid;

namespace nuvpotaadif {

namespace {

// The export is written in the system's 8-bit code page; its lengths count those bytes.
QByteArray fileBytes(const QString &text)
{
    return text.toLocal8Bit();
}

qsizetype fileByteCount(const QString &value)
{
    return fileBytes(value).size();
}

// Hours and minutes as four digits: the colons go, and a one-digit hour gets its leading zero
// (0:10 gives 0010, 14:35:07 gives 1435).
QString exportTime(const QString &cell)
{
    QString time = kytmisc::Trim(cell);
    if (time.size() > 1 && time.at(1) == QLatin1Char(':') && time.at(0).isDigit())
        time.prepend(QLatin1Char('0'));
    return time.remove(QLatin1Char(':')).left(4);
}

} // namespace

QString bandWithoutUnit(const QString &band)
{
    // The hunter-log reader keeps a blank that stood before the TAB: it goes before the unit.
    const QString trimmed = kytmisc::Trim(band);
    if (trimmed.endsWith(QLatin1Char('m')) || trimmed.endsWith(QLatin1Char('M')))
        return trimmed.chopped(1);
    return trimmed;
}

QString POTAlogADIFText(const StringTable &grid, const QString &sigInLog, const QString &created)
{
    using namespace kytadif;
    using kytmisc::Trim;
    // The record's operator is also the settings dialog's operator: each exported row borrows it.
    const QString dialogOperator = ADIFOperator;
    struct GiveBack {
        const QString &value;
        ~GiveBack() { ADIFOperator = value; }
    } giveBack{dialogOperator};
    const QString eol = QStringLiteral("\r\n");
    QString text = QStringLiteral("Export from ") + kytmisc::STR_Version + eol + QStringLiteral("File created on ")
        + created + eol + QStringLiteral("<EOH>") + eol;
    for (int r = 1; r < grid.rowCount(); ++r) {
        ADIF_ClearADIFRecord();
        ADIFDate = grid.cell(COL_potalogDATE, r).remove(QLatin1Char('/')).remove(QLatin1Char('-'));
        ADIFTime = exportTime(grid.cell(COL_potalogTIME, r));
        ADIFband = bandWithoutUnit(grid.cell(COL_potalogBAND, r));
        ADIFCallsign = Trim(grid.cell(COL_potalogSTATION, r));
        ADIFMode = Trim(grid.cell(COL_potalogMODE, r));
        ADIFOperator = Trim(grid.cell(COL_potalogOPERATOR, r));
        ADIFstation_callsign = grid.cell(COL_potalogMYCALL, r);
        if (sigInLog == QLatin1String("POTA")) {
            ADIFSig = QStringLiteral("POTA");
            ADIFSigInfo = grid.cell(COL_potalogSIGID, r);
        } else {
            ADIFComments = QStringLiteral("POTA ") + grid.cell(COL_potalogSIGID, r);
        }
        ADIF_CreateADIFline(fileByteCount);
        if (!ADIFLogLine.isEmpty())
            text += ADIFLogLine + eol;
    }
    return text;
}

void Writelogtofile(StringGrid *grid, const QString &filename, const QString &sigInLog)
{
    const QString created =
        kytmisc::Msc_makedatestring(QLatin1Char('/')) + QStringLiteral(" at ") + kytmisc::Msc_maketimestring();
    const QByteArray bytes = fileBytes(POTAlogADIFText(grid->table(), sigInLog, created));
    if (const platform::ReplacedFile saved = platform::replaceFile(filename, bytes); !saved)
        throw std::runtime_error(
            platform::fileFailure(QStringLiteral("Cannot create file"), filename, saved.error).toStdString());
}

} // namespace nuvpotaadif
