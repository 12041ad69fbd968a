#include "kytsounds.h"

#include "kytdialog.h"
#include "kytmisc.h"
#include "soundoutput.h"

#include <QFileInfo>
#include <exception>

namespace kytsounds {

std::array<QString, kSoundCount> SoundFiles;
bool Flag_sound = false;
TFormSound *FormSound = nullptr;

void initialization()
{
    Flag_sound = false;
    SoundFiles.fill(QString());
}

namespace {

bool fileExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

} // namespace

TFormSound::TFormSound(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setupUi(this);
    FormCreate();
    // A device that fails while a sound runs is handled like one that fails at the start, once:
    // after a failure sounds are off and a late report of the same failure shows nothing more.
    platform::setSoundErrorHandler([this](const QString &) {
        if (Flag_sound)
            soundCardProblem();
    });
}

TFormSound::~TFormSound()
{
    platform::setSoundErrorHandler({});
}

void TFormSound::FormCreate()
{
    static const char *const names[kSoundCount] = {
        "connected.mp3", "disconnected.mp3", "busy.mp3", "qtc.mp3", "digipeat.mp3", "sarex.mp3", "page.mp3",
        "dx.mp3", "dupe.mp3", "filesent.mp3", "lan-link.mp3", "ding.mp3", "dx.mp3", "dxqsl.mp3", "worked.mp3",
        "newone.mp3", "bbszappcomplete.mp3", "bbszapp.mp3", "replycq.mp3", "cq.mp3", "qz9zz.mp3", "qsltnx.mp3",
        "qsl5930.mp3", "cqcontest.mp3", "aprs.mp3", nullptr, "alert.mp3", "digitalmode.mp3", "spotted.mp3",
        "70cM.mp3", "2M.mp3", "4M.mp3", "6M.mp3", "10M.mp3", "12M.mp3", "15M.mp3", "17M.mp3", "20M.mp3", "30M.mp3",
        "40M.mp3", "60M.mp3", "80M.mp3", "160M.mp3", "band1.mp3", "band2.mp3", "new park.mp3", "alarmcall.mp3"};
    SoundFiles.fill(QString());
    // The folder as it is now: a sounds folder read later from the settings does not change the table.
    for (int i = 0; i < kSoundCount; ++i)
        if (names[i])
            SoundFiles[i] = kytmisc::DirSounds + kytmisc::PathDelim + QLatin1String(names[i]);
    SoundFiles[Sound_contestlog] = QStringLiteral("c:\\Windows\\Media\\Ding.wav");
}

void TFormSound::PlaySoundFile(const QString &soundfile)
{
    if (!Flag_sound)
        return;
    if (!fileExists(soundfile)) {
        kytdialog::AskQuestion(QStringLiteral("Sorry"), QStringLiteral("Sound file does not exits"), false,
                               kytmisc::clError);
        return;
    }
    try {
        platform::soundOutput().play(soundfile);
    } catch (const std::exception &) {
        soundCardProblem();
    }
}

void TFormSound::Playsound(int soundeffect)
{
    if (!Flag_sound || soundeffect < 0 || soundeffect >= kSoundCount)
        return;
    const QString &path = SoundFiles[soundeffect];
    if (fileExists(path))
        PlaySoundFile(path);
    else
        kytdialog::AskQuestion(kytmisc::Errorstring,
                               QStringLiteral("Sound File ") + QString::number(soundeffect)
                                   + QStringLiteral(" does not exist"),
                               false, kytmisc::clError);
}

void TFormSound::TrytoPlaySoundFile(const QString &soundfile)
{
    if (Flag_sound)
        PlaySoundFile(soundfile);
    else
        kytdialog::AskQuestion(QStringLiteral("Sorry"), ERR_Soundsareinhibited, false, kytmisc::clError);
}

// Sounds stay off until the operator switches them on again.
void TFormSound::soundCardProblem()
{
    Flag_sound = false;
    kytdialog::AskQuestion(QStringLiteral("Sound card problem"), QString(), false, kytmisc::clError);
}

} // namespace kytsounds
