/*
 * Finds a number's cell by scanning the side's arrangement row by row, and builds the object names
 * of boards and cells.
 */
#include "board_layout.h"

#include <stdexcept>
#include <string>

namespace BoardLayout {

QRect cellRectOf(race::Side side, int n)
{
    const Arrangement &board = arrangement(side);
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            if (board[row][column] == n)
                return cellRect(side, row, column);
        }
    }
    // A number the board lacks throws, so no caller gets an empty rectangle.
    throw std::out_of_range("no cell holds the number " + std::to_string(n));
}

QString boardName(race::Side side)
{
    return QStringLiteral("Board%1").arg(side == race::Side::Left ? 1 : 2);
}

QString cellName(race::Side side, int n)
{
    return QStringLiteral("L%1%2").arg(side == race::Side::Left ? 'l' : 'r').arg(n);
}

}  // namespace BoardLayout
