#pragma once

// The layout's plain places and sizes in Qt's terms.

#include "layout.h"

#include <QPoint>
#include <QRect>

namespace ui {

constexpr QPoint qPoint(layout::Point p)
{
    return {p.x, p.y};
}

constexpr QRect qRect(layout::Rect r)
{
    return {r.x, r.y, r.width, r.height};
}

}  // namespace ui
