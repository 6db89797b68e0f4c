/*
 * Builds the object names of boards and cells from the side and the cell's number.
 */
#include "board_layout.h"

namespace ui {

QString boardName(race::Side side)
{
    return QStringLiteral("Board%1").arg(side == race::Side::Left ? 1 : 2);
}

QString cellName(race::Side side, int n)
{
    return QStringLiteral("L%1%2").arg(side == race::Side::Left ? 'l' : 'r').arg(n);
}

}  // namespace ui
