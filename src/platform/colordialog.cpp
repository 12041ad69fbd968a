/*
 * Opens the colour dialog unless a test chooser is set, converting between the program's colour
 * values and QColor.
 */
#include "colordialog.h"

#include <QApplication>
#include <QColorDialog>

namespace platform {

namespace {
ColorChooser &chooser()
{
    static ColorChooser fn;
    return fn;
}
} // namespace

std::optional<TColor> chooseColor(TColor preset)
{
    if (chooser())
        return chooser()(preset);
    const QColor chosen = QColorDialog::getColor(toQColor(preset), QApplication::activeWindow());
    // An invalid colour means the dialog was cancelled.
    if (!chosen.isValid())
        return std::nullopt;
    return fromQColor(chosen);
}

void setColorChooser(ColorChooser fn)
{
    chooser() = std::move(fn);
}

} // namespace platform
