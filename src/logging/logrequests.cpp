#include "logrequests.h"

#include "kytadif.h"
#include "kytmisc.h"

#include <QLocale>

using namespace kytmisc;
using namespace kytadif;

namespace logrequests {

QString blankFieldMessage(const Contact &contact)
{
    const std::pair<QString, const char *> required[] = {
        {contact.sig, "Class/Sig/Activation"}, {contact.siteId, "ID"},         {contact.callsign, "Clallsign"},
        {contact.frequency, "Frequency"},      {contact.mode, "Mode"},         {contact.reportRx, "ReportRX"},
        {contact.reportTx, " Report TX"}};
    for (const auto &[text, name] : required) {
        if (Trim(text).isEmpty())
            return QLatin1String(name) + QStringLiteral(" is blank");
    }
    return {};
}

QString LogDatagram(const Contact &contact, const QString &sigInLog, const QDateTime &now)
{
    // The settings dialog's operator lives in the record's operator field: keep it over the reset.
    const QString dialogOperator = ADIFOperator;
    ADIF_ClearADIFRecord();

    // Date and time from one reading of the clock, so a contact at midnight keeps its own date.
    ADIFDate = Msc_makedatestring(QLatin1Char('-'), now).remove(QLatin1Char('-'));
    const QString time = Msc_maketimestring(now);
    ADIFTime = time.left(2) + time.mid(3, 5); // HHMM:SS

    ADIFCallsign = Trim(contact.callsign);
    ADIFRx = Trim(contact.reportRx);
    ADIFTx = Trim(contact.reportTx);
    ADIFGridsquare = Trim(contact.grid);
    ADIFMode = Trim(contact.mode);
    ADIFName = Trim(contact.name);
    ADIFSig = Trim(contact.sig);
    ADIFSigInfo = Trim(contact.siteId);
    ADIFComments = Trim(contact.comments);
    ADIFFrequencyString = Trim(contact.frequency);
    ADIFPower = mypower; // the operator's power; no tx_pwr item while it is unknown

    // The log keeps only the "Sig in log" programme in its SIG fields; others go to the comment.
    if (ADIFSig != sigInLog) {
        ADIFComments = ADIFSig + QLatin1Char(' ') + ADIFSigInfo + QLatin1Char(' ') + ADIFComments;
        ADIFSig.clear();
        ADIFSigInfo.clear();
    }
    ADIFMyGrid = MyGrid;
    if (flasigactivation) {
        ADIFstation_callsign = mycall;
        ADIFOperator = dialogOperator;
        ADIFWriteMySig = true;
    }
    ADIFband = bandOf(ADIFFrequencyString);

    ADIF_CreateADIFline();
    ADIFOperator = dialogOperator;
    return QStringLiteral("<Command:3>LOG ") + ADIFLogLine;
}

QString bandOf(const QString &frequency)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double mhz = locale.toDouble(frequency, &ok);
    return ok ? MSC_determineband(mhz) : QString();
}

QStringList selectedCells(const StringGrid *grid, int row, std::initializer_list<int> cols)
{
    QStringList out;
    if (row < 1 || row >= grid->rowCount())
        return out;
    for (int c : cols)
        out << Trim(grid->cell(c, row));
    return out;
}

QString callSearch(const QString &call)
{
    return QStringLiteral("KYTLog,1,T,") + call;
}

QString siteSearch(const QStringList &fields)
{
    return QStringLiteral("KYTLog,Search log,Find Sig,") + fields.join(QLatin1Char(','));
}

QString qsoSearch(const QStringList &fields)
{
    return (QStringList{QStringLiteral("KYTLog"), QStringLiteral("Search log"), QStringLiteral("Find QSO")} + fields
            + QStringList{QStringLiteral("10")})
        .join(QLatin1Char(','));
}

} // namespace logrequests
