// The current-spot panel of the main window.

#include "nuvoraapiclient.h"

#include "kytmisc.h"

using namespace kytmisc;
using namespace nuvoraapiclient;

// Row copies arrive with the panel's commands.
void TformNuvora::ExtractNuvRowToEdits(int) {}
void TformNuvora::ExtractPOTARowToEdits(int) {}

void TformNuvora::SpeedButtonclearClick()
{
    editspotparkid->clear();
    Editspotcall->clear();
    Editspotfrequency->clear();
    Editlogcomments->clear();
    EditSpotGrid->clear();
    EditSpotName->clear();
}

void TformNuvora::ComboBoxClassClick()
{
    favouritesig = ComboBoxClass->currentIndex();
}

void TformNuvora::ComboBoxSiginLogClick()
{
    SiginLog = ComboBoxSiginLog->currentIndex();
}

void TformNuvora::CheckBoxcopytocurrentspotClick()
{
    Flagcopytocurentspot = CheckBoxcopytocurrentspot->isChecked();
}

void TformNuvora::CheckBoxautosearchlogClick()
{
    flag_autosearch = CheckBoxautosearchlog->isChecked();
}
