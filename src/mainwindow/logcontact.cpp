// The main window's side of the log program: logging the contact of the current-spot panel and
// asking the log about earlier contacts.

#include "formnuvora.h"

#include "application.h"
#include "clock.h"
#include "kytcommons.h"
#include "kytdialog.h"
#include "kytmisc.h"
#include "logrequests.h"
#include "nuvapi.h"
#include "nuvgrid.h"
#include "udplink.h"
#include "widgets.h"

using namespace kytmisc;
using logrequests::selectedCells;

namespace {

// A search goes out only while the log program is linked.
void sendLogSearch(const QString &datagram)
{
    // With no link object the datagram is dropped without notice.
    if (auto *udp = udplink::UDPLink)
        udp->SendUDPMessage(kytcommons::portLog, datagram);
}

} // namespace

// The Log-it button and a click on GroupBox22 both log the current contact. A double click on the
// park ID searches the log for that site.
void TformNuvora::setupLogging()
{
    platform::connectGuarded(SpeedButtonLogit, &QPushButton::clicked, this, &TformNuvora::SpeedButtonLogitClick);
    platform::connectGuarded(GroupBox22, &platform::ClickGroupBox::clicked, this, &TformNuvora::GroupBox22Click);
    platform::onDoubleClick(editspotparkid, [this] { editspotparkidDblClick(); });
}

void TformNuvora::SpeedButtonLogitClick()
{
    // The ten fields are taken in Contact's order; class, mode and both reports come from combo
    // box texts.
    const logrequests::Contact contact{ComboBoxClass->currentText(),   editspotparkid->text(),
                                       Editspotcall->text(),           Editspotfrequency->text(),
                                       ComboBoxnewMode->currentText(), ComboBoxRX->currentText(),
                                       ComboBoxTX->currentText(),      EditSpotGrid->text(),
                                       EditSpotName->text(),           Editlogcomments->text()};
    // A blank required field shows an error box and stops here: nothing is sent and the countdown
    // is not touched.
    if (const QString blank = logrequests::blankFieldMessage(contact); !blank.isEmpty()) {
        kytdialog::AskQuestion(Errorstring, blank, false, clError);
        return;
    }
    // The contact is stamped with the UTC time of the click.
    const QString datagram = logrequests::LogDatagram(contact, ComboBoxSiginLog->currentText(), platform::utcNow());
    // A logged contact goes out with SendUDPAllMessage, while the searches in this file use
    // SendUDPMessage.
    if (auto *udp = udplink::UDPLink)
        udp->SendUDPAllMessage(kytcommons::portLog, datagram);

    // Logging a contact always lets the Nuvora countdown run.
    nuvapi::Flag_pausenuvrefreshtime = true;
    EditnuvTimetorefreshClick();
}

void TformNuvora::GroupBox22Click()
{
    SpeedButtonLogitClick();
}

// Puts the three search boxes back to the window colour with their bare labels.
// Showlogsearchresult recolours them when an answer comes.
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
    // GroupBox18 goes straight to not worked; GroupBox31 keeps its colour until the answer
    // arrives.
    TformNuvora::setGroupColor(f->GroupBox18, clsignotworked);
}

void TformNuvora::Searchlogforcontactswithcall1Click()
{
    const QStringList cells = selectedCells(SGNuv, nuvgrid::SGnuvselectedRow, {nuvgrid::kCallsign});
    // An empty list sends nothing and leaves the panel as it was.
    if (!cells.isEmpty())
        sendLogSearch(logrequests::callSearch(cells.constFirst()));
}

void TformNuvora::SearchlogforcontactswithNuvClick()
{
    // Four cells in the order class, ID, frequency, mode, the same shape that
    // editspotparkidDblClick sends from the panel.
    const QStringList cells = selectedCells(SGNuv, nuvgrid::SGnuvselectedRow,
                                            {nuvgrid::kClass, nuvgrid::kID, nuvgrid::kFrequency, nuvgrid::kMode});
    if (cells.isEmpty())
        return;
    // The panel is reset only once a row is known, so a click with no selection keeps the previous
    // answer on show.
    resetBeforeSiteSearch(this);
    sendLogSearch(logrequests::siteSearch(cells));
}

void TformNuvora::Searchlogforcontactwithcall1Click()
{
    const QStringList cells = selectedCells(SGPota, nuvgrid::SGpotaSelectedRow, {nuvgrid::kpotaActivator});
    if (!cells.isEmpty())
        sendLogSearch(logrequests::callSearch(cells.constFirst()));
}

void TformNuvora::SearchlogforcontactswithPOTAClick()
{
    const QStringList cells = selectedCells(SGPota, nuvgrid::SGpotaSelectedRow,
                                            {nuvgrid::kpotaID, nuvgrid::kpotaFrequency, nuvgrid::kpotaMode});
    if (cells.isEmpty())
        return;
    resetBeforeSiteSearch(this);
    // The POTA grid has no class column, so "POTA" is put in front to give the same four-field
    // site search: {"POTA", ID, frequency, mode}.
    sendLogSearch(logrequests::siteSearch(QStringList{QStringLiteral("POTA")} + cells));
}

void TformNuvora::SearchlogforpriorQSOsqqtihcall1Click()
{
    // The call is sent as typed, with no check for an empty edit.
    sendLogSearch(logrequests::callSearch(Editspotcall->text()));
}

void TformNuvora::editspotparkidDblClick()
{
    resetBeforeSiteSearch(this);
    sendLogSearch(logrequests::siteSearch({ComboBoxClass->currentText(), editspotparkid->text(),
                                           Editspotfrequency->text(), ComboBoxnewMode->currentText()}));
}
