/*
 * Converts between QColor and the 0x00BBGGRR value, with red in the lowest byte and the top byte
 * left 0, and names colours as such values.
 */
#pragma once
// Colours are kept as the settings file stores them: 0x00BBGGRR.
#include <QColor>

#include <cstdint>

using TColor = uint32_t;

inline QColor to_qcolor(TColor color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

inline TColor to_tcolor(const QColor& color)
{
    // Alpha is dropped. For example, QColor(0, 0, 255) becomes 0xFF0000, which is clBlue.
    return TColor(color.red()) | TColor(color.green()) << 8 | TColor(color.blue()) << 16;
}

constexpr TColor clBlack = 0x000000;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clInfoBk = 0xE1FFFF;
