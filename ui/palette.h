#pragma once

#include "layout.h"

#include <QColor>
#include <QPalette>

#include <optional>

namespace ui {

inline QColor colour(layout::Rgb rgb)
{
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

// A control's text colour, and its background where it is opaque. A disabled
// control keeps its background but greys its text: that is what says "not now".
QPalette labelPalette(QPalette base, layout::Rgb text, std::optional<layout::Rgb> background = std::nullopt);

}  // namespace ui
