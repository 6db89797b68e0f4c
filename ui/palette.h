#pragma once

#include "race_rules.h"

#include <QColor>
#include <QPalette>

#include <optional>

namespace ui {

inline QColor colour(race::Rgb rgb)
{
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

// A control's text colour, and its background where it is opaque. A disabled
// control keeps its background but greys its text: that is what says "not now".
QPalette labelPalette(QPalette base, race::Rgb text, std::optional<race::Rgb> background = std::nullopt);

}  // namespace ui
