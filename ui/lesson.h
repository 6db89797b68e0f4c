#pragma once

#include "race_rules.h"

#include <array>
#include <optional>
#include <string_view>

namespace ui {

// What a teacher sets up before the lesson, on the command line or in a
// link's options: the level the race starts at, and whether the children
// may leave the game.
struct Lesson {
    race::Level level = race::Level::Easy;
    // Full screen, and nothing a child can touch closes the game or leaves
    // the full screen; the teacher ends it with EndKey.
    bool locked = false;
    // After each race, what it came to: its time, each child's wrong
    // touches, how far the loser got, and the lesson's score so far. Without
    // them the window is the designed one alone.
    bool results = true;

    // Ends a locked lesson, and is named as such in the help and the guides.
    static constexpr std::string_view EndKey = "Ctrl+Shift+Q";

    // The names of the levels on the command line and in links, in the menu's order.
    static constexpr std::array<std::string_view, 3> LevelNames{"very-easy", "easy", "hard"};
    static std::optional<race::Level> levelNamed(std::string_view name);

    // The values of --results, the results shown first.
    static constexpr std::array<std::string_view, 2> ResultsNames{"on", "off"};
    static std::optional<bool> resultsNamed(std::string_view name);
};

}  // namespace ui
