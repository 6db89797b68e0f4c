#pragma once

// Where every number stands on the two boards, and where each board cell
// sits in the window. The arrangements are fixed: no game shuffles them.

#include "race_rules.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <array>

namespace BoardLayout {

inline constexpr int Rows = 7;
inline constexpr int Columns = 7;
inline constexpr int CellSize = 56;
inline constexpr int CellPitch = 57;  // a 1 px gap between neighbouring cells
inline constexpr int BoardTop = 88;

using Arrangement = std::array<std::array<int, Columns>, Rows>;

// Row 0 at the top, column 0 at the left.
inline constexpr Arrangement LeftBoard{{
    {13, 43, 30, 5, 41, 24, 9},
    {38, 21, 49, 19, 16, 35, 47},
    {7, 33, 27, 11, 44, 3, 32},
    {25, 17, 46, 6, 20, 37, 14},
    {34, 4, 23, 12, 50, 29, 42},
    {15, 48, 36, 40, 26, 8, 39},
    {28, 10, 22, 45, 2, 31, 18},
}};

inline constexpr Arrangement RightBoard{{
    {9, 45, 14, 25, 34, 3, 31},
    {20, 43, 30, 7, 18, 40, 12},
    {37, 24, 2, 47, 10, 27, 39},
    {6, 41, 33, 15, 49, 22, 8},
    {29, 21, 48, 36, 17, 13, 44},
    {16, 50, 11, 26, 4, 38, 28},
    {35, 32, 46, 19, 42, 23, 5},
}};

constexpr const Arrangement &arrangement(race::Side side)
{
    return side == race::Side::Left ? LeftBoard : RightBoard;
}

constexpr int boardLeft(race::Side side)
{
    return side == race::Side::Left ? 41 : 504;
}

// The cell at a row and column of a side's board, in window client coordinates.
constexpr QRect cellRect(race::Side side, int row, int column)
{
    return {boardLeft(side) + CellPitch * column, BoardTop + CellPitch * row, CellSize, CellSize};
}

// The cell that shows number n (2 to 50) on a side's board.
QRect cellRectOf(race::Side side, int n);

// The cell's object name: "Ll13" on the left board, "Lr13" on the right.
QString cellName(race::Side side, int n);

}  // namespace BoardLayout
