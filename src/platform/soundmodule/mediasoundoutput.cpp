// The sound module: the real sound output, built as a library of its own that the program loads
// when the first sound plays. Qt Multimedia and the audio system's libraries come with it, so a
// program that never plays a sound never loads them.

#include "soundmodule.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>
#include <stdexcept>

namespace {

// One media player that keeps its last file until the next sound.
class MediaSoundOutput : public platform::SoundOutput {
public:
    explicit MediaSoundOutput(platform::SoundErrorReport report) : m_report(report) {}

    void play(const QString &path) override
    {
        if (QMediaDevices::defaultAudioOutput().isNull())
            throw std::runtime_error("No audio output device");
        if (!m_player) {
            // Owned by the application object, so the player goes before the application does.
            m_player = new QMediaPlayer(QCoreApplication::instance());
            m_audio = new QAudioOutput(m_player);
            m_player->setAudioOutput(m_audio);
            // The program's report catches whatever its handler raises, so nothing unwinds
            // through Qt's frames from here.
            const platform::SoundErrorReport report = m_report;
            QObject::connect(m_player.data(), &QMediaPlayer::errorOccurred, m_player.data(),
                             [report](QMediaPlayer::Error error, const QString &text) {
                                 if (error != QMediaPlayer::NoError)
                                     report(text);
                             });
        }
        m_audio->setDevice(QMediaDevices::defaultAudioOutput());
        m_player->stop(); // opening a new file cuts off the sound still playing
        m_player->setSource(QUrl::fromLocalFile(path));
        m_player->play();
    }

private:
    platform::SoundErrorReport m_report;
    QPointer<QMediaPlayer> m_player;
    QPointer<QAudioOutput> m_audio;
};

} // namespace

extern "C" Q_DECL_EXPORT platform::SoundOutput *kytnuv_sound_output(platform::SoundErrorReport report)
{
    static MediaSoundOutput output(report);
    return &output;
}
