#include "nuvabout.h"

namespace nuvabout {

TAboutBox *AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
}

} // namespace nuvabout
