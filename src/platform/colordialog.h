#pragma once
// The colour picker: a modal colour dialog preset to a colour. Tests replace it so that no
// dialog opens.

#include "colors.h"

#include <functional>
#include <optional>

namespace platform {

using ColorChooser = std::function<std::optional<TColor>(TColor preset)>;

// The colour the operator confirmed, or nothing when the dialog was cancelled.
std::optional<TColor> chooseColor(TColor preset);

// Replaces the dialog (tests); an empty function restores the real one.
void setColorChooser(ColorChooser chooser);

} // namespace platform
