#pragma once
// Colours are the program's 32-bit 0x00BBGGRR values everywhere; they become QColor only when drawn.

#include <QColor>
#include <cstdint>

class QWidget;

using TColor = std::uint32_t;

namespace platform {

using ::TColor;

constexpr TColor clBlack = 0x000000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clGray = 0x808080;
constexpr TColor clOlive = 0x008080;
constexpr TColor clWhite = 0xFFFFFF;
// The system colours of the window and of button faces as this platform draws them.
constexpr TColor clWindow = clWhite;
constexpr TColor clBtnFace = 0xF0F0F0;

inline QColor toQColor(TColor c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

inline TColor fromQColor(const QColor &c)
{
    return TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16);
}

// Background colour of an edit, combo, group or panel, as the program's Color property.
void setWidgetColor(QWidget *w, TColor c);
TColor widgetColor(const QWidget *w);

} // namespace platform
