/*
 * Declares the dialog class, which carries the generated form's members, and its shared pointer.
 */
#pragma once
// The settings dialog.

#include <QWidget>

#include "ui_settings.h"

namespace settings {

class TFormSettings : public QWidget, public Ui::TFormSettings {
    Q_OBJECT
public:
    explicit TFormSettings(QWidget *parent = nullptr);
};

extern TFormSettings *FormSettings;

} // namespace settings
