/*
 * A settings window that shows the shared variables of kytmisc, the ADIF signature fields and the
 * API key in its boxes, and copies every edit straight back into those variables as it happens,
 * with no separate apply step. connectHandlers wires each box once, at construction. FormShow
 * refills every box each time the program shows the window; since setting a box fires its handler,
 * the variables are written back too, sometimes corrected. Colour swatches open a chooser through
 * swatchRule, and delayRule holds the refresh-delay boxes at a minimum. Close emits closeClicked
 * and hides; Load calls the settings loader and emits loaded; Save calls the writer.
 */
#include "settings.h"

#include "application.h"
#include "colordialog.h"
#include "kytadif.h"
#include "kytcommons.h"
#include "kytdialog.h"
#include "kytmisc.h"
#include "nuvini.h"
#include "widgets.h"

#include <QShowEvent>

using namespace kytmisc;
using kytadif::ADIFMysig;
using kytadif::ADIFMySigInfo;
using kytadif::ADIFOperator;
using platform::connectGuarded;

namespace settings {

TFormSettings *FormSettings = nullptr;

namespace {

// Text typed or set into the box becomes upper case where it stands.
void keepUpperCase(QLineEdit *edit)
{
    // This hook is connected before the box's own handler, so it runs first. setText fires
    // textChanged again, which reaches this lambda with the text already upper case, so the second
    // pass stops. The cursor position is saved and restored because setText would move it to the
    // end.
    connectGuarded(edit, &QLineEdit::textChanged, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int pos = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(pos);
        }
    });
}

} // namespace

TFormSettings::TFormSettings(QWidget *parent) : QWidget(parent, Qt::Window)
{
    // setupUi must come first, because the connections below use the widget pointers it creates.
    // Handlers are connected once, here, not on each show.
    setupUi(this);
    connectHandlers();
}

void TFormSettings::connectHandlers()
{
    using Self = TFormSettings;
    using platform::ClickEdit;
    using platform::SpinEdit;
    // Each colour swatch paired with its click handler, so that all 17 are connected in one loop.
    const std::pair<ClickEdit *, void (Self::*)()> swatches[] = {
        {Editwwff, &Self::EditwwffClick},
        {Editpota, &Self::EditpotaClick},
        {Editsota, &Self::EditsotaClick},
        {Editsiota, &Self::EditsiotaClick},
        {Editsanpca, &Self::EditsanpcaClick},
        {Editkrmnpa, &Self::EditkrmnpaClick},
        {Editnewsig, &Self::EditnewsigClick},
        {Editworkedsig, &Self::EditworkedsigClick},
        {Editactivator, &Self::EditactivatorClick},
        {Editwsjt, &Self::EditwsjtClick},
        {Editcldifference, &Self::EditcldifferenceClick},
        {EditErrorColour, &Self::EditErrorColourClick},
        {Edithot, &Self::EdithotClick},
        {Editwarm, &Self::EditwarmClick},
        {Editcold, &Self::EditcoldClick},
        {Editfaded, &Self::EditfadedClick},
        {EditDead, &Self::EditDeadClick},
    };
    for (const auto &[swatch, handler] : swatches)
        connectGuarded(swatch, &ClickEdit::clicked, this, handler);

    connectGuarded(SpinEdithot, &SpinEdit::changed, this, &Self::SpinEdithotChange);
    connectGuarded(SpinEditwarm, &SpinEdit::changed, this, &Self::SpinEditwarmChange);
    connectGuarded(SpinEditcold, &SpinEdit::changed, this, &Self::SpinEditcoldChange);
    connectGuarded(SpinEditFaded, &SpinEdit::clicked, this, &Self::SpinEditFadedClick);
    connectGuarded(SpinEditDead, &SpinEdit::changed, this, &Self::SpinEditDeadChange);
    connectGuarded(SpinEditPOTArefreshdelay, &SpinEdit::changed, this, &Self::SpinEditPOTArefreshdelayChange);
    connectGuarded(SpinEditnuvrefreshdelay, &SpinEdit::changed, this, &Self::SpinEditnuvrefreshdelayChange);

    // The upper-case hook is connected before the copy handlers below, and those handlers read the
    // box text rather than the signal argument. So the stored call, SIG info and operator are
    // upper case even when lower case was typed.
    for (QLineEdit *edit : {EditUserID, Editmysiginfo, Editsigoperator})
        keepUpperCase(edit);
    connectGuarded(EditUserID, &QLineEdit::textChanged, this, &Self::EditUserIDChange);
    connectGuarded(Editeditgrid, &QLineEdit::textChanged, this, &Self::EditeditgridChange);
    connectGuarded(Editpower, &QLineEdit::textChanged, this, &Self::EditpowerChange);
    connectGuarded(EditSIG, &QLineEdit::textChanged, this, &Self::EditSIGChange);
    connectGuarded(Editmysiginfo, &QLineEdit::textChanged, this, &Self::EditmysiginfoChange);
    connectGuarded(Editsigoperator, &QLineEdit::textChanged, this, &Self::EditsigoperatorChange);
    connectGuarded(EditAPIKey, &QLineEdit::textChanged, this, &Self::EditAPIKeyChange);

    // toggled fires only when the checked state changes, whether the operator clicks or FormShow
    // calls setChecked.
    connectGuarded(CheckBoxSigActivation, &QCheckBox::toggled, this, &Self::CheckBoxSigActivationClick);
    connectGuarded(CheckBox2, &QCheckBox::toggled, this, &Self::CheckBox2Click);
    connectGuarded(CheckBoxtuneradio, &QCheckBox::toggled, this, &Self::CheckBoxtuneradioClick);
    connectGuarded(CheckBox1, &QCheckBox::toggled, this, &Self::CheckBox1Click);
    connectGuarded(CheckBoxNuv, &QCheckBox::toggled, this, &Self::CheckBoxNuvClick);
    connectGuarded(CheckBoxpotaspots, &QCheckBox::toggled, this, &Self::CheckBoxpotaspotsClick);
    connectGuarded(CheckBoxspotresult, &QCheckBox::toggled, this, &Self::CheckBoxspotresultClick);
    connectGuarded(CheckBoxAPIkey, &QCheckBox::toggled, this, &Self::CheckBoxAPIkeyClick);

    connectGuarded(SpeedButtonClose, &QPushButton::clicked, this, &Self::SpeedButtonCloseClick);
    connectGuarded(SpeedButtonLoad, &QPushButton::clicked, this, &Self::SpeedButtonLoadClick);
    connectGuarded(SpeedButtonSave, &QPushButton::clicked, this, &Self::SpeedButtonSaveClick);
}

