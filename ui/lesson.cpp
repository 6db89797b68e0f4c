/*
 * Looks up option words by exact match and gives nullopt for an unknown one.
 */
#include "lesson.h"

#include <algorithm>

namespace ui {

std::optional<race::Level> Lesson::levelNamed(std::string_view name)
{
    const auto *found = std::find(LevelNames.begin(), LevelNames.end(), name);
    if (found == LevelNames.end())
        return std::nullopt;
    // race::Levels must keep the order of LevelNames: "hard", index 2, gives Levels[2].
    return race::Levels[std::size_t(found - LevelNames.begin())];
}

std::optional<bool> Lesson::resultsNamed(std::string_view name)
{
    if (name == ResultsNames[0])
        return true;
    if (name == ResultsNames[1])
        return false;
    return std::nullopt;
}

}  // namespace ui
