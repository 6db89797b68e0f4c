/*
 * Derives a label's palette from a base one, greying only the disabled text.
 */
#include "palette.h"

namespace ui {

namespace {
const QColor DisabledText(0x90, 0x90, 0x90);
}

QPalette labelPalette(QPalette base, layout::Rgb text, std::optional<layout::Rgb> background)
{
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        base.setColor(group, QPalette::WindowText, colour(text));
    base.setColor(QPalette::Disabled, QPalette::WindowText, DisabledText);
    // With no colour group named, setColor() sets the background for all, disabled included.
    if (background)
        base.setColor(QPalette::Window, colour(*background));
    return base;
}

}  // namespace ui