void TFormSettings::showSettings()
{
    // When the window is already visible, show does nothing and no show event arrives, so the
    // boxes keep their values; raise and activateWindow then only bring the window to the front.
    show();
    raise();
    activateWindow();
}

void TFormSettings::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window system's own show (restoring from the task bar) is no show by the program.
    if (!event->spontaneous())
        platform::runGuarded([this] { FormShow(); });
}

bool TFormSettings::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(event);
}

void TFormSettings::FormActivate()
{
    platform::clearFocusedControl(this);
}

void TFormSettings::FormShow()
{
    using platform::setWidgetColor;
    // Each colour swatch paired with the variable it shows; the table is refreshed on every show,
    // so colours changed elsewhere appear here.
    const std::pair<QWidget *, TColor> swatches[] = {
        {Editnewsig, clsignotworked}, {Editworkedsig, clsigworked}, {Editactivator, clactivatorcall},
        {Edithot, clhot},             {Editwarm, clwarm},           {Editcold, clcold},
        {Editfaded, clfaded},         {EditDead, cldead},           {Editwwff, COLOR_WWFF},
        {Editpota, COLOR_POTA},       {Editsota, COLOR_SOTA},       {Editsiota, COLOR_SIOTA},
        {Editsanpca, COLOR_SANPCPA},  {Editkrmnpa, COLOR_KRMNPA},   {Editshires, COLOR_SHIRES},
        {EditErrorColour, clError},   {Editwsjt, clwsjt},           {Editcldifference, cldifference},
    };
    for (const auto &[swatch, color] : swatches)
        setWidgetColor(swatch, color);

    // Each value set runs the box's own rule, so out-of-range values come back corrected.
    SpinEditDead->setValue(mindead);
    SpinEditFaded->setValue(minfaded);
    SpinEditcold->setValue(mincold);
    SpinEditwarm->setValue(minwarm);
    SpinEdithot->setValue(minhot);
    SpinEditnuvrefreshdelay->setValue(nuvREfreshDelay);
    SpinEditPOTArefreshdelay->setValue(potaREfreshDelay);

    // The threshold boxes are tinted with their age colour, the same tint swatchRule gives them
    // when that colour changes.
    setWidgetColor(SpinEdithot, clhot);
    setWidgetColor(SpinEditwarm, clwarm);
    setWidgetColor(SpinEditcold, clcold);
    setWidgetColor(SpinEditFaded, clfaded);
    setWidgetColor(SpinEditDead, cldead);

    // Setting each text fires its textChanged handler, which writes the text back into the same
    // variable. For the call, SIG info and operator the upper-case hook runs first, so a
    // lower-case value comes back upper case in the variable.
    Editeditgrid->setText(MyGrid);
    Editfiles->setText(Dirfiles);
    Editsound->setText(DirSounds);
    EditAPIKey->setText(nuvoraapiclient::MyApikey);
    EditUserID->setText(mycall);
    Editmysiginfo->setText(ADIFMySigInfo);
    EditSIG->setText(ADIFMysig);
    Editsigoperator->setText(ADIFOperator);

    // The key is displayed or not at all, never masked; an empty key box is always displayed.
    EditAPIKey->setVisible(CheckBoxAPIkey->isChecked() || EditAPIKey->text().isEmpty());
    // The auto-tune box is offered only while LanLinkcontestState is above zero; its checked state
    // is loaded below either way.
    CheckBoxtuneradio->setVisible(kytcommons::LanLinkcontestState > 0);

    CheckBoxtuneradio->setChecked(FlagAutoTune);
    CheckBox1->setChecked(FlagKYT_Log);
    CheckBox2->setChecked(flag_debug);
    CheckBoxSigActivation->setChecked(flasigactivation);
    CheckBoxNuv->setChecked(flagNuvoraSpots);
    CheckBoxpotaspots->setChecked(Flagpotaspots);
    CheckBoxspotresult->setChecked(FlagShowSpotResult);
}

