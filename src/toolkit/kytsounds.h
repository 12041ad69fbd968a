#pragma once
// The sound player: a hidden form that plays short alert files.

#include <QWidget>

#include "ui_sound.h"

namespace kytsounds {

class TFormSound : public QWidget, public Ui::TFormSound {
    Q_OBJECT
public:
    explicit TFormSound(QWidget *parent = nullptr);
};

extern TFormSound *FormSound;

} // namespace kytsounds
