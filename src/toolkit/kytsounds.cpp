#include "kytsounds.h"

namespace kytsounds {

TFormSound *FormSound = nullptr;

TFormSound::TFormSound(QWidget *parent) : QWidget(parent, Qt::Dialog)
{
    setupUi(this);
}

} // namespace kytsounds
