// The main window's two "Submit spot" buttons: the current-spot panel's fields go to the service
// of the button's tab.

#include "formnuvora.h"

#include "application.h"
#include "spotsubmission.h"

namespace {

// Gathers the current-spot panel's class, call, park id, frequency and mode with the given
// comments field into one spot; only the comments field differs between the two tabs.
spotsubmission::PanelSpot panelSpot(const TformNuvora &f, const QLineEdit *comments)
{
    return {f.ComboBoxClass->currentText(), f.Editspotcall->text(),
            f.editspotparkid->text(),       f.Editspotfrequency->text(),
            f.ComboBoxnewMode->currentText(), comments->text()};
}

} // namespace

void TformNuvora::setupSpotSubmission()
{
    // Both buttons use guarded connections, so an exception from a submission goes to the error
    // box.
    platform::connectGuarded(SpeedButtonsubmitnuvspot, &QPushButton::clicked, this,
                             &TformNuvora::ButtonSubmitSpotClick);
    platform::connectGuarded(SpeedButtonsubmitpotaspot, &QPushButton::clicked, this,
                             &TformNuvora::SpeedButtonsubmitpotaspotClick);
}

void TformNuvora::ButtonSubmitSpotClick()
{
    // The Nuvora submission also takes the stored API key; the POTA one does not.
    spotsubmission::submitNuvoraSpot(panelSpot(*this, EditNuvSpotComments), nuvoraapiclient::MyApikey);
}

void TformNuvora::SpeedButtonsubmitpotaspotClick()
{
    spotsubmission::submitPotaSpot(panelSpot(*this, Editpotaspotcomments));
}
