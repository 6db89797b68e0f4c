#pragma once

#include "race_rules.h"

#include <QColor>
#include <QPalette>

#include <optional>

namespace ui {

// The window's own colours, as 0xRRGGBB; the race has those of the boards.
inline constexpr race::Rgb clNavy = 0x000080;  // the counters' text
inline constexpr race::Rgb WindowColor = 0x80FFFF;  // the window, and the counters' background
inline constexpr race::Rgb AboutColor = 0x8080FF;  // the About panel

inline QColor colour(race::Rgb rgb)
{
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

// A control's text colour, and its background where it is opaque. A disabled
// control keeps its background but greys its text: that is what says "not now".
QPalette labelPalette(QPalette base, race::Rgb text, std::optional<race::Rgb> background = std::nullopt);

}  // namespace ui
