#pragma once
// What the program and its sound module share: the module's one entry point. The module is built
// with the same compiler and Qt as the program, so C++ types cross the boundary as they are.

#include "soundoutput.h"

namespace platform {

// Called by the module when the device fails while a sound runs. It must not raise.
using SoundErrorReport = void (*)(const QString &message);

// The entry point's name, and its type: it gives the module's output, created on the first call.
inline constexpr const char *kSoundModuleEntry = "kytnuv_sound_output";
using SoundModuleEntry = SoundOutput *(*)(SoundErrorReport report);

} // namespace platform
