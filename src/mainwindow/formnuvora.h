#pragma once
// The main window: tabs with the spot grids, the alerts and the trace memo, the current-spot
// panel, the one-second timer with the two refresh countdowns, and the ways out of the program.

#include <QMainWindow>
#include <QMenu>
#include <QString>
#include <QTimer>
#include <functional>

#include "colors.h"
#include "nuvini.h"
#include "savedialog.h"
#include "spotwindow.h"
#include "stringgrid.h"
#include "ui_nuvora.h"

namespace udplink {
class TUDPLink;
}

class TformNuvora : public QMainWindow,
                    public Ui::TformNuvora,
                    public spotwindow::TraceMemo,
                    public spotwindow::NuvSpotList {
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
    // What the spot services reach of the window: Memo1 with CB_Refreshes and CB_spots, SGNuv with
    // RadioGroupNuv and the current-spot panel.
    void traceLine(const QString &line) override;
    bool refreshesTraced() const override;
    bool spotsSentTraced() const override;
    StringGrid &nuvGrid() override;
    int nuvModeFilter() const override;
    void copyTopSpotToPanel() override;
    void tuneToPanelSpot() override;

    // Alerts list (alertslist.cpp).
    void SpeedButtonrefreshNuvAlertsClick();
    void PopulateAlertsList(const QString &JsonText);
    void setupAlertsList();

    // Current-spot panel (currentspot.cpp).
    QMenu *PopupMenuNuv = nullptr;
    QAction *Copyselectedrowentriestocurrentspotentries1 = nullptr;
    QAction *Copyaltclasssitetocurrentspotentries1 = nullptr;
    QAction *Copysigandidtocomments1 = nullptr;
    QAction *Copycommentstolog1 = nullptr;
    QAction *copysigandsiteittoclipboard1 = nullptr;
    QMenu *PopUpMenuPOTA = nullptr;
    QAction *CopyPOTArowtoLoggingpanel1 = nullptr;
    QAction *Copysigandsiginfotocomments1 = nullptr;
    QAction *Copysigandsiginfotoclipboard1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *AddPtocactivatorscall1 = nullptr;
    QAction *Switchsiginforandcomments1 = nullptr;
    QAction *uneradiotocurrentspotfreq1 = nullptr;
    void setupCurrentSpotPanel();
    // Colours a group's own background; the edits inside keep their colour.
    static void setGroupColor(QWidget *group, TColor color);
    void ExtractNuvRowToEdits(int Row);
    void ExtractPOTARowToEdits(int Row);
    void setreports();
    void SpeedButtonclearClick();
    void GroupBox23Click();
    void ComboBoxClassChange();
    void ComboBoxClassClick();
    void ComboBoxnewModeClick();
    void ComboBoxSiginLogChange();
    void ComboBoxSiginLogClick();
    void EditspotcallChange();
    void CheckBoxcopytocurrentspotClick();
    void CheckBoxautosearchlogClick();
    void AddPtocactivatorscall1Click();
    void Switchsiginforandcomments1Click();
    void Copyselectedrowentriestocurrentspotentries1Click();
    void Copyaltclasssitetocurrentspotentries1Click();
    void Copysigandidtocomments1Click();
    void Copycommentstolog1Click();
    void copysigandsiteittoclipboard1Click();
    void CopyPOTArowtoLoggingpanel1Click();
    void Copysigandsiginfotocomments1Click();
    void Copysigandsiginfotoclipboard1Click();
    // Site log searches of the grids, run by the full copy while auto search is on.
    void SearchlogforcontactswithNuvClick();
    void SearchlogforcontactswithPOTAClick();

    // Logging a contact and the log searches (src/logging/logcontact.cpp).
    void setupLogging();
    void SpeedButtonLogitClick();
    void GroupBox22Click();
    void Searchlogforcontactswithcall1Click();
    void Searchlogforcontactwithcall1Click();
    void SearchlogforpriorQSOsqqtihcall1Click();
    void editspotparkidDblClick();
    // The three result boxes back to "Sig", "Band" and "Mode" in the window colour.
    void resetLogSearchBoxes();

    // Spot grid commands and the grids' pop-up menus (gridcommands.cpp).
    QMenu *Search1 = nullptr;
    QAction *Searchlogforcontactswithcall1 = nullptr;
    QAction *SearchlogforcontactswithNuv = nullptr;
    QMenu *Spotlist1 = nullptr;
    QAction *Firstrow1 = nullptr;
    QAction *Lastrow1 = nullptr;
    QAction *Loadfromcsvfile1 = nullptr;
    QAction *savelogas2 = nullptr;
    QAction *LookupcallonQRZ1 = nullptr;
    QAction *Showparkdetails1 = nullptr;
    QMenu *Clearmenu1 = nullptr;
    QAction *ClearWSJTheardinselectedrow1 = nullptr;
    QAction *Cleargrid1 = nullptr;
    QMenu *Search2 = nullptr;
    QAction *Searchlogforcontactwithcall1 = nullptr;
    QAction *SearchlogforcontactswithPOTA = nullptr;
    QMenu *Spotlist2 = nullptr;
    QAction *Loadgrid1 = nullptr;
    QAction *SaveGrid1 = nullptr;
    QAction *miOpenQRZ = nullptr;
    QAction *miOpenPotaApp = nullptr;
    QMenu *Clearmenu2 = nullptr;
    QAction *ClearWSJTheardinselectedrow2 = nullptr;
    QAction *Clear2 = nullptr;
    QAction *Copycurrentspotentriestonewspotentries1 = nullptr;
    QMenu *Search3 = nullptr;
    QAction *SearchlogforpriorQSOsqqtihcall1 = nullptr;
    QAction *Searchlogforpriorcontactswithclassactivation1 = nullptr;
    QAction *SearchPOTAlogforactivaorcall1 = nullptr;
    QAction *Lookupactivatorstatus1 = nullptr;
    void setupGridCommands();
    void SGNuvSelectCell(int ACol, int ARow);
    void SGPotaSelectCell(int ACol, int ARow);
    void SGNuvFixedCellClick(int ACol, int ARow);
    void SGPotaFixedCellClick(int ACol, int ARow);
    void SGNuvDblClick();
    void SGPotaDblClick();
    CellStyle SGNuvDrawCell(const StringTable &grid, int ACol, int ARow) const;
    CellStyle SGPotaDrawCell(const StringTable &grid, int ACol, int ARow) const;
    void PopupMenuNuvPopup();
    void PopUpMenuPOTAPopup();
    void PopupMenu1Popup();
    void ClearWSJTheardinselectedrow1Click();
    void ClearWSJTheardinselectedrow2Click();
    void Cleargrid1Click();
    void Clear2Click();
    void Firstrow1Click();
    void Lastrow1Click();

    // Sibling link: link-dependent controls, incoming datagrams, tuning requests.
    // Follows the link: its received lines, heard calls, band changes and lamp colours.
    void setupLink(udplink::TUDPLink *link);
    void setupLinkLamps();
    void EditKYTNuvChange();
    void synckytlogparameters();
    void Processmessage(const QString &Messagerx);
    void Showlogsearchresult(bool siteWorked, bool bandWorked, bool modeWorked);
    void TuneRadioviaKYTCluster(const QString &Freq, const QString &mode);
    void uneradiotocurrentspotfreq1Click();

    // Spot submission to either service (submitspot.cpp).
    void setupSpotSubmission();
    void ButtonSubmitSpotClick();
    void SpeedButtonsubmitpotaspotClick();

    // POTA log tab: import, CSV files, ADIF export and the grid's pop-up menu (src/logging/potalog.cpp).
    QMenu *PopupMenuPOTAlog = nullptr;
    QMenu *Search4 = nullptr;
    QAction *Searchforqsoinlog1 = nullptr;
    QAction *SearchforactivatorcallinPOTAlog1 = nullptr;
    QAction *CopytoSigIDclipboard1 = nullptr;
    QAction *LoadfromCSVfile2 = nullptr;
    QAction *SavePOTAlogtocsvfile1 = nullptr;
    QAction *SaveasADIFlogfile1 = nullptr;
    QMetaObject::Connection sgPOTAlogSelectCellConnection;
    void setupPOTAlog();
    // Attaches or detaches sgPOTAlogSelectCell; a load runs with it detached, even when it raises.
    void attachPOTAlogSelectCell(bool attach);
    void loadPOTAlogDetached(const std::function<void()> &load);
    void Button1Click();
    void Button2Click();
    void LoadfromCSVfile2Click();
    void SavePOTAlogtocsvfile1Click();
    void SaveasADIFlogfile1Click();
    void Searchforqsoinlog1Click();
    void SearchforactivatorcallinPOTAlog1Click();
    void SearchPOTAlogforactivaorcall1Click();
    void CopytoSigIDclipboard1Click();
    void PopupMenuPOTAlogPopup();
    void sgPOTAlogFixedCellClick(int ACol, int ARow);
    void sgPOTAlogSelectCell(int ACol, int ARow);

    // Menus, web look-ups, file commands and the debug switch (menus.cpp).
    platform::FileDialog OpenDialog1{platform::FileDialogRequest::Open,
                                     QStringLiteral("csv files|*.csv|all files|*.txt|Adif file|*.adi")};
    platform::FileDialog SaveDialog1{
        platform::FileDialogRequest::Save,
        QStringLiteral("Log files|*.log|ADIF log files|*.adi|All files|*.*|CSV files|*.csv")};
    QMenu *PopupMenuMemo1 = nullptr;
    QAction *Clear1 = nullptr;
    QAction *InsertCRLFatcursorpoistion1 = nullptr;
    QAction *Savetofile1 = nullptr;
    QAction *Loadfromfile1 = nullptr;
    void setupMenus();
    void Settingsgeneral1Click();
    void About1Click();
    void About2Click();
    void DisplayUDPinterface1Click();
    void Displaydebugpanel1Click();
    void EditKYTnuviniNotepad1Click();
    void EditcsvfileNotepad1Click();
    void EdittxtfileNotepad1Click();
    // The open dialog, then the chosen file in the text editor.
    void editChosenFile(const QString &title, int filterIndex);
    void Options1Click();
    void Audioalerts2Click();
    void ON1Click();
    void All1Click();
    void Siginlog1Click();
    void POTA1Click();
    void SOTA1Click();
    void SIOTA1Click();
    void WWFF2Click();
    void Edit1Change();
    void Edit1Click();
    void Clear1Click();
    void InsertCRLFatcursorpoistion1Click();
    void Savetofile1Click();
    void Loadfromfile1Click();
    // Items of the spot grids' and the current-spot panel's pop-up menus.
    void Loadfromcsvfile1Click();
    void savelogas2Click();
    void Loadgrid1Click();
    void SaveGrid1Click();
    void loadGridFromCsv(StringGrid *grid, const QString &title);
    void saveGridToCsv(StringGrid *grid, const QString &title, const QString &namePrefix);
    void LookupcallonQRZ1Click();
    void Showparkdetails1Click();
    void miOpenQRZClick();
    void miOpenPotaAppClick();
    void Lookupactivatorstatus1Click();

    // Selects a tab from code, as the settings file does: no tab-change reaction.
    void selectPageQuietly(int index);

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectHandlers();
    void queueFirstShow();
    void startTimer1();
    QMargins windowFrame() const;
    void fetchNuvoraSpots();
    void fetchPotaSpots();

    bool m_firstShowQueued = false;
    // Fetches of each source in a row that ran into the request's time limit.
    int m_nuvoraTimeouts = 0;
    int m_potaTimeouts = 0;
    bool m_settingsRead = false;       // read when the window was first shown, before it was created
    bool m_settingsReadFailed = false; // ... and that read stopped on an error, not yet reported
    QString m_settingsReadError;       // ... and why, when the file could not be read
    QMargins m_frameAtRead;            // the frame that read took the window to get
};

namespace nuvoraapiclient {

extern TformNuvora *formNuvora;
extern bool flagfirstime;
extern int nuvtimetozero;
extern int potatimetozero;

// The heard check of the spot grids: true when the call is not among the calls heard on WSJT.
bool callNotHeard(const QString &call);

// Menu "Exit": stops the timer, tells the log and contest programs, saves and terminates.
void endapplication();

} // namespace nuvoraapiclient
