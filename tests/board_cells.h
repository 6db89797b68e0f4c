#pragma once

// Where a number's cell stands, for the tests' drivers to aim at: found in
// the arrangement that the window is built from. Whether the arrangement and
// the places are the right ones is design_test's to say, from literal values.

#include "board_layout.h"

#include <stdexcept>
#include <string>

namespace testing_window {

// The cell that shows number n (2 to 50) on a side's board, in window client coordinates.
inline QRect cellRectOf(race::Side side, int n)
{
    const layout::Arrangement &board = ui::arrangement(side);
    for (int row = 0; row < layout::Rows; ++row) {
        for (int column = 0; column < layout::Columns; ++column) {
            if (board[row][column] == n)
                return ui::cellRect(side, row, column);
        }
    }
    throw std::out_of_range("no cell holds the number " + std::to_string(n));
}

}  // namespace testing_window
