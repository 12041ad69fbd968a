#pragma once
// The settings file beside the executable.

namespace nuvini {

// Reads the settings file into the shared variables and the main window.
void LoadnuvINIData();
// Writes the shared variables and the main window's state into the settings file.
void WritenuvNIData();

} // namespace nuvini
