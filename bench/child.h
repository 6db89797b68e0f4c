#pragma once

// The processes the bench starts, one per start-up or memory sample: the
// game exactly as the program starts it; an empty main window of the same
// size, the floor that the toolkit itself costs; and that window with a menu
// bar and one number in the board's font, the least any window that shows
// text and a menu costs, since that is what loads the fonts. And the
// full-screen start on a 4K board, for what the game holds there.

#include <QSize>

namespace bench {

enum class ChildKind { Game, Empty, Text, Board };

struct ChildRequest {
    ChildKind kind = ChildKind::Game;
    bool race = false;
    QSize size;
};

// What a child prints, one item a line:
//   frame <steady_clock ns>   when its window's first frame is in the backing store
//   hwm <kB>|n/a              peak resident memory, in the --race mode
//   pictures <bytes>          what the board's pictures hold after its race
//   error <text>              when what it checked was not so
// With race set, the game child then plays a whole race by clicks before it
// reports its peak memory; the others report it at once. The board child
// always plays its race.
int runChild(int &argc, char **argv, const ChildRequest &request);

}  // namespace bench
