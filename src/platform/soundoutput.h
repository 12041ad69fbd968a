#pragma once
// Sound output: plays one mp3 or wav file without waiting for its end; a new sound replaces the one
// still playing. A device that cannot open or play the file is reported by an exception from
// play() when the failure is known at once, or later through the error handler while the sound
// runs. Tests replace the output, so they never need a sound card.

#include <QString>
#include <functional>

namespace platform {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Starts path; throws std::runtime_error when the device cannot start it.
    virtual void play(const QString &path) = 0;
};

// The output in use: the real one unless a test has replaced it.
SoundOutput &soundOutput();
// Replaces the output (the caller keeps ownership); nullptr restores the real one.
void setSoundOutput(SoundOutput *output);

// Called with a message when the device fails after play() has returned.
void setSoundErrorHandler(std::function<void(const QString &)> handler);
void reportSoundError(const QString &message);

} // namespace platform