void TFormSettings::setedit25color(TColor color)
{
    // Edit25 shows the last chosen colour as its decimal number, drawn in that colour.
    Edit25->setText(QString::number(color));
    platform::setWidgetColor(Edit25, color);
}

void TFormSettings::swatchRule(QLineEdit *swatch, TColor &variable, QWidget *threshold)
{
    // The chooser starts from the current value; an empty result leaves the variable, the swatch
    // and Edit25 untouched.
    const std::optional<TColor> chosen = platform::chooseColor(variable);
    if (!chosen)
        return;
    variable = *chosen;
    platform::setWidgetColor(swatch, variable);
    // A threshold box is passed only for the five age colours, whose spin boxes carry the same
    // tint.
    if (threshold)
        platform::setWidgetColor(threshold, variable);
    setedit25color(variable);
}

// The variable is taken by reference, so each handler writes straight into its global colour.
void TFormSettings::EditwwffClick() { swatchRule(Editwwff, COLOR_WWFF); }
void TFormSettings::EditpotaClick() { swatchRule(Editpota, COLOR_POTA); }
void TFormSettings::EditsotaClick() { swatchRule(Editsota, COLOR_SOTA); }
void TFormSettings::EditsiotaClick() { swatchRule(Editsiota, COLOR_SIOTA); }
void TFormSettings::EditsanpcaClick() { swatchRule(Editsanpca, COLOR_SANPCPA); }
void TFormSettings::EditkrmnpaClick() { swatchRule(Editkrmnpa, COLOR_KRMNPA); }
void TFormSettings::EditnewsigClick() { swatchRule(Editnewsig, clsignotworked); }
void TFormSettings::EditworkedsigClick() { swatchRule(Editworkedsig, clsigworked); }
void TFormSettings::EditactivatorClick() { swatchRule(Editactivator, clactivatorcall); }
void TFormSettings::EditwsjtClick() { swatchRule(Editwsjt, clwsjt); }
void TFormSettings::EditcldifferenceClick() { swatchRule(Editcldifference, cldifference); }
void TFormSettings::EditErrorColourClick() { swatchRule(EditErrorColour, clError); }
void TFormSettings::EdithotClick() { swatchRule(Edithot, clhot, SpinEdithot); }
void TFormSettings::EditwarmClick() { swatchRule(Editwarm, clwarm, SpinEditwarm); }
void TFormSettings::EditcoldClick() { swatchRule(Editcold, clcold, SpinEditcold); }
void TFormSettings::EditfadedClick() { swatchRule(Editfaded, clfaded, SpinEditFaded); }
void TFormSettings::EditDeadClick() { swatchRule(EditDead, cldead, SpinEditDead); }

