// Radio tuning requests to the contest program.

#include "formnuvora.h"

#include "kytcommons.h"
#include "udplink.h"

void TformNuvora::TuneRadioviaKYTCluster(const QString &Freq, const QString &mode)
{
    auto *link = udplink::UDPLink;
    if (!link)
        return;
    link->SendUDPMessage(kytcommons::PortContest, QStringLiteral("KYTContest,TX CMD,Set Frequency, ") + Freq);
    // The contest program tunes the digital modes as USB.
    const bool digital = mode == QLatin1String("FT8") || mode == QLatin1String("FT4");
    link->SendUDPMessage(kytcommons::PortContest,
                        QStringLiteral("KYTContest,TX CMD,Set Mode, ") + (digital ? QStringLiteral("USB") : mode));
}

void TformNuvora::uneradiotocurrentspotfreq1Click()
{
    TuneRadioviaKYTCluster(Editspotfrequency->text(), ComboBoxnewMode->currentText());
}
