#include "nuvpotaadif.h"

#include "kytadif.h"
#include "kytmisc.h"
#include "nuvgrid.h"
#include "nuvoraapiclient.h"

#include <QSaveFile>
#include <stdexcept>

using namespace nuvgrid;

namespace nuvpotaadif {

QString bandWithoutUnit(const QString &band)
{
    if (band.endsWith(QLatin1Char('m')) || band.endsWith(QLatin1Char('M')))
        return band.chopped(1);
    return band;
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
        ADIFTime = Trim(grid.cell(COL_potalogTIME, r)).remove(QLatin1Char(':')).left(4);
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
        ADIF_CreateADIFline();
        if (!ADIFLogLine.isEmpty())
            text += ADIFLogLine + eol;
    }
    return text;
}

void Writelogtofile(StringGrid *grid, const QString &filename)
{
    const QString sigInLog =
        nuvoraapiclient::formNuvora ? nuvoraapiclient::formNuvora->ComboBoxSiginLog->currentText() : QString();
    const QString created =
        kytmisc::Msc_makedatestring(QLatin1Char('/')) + QStringLiteral(" at ") + kytmisc::Msc_maketimestring();
    const QByteArray bytes = POTAlogADIFText(grid->table(), sigInLog, created).toLocal8Bit();
    QSaveFile file(filename);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(
            QStringLiteral("Cannot create file \"%1\". %2").arg(filename, file.errorString()).toStdString());
}

} // namespace nuvpotaadif
