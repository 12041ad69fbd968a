#include "kytadif.h"

#include "kytmisc.h"

namespace kytadif {

QString ADIFCallsign;
QString ADIFGridsquare;
QString ADIFDate;
QString ADIFTime;
QString ADIFMode;
QString ADIFband;
QString ADIFFrequencyString;
QString ADIFTx;
QString ADIFRx;
QString ADIFPower;
QString ADIFName;
QString ADIFComments;
QString ADIFstation_callsign;
QString ADIFMyGrid;
QString ADIFSig;
QString ADIFSigInfo;
QString ADIFOperator;
QString ADIFMysig;
QString ADIFMySigInfo;
bool ADIFWriteMySig = false;
QString ADIFLogLine;

namespace {

void appendItem(QString &line, QLatin1String tag, qsizetype length, const QString &data)
{
    line += QLatin1String(" <") + tag + QLatin1Char(':') + QString::number(length) + QLatin1Char('>') + data;
}

// A value of exactly one blank counts as empty.
void plainItem(QString &line, QLatin1String tag, const QString &value)
{
    if (value.isEmpty() || value == QLatin1String(" "))
        return;
    appendItem(line, tag, value.size(), value);
}

} // namespace

void initialization()
{
    ADIF_ClearADIFRecord();
    ADIFMysig = QStringLiteral("WWFF");
    ADIFMySigInfo = QStringLiteral("VKFF-9999");
    ADIFLogLine.clear();
}

void ADIF_ClearADIFRecord()
{
    for (QString *field : {&ADIFCallsign, &ADIFGridsquare, &ADIFDate, &ADIFTime, &ADIFMode, &ADIFband,
                           &ADIFFrequencyString, &ADIFTx, &ADIFRx, &ADIFPower, &ADIFName, &ADIFComments,
                           &ADIFstation_callsign, &ADIFMyGrid, &ADIFSig, &ADIFSigInfo, &ADIFOperator})
        field->clear();
    ADIFWriteMySig = false;
}

void ADIF_CreateADIFline()
{
    QString line;
    // call and qso_date are trimmed before they are written.
    const auto addnextitem = [&line](QLatin1String tag, const QString &value) {
        const QString trimmed = kytmisc::Trim(value);
        if (!trimmed.isEmpty())
            appendItem(line, tag, trimmed.size(), trimmed);
    };

    addnextitem(QLatin1String("call"), ADIFCallsign);
    plainItem(line, QLatin1String("gridsquare"), ADIFGridsquare);
    addnextitem(QLatin1String("qso_date"), ADIFDate);
    // The log program reads the time under a length of 4 whatever it holds.
    if (!ADIFTime.isEmpty())
        appendItem(line, QLatin1String("time_on"), 4, ADIFTime);
    plainItem(line, QLatin1String("mode"), ADIFMode);
    if (ADIFband == QLatin1String("0.7"))
        appendItem(line, QLatin1String("band"), 4, QStringLiteral("70cM"));
    else if (!ADIFband.isEmpty() && ADIFband != QLatin1String(" "))
        appendItem(line, QLatin1String("band"), ADIFband.size() + 1, ADIFband + QLatin1Char('M'));
    ADIFFrequencyString = kytmisc::Trim(ADIFFrequencyString);
    if (!ADIFFrequencyString.isEmpty()) {
        // six decimals, cut; a text without a point (a decimal comma) gets ".000000" appended
        ADIFFrequencyString = kytmisc::MSC_FormatFrequency(ADIFFrequencyString);
        appendItem(line, QLatin1String("FREQ"), ADIFFrequencyString.size(), ADIFFrequencyString);
    }
    plainItem(line, QLatin1String("rst_sent"), ADIFTx);
    plainItem(line, QLatin1String("rst_rcvd"), ADIFRx);
    plainItem(line, QLatin1String("tx_pwr"), ADIFPower);
    plainItem(line, QLatin1String("name"), ADIFName);
    plainItem(line, QLatin1String("comment"), ADIFComments);
    plainItem(line, QLatin1String("station_callsign"), ADIFstation_callsign);
    plainItem(line, QLatin1String("my_gridsquare"), ADIFMyGrid);
    plainItem(line, QLatin1String("SIG"), ADIFSig);
    plainItem(line, QLatin1String("SIG_INFO"), ADIFSigInfo);
    if (ADIFWriteMySig) {
        for (const auto &[tag, value] : {std::pair{QLatin1String("MY_SIG"), &ADIFMysig},
                                         std::pair{QLatin1String("MY_SIG_INFO"), &ADIFMySigInfo}})
            if (!value->isEmpty())
                appendItem(line, tag, value->size(), *value);
    }
    plainItem(line, QLatin1String("Operator"), ADIFOperator);
    if (!line.isEmpty())
        line += QLatin1String(" <EOR>");
    ADIFLogLine = line;
}

} // namespace kytadif
