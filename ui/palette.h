#pragma once

#include "race_rules.h"
#include "window_layout.h"

#include <QColor>
#include <QPalette>

#include <optional>

namespace ui {

// The window's own colours; the race has those of the boards. They stand
// with the layout, which the tests' drivers read as well.
using WindowLayout::AboutColor;
using WindowLayout::clNavy;
using WindowLayout::WindowColor;

inline QColor colour(race::Rgb rgb)
{
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

// A control's text colour, and its background where it is opaque. A disabled
// control keeps its background but greys its text: that is what says "not now".
QPalette labelPalette(QPalette base, race::Rgb text, std::optional<race::Rgb> background = std::nullopt);

}  // namespace ui
