#include "nuvini.h"

namespace nuvini {

// The settings file is not read or written yet: the program runs on its built-in defaults.
void LoadnuvINIData() {}
void WritenuvNIData() {}

} // namespace nuvini
