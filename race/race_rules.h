#pragma once

// The race: the state of both players' boards and the rules that change it.
// Plain C++ on purpose: the window shows this state one for one and never
// keeps a second copy of the game in its controls.

#include "layout.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace race {

enum class Side { Left, Right };  // player 1 on the left board, player 2 on the right

constexpr Side otherSide(Side side) noexcept
{
    return side == Side::Left ? Side::Right : Side::Left;
}

constexpr std::size_t sideIndex(Side side) noexcept
{
    return side == Side::Left ? 0 : 1;
}

inline constexpr std::array<Side, 2> Sides{Side::Left, Side::Right};

// The values are the menu's order.
enum class Level { VeryEasy = 0, Easy = 1, Hard = 2 };

inline constexpr std::array<Level, 3> Levels{Level::VeryEasy, Level::Easy, Level::Hard};

inline constexpr int FirstNumber = 2;
inline constexpr int LastNumber = 50;
inline constexpr int NumberCount = LastNumber - FirstNumber + 1;

// Marks a text that the window shows in the player's language. The rules keep
// the design's Russian words, and compare them; lupdate takes this name for
// QT_TRANSLATE_NOOP (-tr-function-alias, see ui/CMakeLists.txt) and finds each
// text where it is written, under its context, in which the window asks for
// its translation.
constexpr std::string_view translatable(std::string_view /*context*/, std::string_view text) noexcept
{
    return text;
}

inline constexpr std::string_view WonText = translatable("race", "Вы выиграли");
inline constexpr std::string_view LostText = translatable("race", "Вы проиграли");

struct Cell {
    layout::Rgb fontColor = layout::NumberColor;
    layout::Rgb color = layout::CellColor;
    bool enabled = true;

    friend bool operator==(const Cell &, const Cell &) = default;
};

struct Banner {
    bool visible = false;
    std::string_view caption = WonText;  // until a race is won
    layout::Rgb color = layout::CellColor;

    friend bool operator==(const Banner &, const Banner &) = default;
};

// What the teacher reads of a side's race, beside what the board shows. A
// wrong touch is a touch on one of the side's own cells that the rule
// ignores, a number already found included; the times are the moments the
// window gave with the touches. All of it ends with the winning touch: what
// either child touches after it is play, no longer the race.
struct SideFigures {
    int wrongTouches = 0;
    int found = 0;  // the last number found in the race: how far the loser got
    std::optional<std::chrono::milliseconds> firstRightTouch;  // none before the side's 2
    std::optional<std::chrono::milliseconds> lastRightTouch;

    friend bool operator==(const SideFigures &, const SideFigures &) = default;
};

struct Figures {
    std::array<SideFigures, 2> sides{};  // this race's, by side; a new game clears them
    std::array<int, 2> wins{};           // races won in the whole run, by side

    friend bool operator==(const Figures &, const Figures &) = default;
};

// A time as the teacher reads it, m:ss: whole seconds, rounded down as a
// stopwatch shows them. Minutes go on past 59; below zero reads 0:00.
std::string minutesAndSeconds(std::chrono::milliseconds elapsed);

class Race {
public:
    // A touch on number n (2 to 50) of a side's board, at a moment on the
    // window's clock, which only goes forward: the rules read no clock of
    // their own. Returns whether it counted, i.e. n was that side's next number.
    // Any other n throws std::out_of_range: the board has no such cell.
    bool NumberClick(Side side, int n, std::chrono::milliseconds at);
    void NewGame();
    void SelectLevel(Level level);

    Level level() const noexcept { return level_; }
    // The menu never offers the level already in force.
    bool levelEntryEnabled(Level entry) const noexcept { return entry != level_; }

    const Cell &cell(Side side, int n) const;
    // The last number found on that side, or 0 before its 2 is found.
    int progress(Side side) const noexcept { return player(side).progress; }
    // The number that side must touch next, or 0 once it has found the last.
    int next(Side side) const noexcept;
    // What the side's counter shows: empty before 2 is found.
    std::string counterText(Side side) const;
    const Banner &banner(Side side) const noexcept { return player(side).banner; }
    std::optional<Side> winner() const noexcept;

    const Figures &figures() const noexcept { return figures_; }
    int wrongTouches(Side side) const noexcept { return sideFigures(side).wrongTouches; }
    std::optional<std::chrono::milliseconds> firstRightTouch(Side side) const noexcept
    {
        return sideFigures(side).firstRightTouch;
    }
    std::optional<std::chrono::milliseconds> lastRightTouch(Side side) const noexcept
    {
        return sideFigures(side).lastRightTouch;
    }
    // Once won: from the first right touch on either board to the winning touch.
    std::optional<std::chrono::milliseconds> raceTime() const noexcept;
    int wins(Side side) const noexcept { return figures_.wins[sideIndex(side)]; }

    // The same game on the boards: cells, counters, banners and level, all
    // that the children see. The figures are not part of it; compare
    // figures() for those.
    friend bool operator==(const Race &a, const Race &b) noexcept
    {
        return a.players_ == b.players_ && a.level_ == b.level_;
    }

private:
    struct Player {
        std::array<Cell, NumberCount> cells{};
        int progress = 0;
        Banner banner;

        friend bool operator==(const Player &, const Player &) = default;
    };

    const Player &player(Side side) const noexcept { return players_[sideIndex(side)]; }
    Player &player(Side side) noexcept { return players_[sideIndex(side)]; }
    Cell &cellRef(Side side, int n);
    const SideFigures &sideFigures(Side side) const noexcept { return figures_.sides[sideIndex(side)]; }

    std::array<Player, 2> players_{};
    Level level_ = Level::Easy;
    Figures figures_;
};

}  // namespace race
