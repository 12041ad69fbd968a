#pragma once
// The about box: the program's picture and version. Its first showing in a run has no OK button
// and is closed with the window's close box; later showings have it.

#include <QDialog>

#include "ui_about.h"

namespace nuvabout {

class TAboutBox : public QDialog, public Ui::TAboutBox {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);

    // True until the box has been shown once.
    bool flagfirsttime = true;

    void FormCreate();
    void FormShow();
    void BitBtn1Click();

    // Each showing runs FormShow first, so the box takes its size before it is placed.
    void setVisible(bool visible) override;
};

extern TAboutBox *AboutBox;

} // namespace nuvabout
