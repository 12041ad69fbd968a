#pragma once
// The main window: tabs with the spot grids, the alerts and the trace memo, the current-spot
// panel, the one-second timer with the two refresh countdowns, and the ways out of the program.

#include <QMainWindow>
#include <QString>
#include <QTimer>

#include "ui_nuvora.h"

class TformNuvora : public QMainWindow, public Ui::TformNuvora {
    Q_OBJECT
public:
    explicit TformNuvora(QWidget *parent = nullptr);

    QTimer *Timer1;

    // Life cycle.
    void FormCreate();
    void FormShow();
    void FormActivate();
    void Close1Click();

    // Timer and countdowns.
    void Timer1Timer();
    void DecrimentRefreshDelay();
    void EditnuvTimetorefreshClick();
    void EditPotaTimetoRefreshClick();
    void EditnuvTimetorefreshChange();

    // Refresh commands.
    void speedbuttonrefreshnuvspotsClick();
    void SpeedButtonRefrechPOTAspotsClick();
    void ComboBoxActivityClick();
    void RadioGroupNuvClick();
    void RadioGroupPOTAClick();
    void PageControl1Change();
    void TabSheetnuvspotsShow();

    // Alerts list.
    void SpeedButtonrefreshNuvAlertsClick();

    // Current-spot panel (currentspot.cpp).
    void ExtractNuvRowToEdits(int Row);
    void ExtractPOTARowToEdits(int Row);
    void SpeedButtonclearClick();
    void ComboBoxClassClick();
    void ComboBoxSiginLogClick();
    void CheckBoxcopytocurrentspotClick();
    void CheckBoxautosearchlogClick();

    // Sibling link: link-dependent controls, incoming datagrams, tuning requests (src/link/).
    void synckytlogparameters();
    void TuneRadioviaKYTCluster(const QString &frequency, const QString &mode);

    // Spot lists: fetch and fill (src/spots/).

    // Grid commands.


    // Selects a tab from code, as the settings file does: no tab-change reaction.
    void selectPageQuietly(int index);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectHandlers();
    void fetchNuvoraSpots();
    void fetchPotaSpots();
};

namespace nuvoraapiclient {

extern TformNuvora *formNuvora;
extern bool flagfirstime;
extern int nuvtimetozero;
extern int potatimetozero;
extern int favouritesig;
extern int SiginLog;
extern QString MyApikey;

// Menu "Exit": stops the timer, tells the log and contest programs, saves and terminates.
void endapplication();

} // namespace nuvoraapiclient
