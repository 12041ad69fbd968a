#pragma once
// The test and debugging window.

#include <QWidget>

#include "ui_debug.h"

namespace kytdebug {

class TFormDebug : public QWidget, public Ui::TFormDebug {
    Q_OBJECT
public:
    explicit TFormDebug(QWidget *parent = nullptr);
};

extern TFormDebug *FormDebug;

} // namespace kytdebug
