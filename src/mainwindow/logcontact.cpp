// The main window's side of the log program: logging the contact of the current-spot panel and
// asking the log about earlier contacts.

#include "formnuvora.h"

#include "application.h"
#include "clock.h"
#include "kytadif.h"
#include "kytcommons.h"
#include "kytdialog.h"
#include "kytmisc.h"
#include "nuvapi.h"
#include "nuvgrid.h"
#include "udpinterface.h"
#include "widgets.h"

#include <QLocale>

using namespace kytmisc;
using namespace kytadif;

namespace {

// A search goes out only while the log program is linked.
void sendLogSearch(const QString &text)
{
    if (auto *udp = udpinterface::FormUDPInterface)
        udp->SendUDPMessage(kytcommons::portLog, QStringLiteral("KYTLog,") + text);
}

// The trimmed texts of the given columns in the grid's selected row; none when no data row is
// selected (the title row included), and a search then has nothing to ask for.
QStringList selectedCells(const StringGrid *grid, int row, std::initializer_list<int> cols)
{
    QStringList out;
    if (row < 1 || row >= grid->rowCount())
        return out;
    for (int c : cols)
        out << Trim(grid->cell(c, row));
    return out;
}

// The band word of a frequency typed in MHz, read with the user's number format; empty when the
// text is no number or lies outside every band.
QString bandOf(const QString &frequency)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double mhz = locale.toDouble(frequency, &ok);
    return ok ? MSC_determineband(mhz) : QString();
}

} // namespace

void TformNuvora::setupLogging()
{
    platform::connectGuarded(SpeedButtonLogit, &QPushButton::clicked, this, &TformNuvora::SpeedButtonLogitClick);
    platform::connectGuarded(GroupBox22, &platform::ClickGroupBox::clicked, this, &TformNuvora::GroupBox22Click);
    platform::onDoubleClick(editspotparkid, [this] { editspotparkidDblClick(); });
}

void TformNuvora::SpeedButtonLogitClick()
{
    const std::pair<QString, const char *> required[] = {
        {ComboBoxClass->currentText(), "Class/Sig/Activation"},
        {editspotparkid->text(), "ID"},
        {Editspotcall->text(), "Clallsign"},
        {Editspotfrequency->text(), "Frequency"},
        {ComboBoxnewMode->currentText(), "Mode"},
        {ComboBoxRX->currentText(), "ReportRX"},
        {ComboBoxTX->currentText(), " Report TX"}};
    for (const auto &[text, name] : required) {
        if (Trim(text).isEmpty()) {
            kytdialog::AskQuestion(Errorstring, QLatin1String(name) + QStringLiteral(" is blank"), false, clError);
            return;
        }
    }

    // The settings dialog's operator lives in the record's operator field: keep it over the reset.
    const QString dialogOperator = ADIFOperator;
    ADIF_ClearADIFRecord();

    // Date and time from one reading of the clock, so a contact at midnight keeps its own date.
    const QDateTime now = platform::utcNow();
    ADIFDate = Msc_makedatestring(QLatin1Char('-'), now).remove(QLatin1Char('-'));
    const QString time = Msc_maketimestring(now);
    ADIFTime = time.left(2) + time.mid(3, 5); // HHMM:SS

    ADIFCallsign = Trim(Editspotcall->text());
    ADIFRx = Trim(ComboBoxRX->currentText());
    ADIFTx = Trim(ComboBoxTX->currentText());
    ADIFGridsquare = Trim(EditSpotGrid->text());
    ADIFMode = Trim(ComboBoxnewMode->currentText());
    ADIFName = Trim(EditSpotName->text());
    ADIFSig = Trim(ComboBoxClass->currentText());
    ADIFSigInfo = Trim(editspotparkid->text());
    ADIFComments = Trim(Editlogcomments->text());
    ADIFFrequencyString = Trim(Editspotfrequency->text());
    ADIFPower = mypower; // the operator's power; no tx_pwr item while it is unknown

    // The log keeps only the "Sig in log" programme in its SIG fields; others go to the comment.
    if (ADIFSig != ComboBoxSiginLog->currentText()) {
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

    if (auto *udp = udpinterface::FormUDPInterface)
        udp->SendUDPAllMessage(kytcommons::portLog, QStringLiteral("<Command:3>LOG ") + ADIFLogLine);

    // Logging a contact always lets the Nuvora countdown run.
    nuvapi::Flag_pausenuvrefreshtime = true;
    EditnuvTimetorefreshClick();
}

void TformNuvora::GroupBox22Click()
{
    SpeedButtonLogitClick();
}

void TformNuvora::resetLogSearchBoxes()
{
    const std::pair<QLineEdit *, const char *> boxes[] = {{EditSig, "Sig"}, {EditBand, "Band"}, {EditMode, "Mode"}};
    for (const auto &[box, text] : boxes) {
        platform::setWidgetColor(box, platform::clWindow);
        box->setText(QString::fromLatin1(text));
    }
}

// A site search shows "not worked" in the panel until the log's answer arrives.
static void resetBeforeSiteSearch(TformNuvora *f)
{
    f->resetLogSearchBoxes();
    TformNuvora::setGroupColor(f->GroupBox18, clsignotworked);
}

void TformNuvora::Searchlogforcontactswithcall1Click()
{
    const QStringList cells = selectedCells(SGNuv, nuvgrid::SGnuvselectedRow, {nuvgrid::kCallsign});
    if (!cells.isEmpty())
        sendLogSearch(QStringLiteral("1,T,") + cells.constFirst());
}

void TformNuvora::SearchlogforcontactswithNuvClick()
{
    const QStringList cells = selectedCells(SGNuv, nuvgrid::SGnuvselectedRow,
                                            {nuvgrid::kClass, nuvgrid::kID, nuvgrid::kFrequency, nuvgrid::kMode});
    if (cells.isEmpty())
        return;
    resetBeforeSiteSearch(this);
    sendLogSearch(QStringLiteral("Search log,Find Sig,") + cells.join(QLatin1Char(',')));
}

void TformNuvora::Searchlogforcontactwithcall1Click()
{
    const QStringList cells = selectedCells(SGPota, nuvgrid::SGpotaSelectedRow, {nuvgrid::kpotaActivator});
    if (!cells.isEmpty())
        sendLogSearch(QStringLiteral("1,T,") + cells.constFirst());
}

void TformNuvora::SearchlogforcontactswithPOTAClick()
{
    const QStringList cells = selectedCells(SGPota, nuvgrid::SGpotaSelectedRow,
                                            {nuvgrid::kpotaID, nuvgrid::kpotaFrequency, nuvgrid::kpotaMode});
    if (cells.isEmpty())
        return;
    resetBeforeSiteSearch(this);
    sendLogSearch(QStringLiteral("Search log,Find Sig,POTA,") + cells.join(QLatin1Char(',')));
}

void TformNuvora::SearchlogforpriorQSOsqqtihcall1Click()
{
    sendLogSearch(QStringLiteral("1,T,") + Editspotcall->text());
}

void TformNuvora::editspotparkidDblClick()
{
    resetBeforeSiteSearch(this);
    sendLogSearch(QStringLiteral("Search log,Find Sig,")
                  + QStringList{ComboBoxClass->currentText(), editspotparkid->text(), Editspotfrequency->text(),
                                ComboBoxnewMode->currentText()}
                        .join(QLatin1Char(',')));
}
