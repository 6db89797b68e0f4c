#pragma once

// Where every number stands on the two boards, and where each board cell
// sits in the window, in Qt's terms. The numbers themselves are in window_layout.h, shared with layout.json.

#include "race_rules.h"
#include "window_layout.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace BoardLayout {

// The cell at a row and column of a side's board, in window client coordinates.
constexpr QRect cellRect(race::Side side, int row, int column)
{
    return {boardLeft(side) + CellPitch * column, BoardTop + CellPitch * row, CellSize, CellSize};
}

// The whole board, from its first cell to its last, in window client
// coordinates: the cells stand in it, and their own geometry is relative to it.
constexpr QRect boardRect(race::Side side)
{
    return {cellRect(side, 0, 0).topLeft(), cellRect(side, Rows - 1, Columns - 1).bottomRight()};
}

// The board's object name: "Board1" on the left, "Board2" on the right.
QString boardName(race::Side side);

// The cell's object name: "Ll13" on the left board, "Lr13" on the right.
QString cellName(race::Side side, int n);

// The plain layout's places as Qt's.
constexpr QPoint point(WindowLayout::Point p)
{
    return {p.x, p.y};
}

constexpr QRect rect(WindowLayout::Rect r)
{
    return {r.x, r.y, r.width, r.height};
}

}  // namespace BoardLayout
