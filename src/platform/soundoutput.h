#pragma once
// Sound output: plays one mp3 or wav file without waiting for its end; a new sound replaces the one
// still playing. A device that cannot open or play the file is reported by an exception from
// play() when the failure is known at once, or later through the error handler while the sound
// runs. Tests replace the output, so they never need a sound card.
//
// The real output lives in a module of its own (KYTNuvSound beside the program), loaded when the
// first sound plays: a program that plays no sound never loads the multimedia libraries.

#include <QString>
#include <QStringList>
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

// True once a sound has loaded the module.
bool soundModuleLoaded();
// Folders to look for the module in, instead of the program's folder (tests point it at the
// build's); an empty list restores the program's folder.
void setSoundModuleFolders(const QStringList &folders);

// Called with a message when the device fails after play() has returned.
void setSoundErrorHandler(std::function<void(const QString &)> handler);
void reportSoundError(const QString &message);

} // namespace platform
