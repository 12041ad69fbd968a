#include "kytdebug.h"

namespace kytdebug {

TFormDebug *FormDebug = nullptr;

TFormDebug::TFormDebug(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setupUi(this);
}

} // namespace kytdebug
