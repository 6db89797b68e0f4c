#include "lesson.h"

#include <algorithm>

std::optional<race::Level> levelNamed(std::string_view name)
{
    const auto *found = std::find(LevelNames.begin(), LevelNames.end(), name);
    if (found == LevelNames.end())
        return std::nullopt;
    return race::Levels[std::size_t(found - LevelNames.begin())];
}