// The minimum is copied on every change, including the changes FormShow makes through setValue.
void TFormSettings::SpinEdithotChange() { minhot = SpinEdithot->value(); }
void TFormSettings::SpinEditwarmChange() { minwarm = SpinEditwarm->value(); }
void TFormSettings::SpinEditcoldChange() { mincold = SpinEditcold->value(); }
void TFormSettings::SpinEditFadedClick() { minfaded = SpinEditFaded->value(); }
void TFormSettings::SpinEditDeadChange() { mindead = SpinEditDead->value(); }

void TFormSettings::delayRule(platform::SpinEdit *box, int minimum, int &delay)
{
    // Raising the box runs this rule again, which then copies the minimum.
    if (box->value() < minimum)
        box->setValue(minimum);
    // For example, 5 entered in the POTA box is raised to 10 and potaREfreshDelay becomes 10; 30
    // stays 30.
    delay = box->value();
}

void TFormSettings::SpinEditPOTArefreshdelayChange()
{
    delayRule(SpinEditPOTArefreshdelay, potaREfreshDelayMin, potaREfreshDelay);
}

void TFormSettings::SpinEditnuvrefreshdelayChange()
{
    delayRule(SpinEditnuvrefreshdelay, nuvREfreshDelayMin, nuvREfreshDelay);
}

void TFormSettings::EditUserIDChange() { mycall = EditUserID->text(); }
void TFormSettings::EditeditgridChange() { MyGrid = Editeditgrid->text(); }
void TFormSettings::EditpowerChange() { mypower = Editpower->text(); }
void TFormSettings::EditSIGChange() { ADIFMysig = EditSIG->text(); }
void TFormSettings::EditmysiginfoChange() { ADIFMySigInfo = Editmysiginfo->text(); }
void TFormSettings::EditsigoperatorChange() { ADIFOperator = Editsigoperator->text(); }
void TFormSettings::EditAPIKeyChange() { nuvoraapiclient::MyApikey = EditAPIKey->text(); }

void TFormSettings::CheckBoxSigActivationClick() { flasigactivation = CheckBoxSigActivation->isChecked(); }
void TFormSettings::CheckBox2Click() { flag_debug = CheckBox2->isChecked(); }
void TFormSettings::CheckBoxtuneradioClick() { FlagAutoTune = CheckBoxtuneradio->isChecked(); }
void TFormSettings::CheckBox1Click() { FlagKYT_Log = CheckBox1->isChecked(); }
void TFormSettings::CheckBoxspotresultClick() { FlagShowSpotResult = CheckBoxspotresult->isChecked(); }

void TFormSettings::noticeRule()
{
    // Shown each time a toggle leaves both spot sources off; turning either one back on shows
    // nothing. The box uses the window colour, not the error colour.
    if (!flagNuvoraSpots && !Flagpotaspots)
        kytdialog::AskQuestion(STR_Version, QStringLiteral("No spots will be refresshed"), false, platform::clWindow);
}

void TFormSettings::CheckBoxNuvClick()
{
    flagNuvoraSpots = CheckBoxNuv->isChecked();
    noticeRule();
}

void TFormSettings::CheckBoxpotaspotsClick()
{
    Flagpotaspots = CheckBoxpotaspots->isChecked();
    noticeRule();
}

void TFormSettings::CheckBoxAPIkeyClick()
{
    // Unlike FormShow, unchecking here hides the key box even when it is empty.
    EditAPIKey->setVisible(CheckBoxAPIkey->isChecked());
}

void TFormSettings::SpeedButtonCloseClick()
{
    // New colours and thresholds show in the grids at once.
    emit closeClicked();
    // The window is hidden, not closed, so it and its connections stay for the next showSettings.
    hide();
}

void TFormSettings::SpeedButtonLoadClick()
{
    // The boxes are not refilled here; FormShow refills them on the next show made by the program.
    nuvini::LoadnuvINIData();
    emit loaded();
}

void TFormSettings::SpeedButtonSaveClick()
{
    // No apply step comes before the write: every box has already copied its value into its
    // variable.
    nuvini::WritenuvNIData();
}

} // namespace settings
