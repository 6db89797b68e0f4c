#include "race_rules.h"

#include <algorithm>
#include <stdexcept>

namespace race {

namespace {

std::size_t cellIndex(int n)
{
    if (n < FirstNumber || n > LastNumber)
        throw std::out_of_range("no cell holds the number " + std::to_string(n));
    return static_cast<std::size_t>(n - FirstNumber);
}

}  // namespace

std::string minutesAndSeconds(std::chrono::milliseconds elapsed)
{
    const auto seconds = std::max<std::int64_t>(
        0, std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
    const std::int64_t rest = seconds % 60;
    return std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

const Cell &Race::cell(Side side, int n) const
{
    return player(side).cells[cellIndex(n)];
}

Cell &Race::cellRef(Side side, int n)
{
    return player(side).cells[cellIndex(n)];
}

std::string Race::counterText(Side side) const
{
    const int found = progress(side);
    return found == 0 ? std::string() : std::to_string(found);
}

int Race::next(Side side) const noexcept
{
    const int found = progress(side);
    if (found == LastNumber)
        return 0;
    return found == 0 ? FirstNumber : found + 1;
}

std::optional<Side> Race::winner() const noexcept
{
    for (Side side : Sides) {
        if (progress(side) == LastNumber)
            return side;
    }
    return std::nullopt;
}

std::optional<std::chrono::milliseconds> Race::raceTime() const noexcept
{
    const std::optional<Side> won = winner();
    if (!won)
        return std::nullopt;
    // The winner found its 2, so one side at least has a first touch.
    std::optional<std::chrono::milliseconds> start;
    for (Side side : Sides) {
        const auto first = firstRightTouch(side);
        if (first && (!start || *first < *start))
            start = first;
    }
    return *lastRightTouch(*won) - *start;
}

bool Race::NumberClick(Side side, int n, std::chrono::milliseconds at)
{
    Cell &touched = cellRef(side, n);  // validates n before anything changes
    // The window delivers no touch to a disabled cell, so this changes
    // nothing a child sees. It makes "at most one winner" the rules' own
    // promise, whatever presses a cell: a touch, the mouse, or a screen
    // reader's press action, which need not ask whether the cell is enabled.
    if (!touched.enabled)
        return false;
    const bool racing = !winner();
    SideFigures &mine = figures_.sides[sideIndex(side)];
    if (n != next(side)) {
        if (racing)
            ++mine.wrongTouches;
        return false;
    }
    Player &me = player(side);

    me.progress = n;
    touched.fontColor = layout::FoundColor;
    if (racing) {
        mine.found = n;
        if (!mine.firstRightTouch)
            mine.firstRightTouch = at;
        mine.lastRightTouch = at;
    }

    if (n == LastNumber) {
        ++figures_.wins[sideIndex(side)];
        Player &rival = player(otherSide(side));
        me.banner = {true, WonText, layout::FoundColor};
        rival.banner = {true, LostText, layout::LostColor};
        if (level_ == Level::Hard)
            cellRef(side, n - 1).fontColor = layout::clBlack;
        // The loser can still play on, but can no longer reach the end.
        rival.cells[cellIndex(LastNumber)].enabled = false;
        // The found 50 keeps its background, even the hint it got at 49.
        return true;
    }

    if (level_ == Level::Hard && n > FirstNumber)
        cellRef(side, n - 1).fontColor = layout::clBlack;
    if (level_ == Level::VeryEasy) {
        touched.color = layout::CellColor;
        cellRef(side, n + 1).color = layout::HintColor;
    }
    return true;
}

void Race::NewGame()
{
    for (Player &p : players_) {
        p.cells[cellIndex(LastNumber)].enabled = true;
        p.banner.visible = false;  // caption and colour stay as they were
        for (Cell &c : p.cells) {
            // Pure black from the second race on, not the first race's NumberColor.
            c.fontColor = layout::clBlack;
            c.color = layout::CellColor;
        }
        p.progress = 0;
    }
    figures_.sides = {};  // the wins are the whole run's
    if (level_ == Level::VeryEasy) {
        for (Side side : Sides)
            cellRef(side, FirstNumber).color = layout::HintColor;
    }
}

void Race::SelectLevel(Level level)
{
    level_ = level;
    // Marks both 2s whatever the progress; leaving this level removes no mark.
    if (level == Level::VeryEasy) {
        for (Side side : Sides)
            cellRef(side, FirstNumber).color = layout::HintColor;
    }
}

}  // namespace race
