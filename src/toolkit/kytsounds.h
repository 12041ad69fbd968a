#pragma once
// The sound player: a hidden form that plays short alert files.

#include <QString>
#include <QWidget>
#include <array>

#include "ui_sound.h"

namespace kytsounds {

// Named entries of the sound table (index into SoundFiles).
enum SoundIndex {
    sound_newnuv = 45,
};

extern std::array<QString, 47> SoundFiles;
extern bool Flag_sound;

class TFormSound : public QWidget, public Ui::TFormSound {
    Q_OBJECT
public:
    explicit TFormSound(QWidget *parent = nullptr);

    void PlaySoundFile(const QString &soundfile);
    void Playsound(int soundeffect);
    void TrytoPlaySoundFile(const QString &soundfile);
};

extern TFormSound *FormSound;

} // namespace kytsounds
