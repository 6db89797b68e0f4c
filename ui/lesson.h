#pragma once

#include "race_rules.h"

#include <optional>
#include <string_view>

// What a teacher sets up before the lesson, on the command line or in a
// link's options: the level the race starts at, and whether the children
// may leave the game.
struct Lesson {
    race::Level level = race::Level::Easy;
    // Full screen, and nothing a child can touch closes the game or leaves
    // the full screen; the teacher ends it with EndLessonKey.
    bool locked = false;
};

// The names of the levels on the command line and in links, in the menu's order.
inline constexpr std::array<std::string_view, 3> LevelNames{"very-easy", "easy", "hard"};

std::optional<race::Level> levelNamed(std::string_view name);

// Ends a locked lesson, and is named as such in the help and the guides.
inline constexpr std::string_view EndLessonKey = "Ctrl+Shift+Q";
