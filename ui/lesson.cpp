#include "lesson.h"

#include <algorithm>

namespace ui {

std::optional<race::Level> Lesson::levelNamed(std::string_view name)
{
    const auto *found = std::find(LevelNames.begin(), LevelNames.end(), name);
    if (found == LevelNames.end())
        return std::nullopt;
    return race::Levels[std::size_t(found - LevelNames.begin())];
}

}  // namespace ui
