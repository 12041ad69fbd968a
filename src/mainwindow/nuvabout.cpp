/*
 * An about dialog that is fixed-size and stays on top. Each time it goes from hidden to shown,
 * FormShow runs before Qt shows it. FormShow hides the OK button on the first showing only, sets
 * the version text, loads the picture once, and resizes the box. AboutBox starts null until it is
 * assigned elsewhere.
 */
#include "nuvabout.h"

#include "application.h"
#include "kytdialog.h"
#include "kytmisc.h"

namespace nuvabout {

TAboutBox *AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    platform::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TAboutBox::BitBtn1Click);
    FormCreate();
}

void TAboutBox::FormCreate()
{
    flagfirsttime = true;
}

void TAboutBox::setVisible(bool visible)
{
    // Only a change from hidden to shown runs FormShow; calling show again while the box is
    // visible does not.
    if (visible && !isVisible())
        FormShow();
    QDialog::setVisible(visible);
}

void TAboutBox::FormShow()
{
    BitBtn1->setVisible(!flagfirsttime);
    flagfirsttime = false;
    Version->setText(kytmisc::STR_Version);
    // Painted at the first showing: most runs never open the box.
    if (ProgramIcon->pixmap().isNull())
        ProgramIcon->setPixmap(kytdialog::decorativePicture());
    adjustSize();
}

void TAboutBox::BitBtn1Click()
{
    // accept closes the dialog's exec loop; hide then makes sure the box is gone.
    accept();
    hide();
}

} // namespace nuvabout
