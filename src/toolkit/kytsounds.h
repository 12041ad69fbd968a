#pragma once
// The sound player: a hidden form that plays short alert files from the sounds folder.

#include <QString>
#include <QWidget>
#include <array>

#include "ui_sound.h"

namespace kytsounds {

// Named entries of the sound table (index into SoundFiles).
enum SoundIndex {
    Sound_Connected = 0,
    Sound_disconnected = 1,
    Sound_busy = 2,
    Sound_QTC = 3,
    Sound_digidetected = 4,
    Sound_Sarex = 5,
    Sound_Page = 6,
    Sound_DX_Alert = 7,
    Sound_dupe = 8,
    Sound_filesent = 9,
    Sound_start_up = 10,
    Sound_event_alarm = 11,
    Sound_Alert_Call = 12,
    Sound_DX_QSL = 13,
    Sound_DX_Worked = 14,
    Sound_DX_New = 15,
    Sound_BBSZapp_Completed = 16,
    Sound_Zapp = 17,
    Sound_CQreply = 18,
    Sound_CQ = 19,
    Sound_Voice1 = 20,
    Sound_Voice2 = 21,
    Sound_Voice3 = 22,
    Sound_Voice4 = 23,
    Sound_APRS_Call = 24,
    Sound_contestlog = 25,
    Sound_DX_Lookfor = 26,
    Sound_DigitalMode = 27,
    Sound_SpotterPX = 28,
    Sound_70cM = 29,
    Sound_2M = 30,
    Sound_4M = 31,
    Sound_6M = 32,
    Sound_10M = 33,
    Sound_12M = 34,
    Sound_15M = 35,
    Sound_17M = 36,
    Sound_20M = 37,
    Sound_30M = 38,
    Sound_40M = 39,
    Sound_60M = 40,
    Sound_80M = 41,
    Sound_160M = 42,
    sound_band1 = 43,
    sound_band2 = 44,
    sound_newnuv = 45,
    Sound_alarm_Call = 46,
};

constexpr int kSoundCount = 47;

inline const QString ERR_Soundsareinhibited = QStringLiteral("Sounds are Inhibited");

// Full paths of the sounds, filled once when the form is created; empty until then.
extern std::array<QString, kSoundCount> SoundFiles;
// All sounds on or off; off at every start.
extern bool Flag_sound;

class TFormSound : public QWidget, public Ui::TFormSound {
    Q_OBJECT
public:
    explicit TFormSound(QWidget *parent = nullptr);
    ~TFormSound() override;

    void FormCreate();

    // Plays the file once without waiting for its end; a new sound cuts off the one playing.
    void PlaySoundFile(const QString &soundfile);
    // Plays entry soundeffect of the table.
    void Playsound(int soundeffect);
    // Like PlaySoundFile, but tells the operator when sounds are off.
    void TrytoPlaySoundFile(const QString &soundfile);

private:
    void soundCardProblem();
};

extern TFormSound *FormSound;

// Start values: sounds off, the table empty until the form is created.
void initialization();

} // namespace kytsounds
