#pragma once

// Where every number stands on the two boards, and where each cell sits in
// the window, in Qt's terms; the numbers are the layout's.

#include "layout.h"
#include "race_rules.h"

#include <QRect>
#include <QString>

namespace ui {

constexpr const layout::Arrangement &arrangement(race::Side side)
{
    return layout::Boards[race::sideIndex(side)];
}

// The cell at a row and column of a side's board, in window client coordinates.
constexpr QRect cellRect(race::Side side, int row, int column)
{
    using namespace layout;
    return {BoardLeft[race::sideIndex(side)] + CellPitch * column, BoardTop + CellPitch * row, CellSize, CellSize};
}

// The whole board, from its first cell to its last, in window client
// coordinates: the cells stand in it, and their own geometry is relative to it.
constexpr QRect boardRect(race::Side side)
{
    return {cellRect(side, 0, 0).topLeft(), cellRect(side, layout::Rows - 1, layout::Columns - 1).bottomRight()};
}

// The board's object name: "Board1" on the left, "Board2" on the right.
QString boardName(race::Side side);

// The cell's object name: "Ll13" on the left board, "Lr13" on the right.
QString cellName(race::Side side, int n);

// Each board holds every number of the race once, so each has a cell.
constexpr bool holdsEveryNumberOnce(const layout::Arrangement &board)
{
    std::array<int, race::LastNumber + 1> seen{};
    for (const auto &row : board) {
        for (const int n : row) {
            if (n < race::FirstNumber || n > race::LastNumber || seen[n]++ != 0)
                return false;
        }
    }
    return true;
}
static_assert(holdsEveryNumberOnce(layout::Boards[0]) && holdsEveryNumberOnce(layout::Boards[1]),
              "layout.json: each board holds every number of the race once");

}  // namespace ui
