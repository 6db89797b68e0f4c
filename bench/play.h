#pragma once

// Playing the game the way a child does: clicks at a cell's place in the
// window, delivered through the window so that Qt itself finds the receiver.

#include "race_rules.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <array>

QT_FORWARD_DECLARE_CLASS(QWidget)
namespace ui {
class TForm1;
}

namespace bench {

struct Touch {
    race::Side side;
    int number;
};

// A whole race on both boards: the two children keep pace, left first, so
// the left board wins and the right board's 50 ends up disabled.
inline constexpr std::array<Touch, 2 * race::NumberCount> WholeRace = [] {
    std::array<Touch, 2 * race::NumberCount> touches{};
    std::size_t i = 0;
    for (int n = race::FirstNumber; n <= race::LastNumber; ++n) {
        touches[i++] = {race::Side::Left, n};
        touches[i++] = {race::Side::Right, n};
    }
    return touches;
}();

// A cell, in the coordinates of the top-level window: the game's own, or the
// full-screen one around it.
QRect cellInWindow(const ui::TForm1 &form, race::Side side, int n);

// Delivers everything posted so far, repaints included: on return the
// backing store holds what the window shows.
void settle();

// Press and release at pos, then settle().
void clickAndSettle(ui::TForm1 &form, QPoint pos);

// Lets the window draw the pictures it prepares for the next touch, as the
// pause before a child's next touch does.
void waitForPictures();

// Part of a top-level window's backing store as it stands, not a fresh
// rendering, in device pixels.
QImage backingStore(const QWidget &window, QRect area);

// Plays WholeRace, a pause after each click; returns whether every click
// did what the rules say.
bool playWholeRace(ui::TForm1 &form);

}  // namespace bench
