#include "kytsounds.h"

namespace kytsounds {

std::array<QString, 47> SoundFiles;
bool Flag_sound = false;
TFormSound *FormSound = nullptr;

TFormSound::TFormSound(QWidget *parent) : QWidget(parent, Qt::Dialog)
{
    setupUi(this);
}

// Sounds are not played yet.
void TFormSound::PlaySoundFile(const QString &) {}
void TFormSound::Playsound(int) {}
void TFormSound::TrytoPlaySoundFile(const QString &) {}

} // namespace kytsounds
