#include "soundoutput.h"

#include "application.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>
#include <stdexcept>

namespace platform {

namespace {

std::function<void(const QString &)> &errorHandler()
{
    static std::function<void(const QString &)> fn;
    return fn;
}

// The real output: one media player that keeps its last file until the next sound.
class MediaSoundOutput : public SoundOutput {
public:
    void play(const QString &path) override
    {
        if (QMediaDevices::defaultAudioOutput().isNull())
            throw std::runtime_error("No audio output device");
        if (!m_player) {
            // Owned by the application object, so the player goes before the application does.
            m_player = new QMediaPlayer(QCoreApplication::instance());
            m_audio = new QAudioOutput(m_player);
            m_player->setAudioOutput(m_audio);
            platform::connectGuarded(m_player.data(), &QMediaPlayer::errorOccurred, m_player.data(),
                                     [](QMediaPlayer::Error error, const QString &text) {
                                         if (error != QMediaPlayer::NoError)
                                             reportSoundError(text);
                                     });
        }
        m_audio->setDevice(QMediaDevices::defaultAudioOutput());
        m_player->stop(); // opening a new file cuts off the sound still playing
        m_player->setSource(QUrl::fromLocalFile(path));
        m_player->play();
    }

private:
    QPointer<QMediaPlayer> m_player;
    QPointer<QAudioOutput> m_audio;
};

SoundOutput *&replacement()
{
    static SoundOutput *out = nullptr;
    return out;
}

} // namespace

SoundOutput &soundOutput()
{
    if (replacement())
        return *replacement();
    static MediaSoundOutput real;
    return real;
}

void setSoundOutput(SoundOutput *output)
{
    replacement() = output;
}

void setSoundErrorHandler(std::function<void(const QString &)> handler)
{
    errorHandler() = std::move(handler);
}

void reportSoundError(const QString &message)
{
    if (errorHandler())
        errorHandler()(message);
}

} // namespace platform
