/*
 * Holds the dialog's shared pointer, null until assigned, and builds its generated form as a
 * separate window.
 */
#include "settings.h"

namespace settings {

TFormSettings *FormSettings = nullptr;

TFormSettings::TFormSettings(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setupUi(this);
}

} // namespace settings
