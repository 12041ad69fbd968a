#pragma once
// The settings dialog: the operator edits colours, age thresholds, refresh delays, identity,
// options and the API key while the program runs. Every control writes its variable the moment
// its value changes; there is no apply step and closing changes nothing.

#include "colors.h"

#include <QWidget>

#include "ui_settings.h"

namespace settings {

class TFormSettings : public QWidget, public Ui::TFormSettings {
    Q_OBJECT
public:
    explicit TFormSettings(QWidget *parent = nullptr);

    // Shows the dialog modeless; when it is already visible it only comes to the front.
    void showSettings();

    // The "Last colour" box shows the colour's number and takes it as its background.
    void setedit25color(TColor color);

    void FormShow();
    void FormActivate();

    // Colour swatches.
    void EditwwffClick();
    void EditpotaClick();
    void EditsotaClick();
    void EditsiotaClick();
    void EditsanpcaClick();
    void EditkrmnpaClick();
    void EditnewsigClick();
    void EditworkedsigClick();
    void EditactivatorClick();
    void EditwsjtClick();
    void EditcldifferenceClick();
    void EditErrorColourClick();
    void EdithotClick();
    void EditwarmClick();
    void EditcoldClick();
    void EditfadedClick();
    void EditDeadClick();

    // Age thresholds and refresh delays.
    void SpinEdithotChange();
    void SpinEditwarmChange();
    void SpinEditcoldChange();
    void SpinEditFadedClick();
    void SpinEditDeadChange();
    void SpinEditPOTArefreshdelayChange();
    void SpinEditnuvrefreshdelayChange();

    // Texts.
    void EditUserIDChange();
    void EditeditgridChange();
    void EditpowerChange();
    void EditSIGChange();
    void EditmysiginfoChange();
    void EditsigoperatorChange();
    void EditAPIKeyChange();

    // Options.
    void CheckBoxSigActivationClick();
    void CheckBox2Click();
    void CheckBoxtuneradioClick();
    void CheckBox1Click();
    void CheckBoxNuvClick();
    void CheckBoxpotaspotsClick();
    void CheckBoxspotresultClick();
    void CheckBoxAPIkeyClick();

    // Buttons.
    void SpeedButtonCloseClick();
    void SpeedButtonLoadClick();
    void SpeedButtonSaveClick();

signals:
    // "Close" was clicked, just before the dialog hides: the grids repaint in the colours and
    // thresholds set.
    void closeClicked();
    // "Load" was clicked and the settings file read: what shows the loaded values shows them anew.
    void loaded();

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    void connectHandlers();
    void swatchRule(QLineEdit *swatch, TColor &variable, QWidget *threshold = nullptr);
    void delayRule(platform::SpinEdit *box, int minimum, int &delay);
    void noticeRule();
};

extern TFormSettings *FormSettings;

} // namespace settings
