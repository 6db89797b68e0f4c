#pragma once

// The layout's plain places and sizes in Qt's terms, and where a window stands centred.

#include "layout.h"

#include <QPoint>
#include <QRect>
#include <QSize>

namespace ui {

constexpr QPoint qPoint(layout::Point p)
{
    return {p.x, p.y};
}

constexpr QRect qRect(layout::Rect r)
{
    return {r.x, r.y, r.width, r.height};
}

// Where a window of the given size stands centred in an area; the halves are
// truncated toward zero.
constexpr QPoint centredTopLeft(QSize area, QSize window)
{
    return {(area.width() - window.width()) / 2, (area.height() - window.height()) / 2};
}

}  // namespace ui
