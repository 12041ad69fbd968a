#pragma once
// The about box.

#include <QDialog>

#include "ui_about.h"

namespace nuvabout {

class TAboutBox : public QDialog, public Ui::TAboutBox {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);
};

extern TAboutBox *AboutBox;

} // namespace nuvabout
