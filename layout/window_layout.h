#pragma once

// Where everything stands in the window, as plain numbers, and the window's
// caption. The window is built from these, and layout-json writes them out
// for the scripts that drive the built program from outside (the X, Wine and
// browser tests, the guide's screenshots), so no script keeps a copy.
// No Qt here: in a cross build the writer runs under the build's emulator
// (Wine or node) with nothing to load beside it.

#include "race_rules.h"

#include <array>
#include <string_view>

namespace BoardLayout {

inline constexpr int Rows = 7;
inline constexpr int Columns = 7;
inline constexpr int CellSize = 56;
inline constexpr int CellPitch = 57;  // a 1 px gap between neighbouring cells
inline constexpr int BoardTop = 88;

using Arrangement = std::array<std::array<int, Columns>, Rows>;

// Fixed: no game shuffles them. Row 0 at the top, column 0 at the left.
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

}  // namespace BoardLayout

// The rest of the client area, in its own coordinates.
namespace WindowLayout {

struct Point {
    int x;
    int y;
};

struct Rect {
    int x;
    int y;
    int width;
    int height;
};

// The window translates it in this context, as it does the race's texts.
inline constexpr std::string_view Caption = race::translatable("WindowLayout", "Найди все числа от 2 до 50");

inline constexpr int ClientWidth = 942;
inline constexpr int ClientHeight = 588;

// Top left corners, the left player's first.
inline constexpr std::array<Point, 2> CounterAt{{{216, 41}, {678, 41}}};
inline constexpr std::array<Point, 2> BannerAt{{{54, 231}, {520, 231}}};

// A banner is never smaller than this, whatever its text: it covers the same
// part of the board for every font.
inline constexpr int BannerWidth = 360;
inline constexpr int BannerHeight = 63;

inline constexpr Rect AboutRect{104, 112, 612, 225};

// The window's own colours, as 0xRRGGBB; the race has those of the boards.
// The window's code knows them through ui/palette.h.
inline constexpr race::Rgb clNavy = 0x000080;  // the counters' text
inline constexpr race::Rgb WindowColor = 0x80FFFF;  // the window, and the counters' background
inline constexpr race::Rgb AboutColor = 0x8080FF;  // the About panel

}  // namespace WindowLayout
