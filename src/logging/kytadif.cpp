/*
 * Holds one contact as namespace-wide strings and builds from them a single ADIF record line in
 * ADIFLogLine. A caller clears the record, sets the fields it has, then calls ADIF_CreateADIFline.
 * The builder appends each non-empty field as " <tag:length>value" in a fixed order and closes
 * with " <EOR>". Lengths come from a byte counter the caller passes, or else one per UTF-16 unit.
 * The own-sig pair is not cleared by a reset and is written only while ADIFWriteMySig is set.
 */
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
    // Example: tag "mode" with data "FT8" and length 3 gives " <mode:3>FT8"; the leading blank
    // separates consecutive items.
    line += QLatin1String(" <") + tag + QLatin1Char(':') + QString::number(length) + QLatin1Char('>') + data;
}

// The datagram to the log program goes out one byte per UTF-16 unit.
qsizetype datagramBytes(const QString &value)
{
    // size() counts UTF-16 units, so "Müller" gives 6.
    return value.size();
}

} // namespace

void initialization()
{
    ADIF_ClearADIFRecord();
    ADIFMysig = QStringLiteral("WWFF");
    ADIFMySigInfo = QStringLiteral("VKFF-9999");
    // The reset leaves ADIFLogLine alone, so start-up empties it here.
    ADIFLogLine.clear();
}

void ADIF_ClearADIFRecord()
{
    for (QString *field : {&ADIFCallsign, &ADIFGridsquare, &ADIFDate, &ADIFTime, &ADIFMode, &ADIFband,
                           &ADIFFrequencyString, &ADIFTx, &ADIFRx, &ADIFPower, &ADIFName, &ADIFComments,
                           &ADIFstation_callsign, &ADIFMyGrid, &ADIFSig, &ADIFSigInfo, &ADIFOperator})
        field->clear();
    // Dropping the flag on every reset means the own-sig items appear only after a caller sets it
    // again.
    ADIFWriteMySig = false;
}

void ADIF_CreateADIFline(ADIFByteCount bytesOf)
{
    // A null counter marks the datagram case, which also decides how time_on's length is written
    // below.
    const bool toDatagram = bytesOf == nullptr;
    if (toDatagram)
        bytesOf = datagramBytes;
    QString line;
    const auto item = [&line, bytesOf](QLatin1String tag, const QString &data) {
        appendItem(line, tag, bytesOf(data), data);
    };
    // A value of exactly one blank counts as empty.
    const auto plainItem = [&item](QLatin1String tag, const QString &value) {
        if (!value.isEmpty() && value != QLatin1String(" "))
            item(tag, value);
    };
    // call and qso_date are trimmed before they are written.
    const auto addnextitem = [&item](QLatin1String tag, const QString &value) {
        const QString trimmed = kytmisc::Trim(value);
        if (!trimmed.isEmpty())
            item(tag, trimmed);
    };

    addnextitem(QLatin1String("call"), ADIFCallsign);
    plainItem(QLatin1String("gridsquare"), ADIFGridsquare);
    addnextitem(QLatin1String("qso_date"), ADIFDate);
    // The log program reads the time under a length of 4 whatever it holds; a file says its bytes.
    if (!ADIFTime.isEmpty())
        appendItem(line, QLatin1String("time_on"), toDatagram ? 4 : bytesOf(ADIFTime), ADIFTime);
    plainItem(QLatin1String("mode"), ADIFMode);
    // "0.7" is written as "70cM"; any other band gets "M" appended, so "20" gives "20M".
    if (ADIFband == QLatin1String("0.7"))
        item(QLatin1String("band"), QStringLiteral("70cM"));
    else if (!ADIFband.isEmpty() && ADIFband != QLatin1String(" "))
        item(QLatin1String("band"), ADIFband + QLatin1Char('M'));
    // The trimmed text is stored back into the field, so callers see it afterwards.
    ADIFFrequencyString = kytmisc::Trim(ADIFFrequencyString);
    if (!ADIFFrequencyString.isEmpty()) {
        // six decimals, cut; a text without a point (a decimal comma) gets ".000000" appended
        ADIFFrequencyString = kytmisc::MSC_FormatFrequency(ADIFFrequencyString);
        item(QLatin1String("FREQ"), ADIFFrequencyString);
    }
    plainItem(QLatin1String("rst_sent"), ADIFTx);
    plainItem(QLatin1String("rst_rcvd"), ADIFRx);
    plainItem(QLatin1String("tx_pwr"), ADIFPower);
    plainItem(QLatin1String("name"), ADIFName);
    plainItem(QLatin1String("comment"), ADIFComments);
    plainItem(QLatin1String("station_callsign"), ADIFstation_callsign);
    plainItem(QLatin1String("my_gridsquare"), ADIFMyGrid);
    plainItem(QLatin1String("SIG"), ADIFSig);
    plainItem(QLatin1String("SIG_INFO"), ADIFSigInfo);
    if (ADIFWriteMySig) {
        for (const auto &[tag, value] : {std::pair{QLatin1String("MY_SIG"), &ADIFMysig},
                                         std::pair{QLatin1String("MY_SIG_INFO"), &ADIFMySigInfo}})
            if (!value->isEmpty())
                item(tag, *value);
    }
    plainItem(QLatin1String("Operator"), ADIFOperator);
    // With no item written the line stays empty, so an unset record gives "" rather than a lone
    // <EOR>.
    if (!line.isEmpty())
        line += QLatin1String(" <EOR>");
    ADIFLogLine = line;
}

} // namespace kytadif
