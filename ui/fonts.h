#pragma once

#include "layout.h"

#include <QFont>

namespace ui {

// Makes the program's fonts available the same way on every system: where
// Arial and Times New Roman are missing, their metric twins stand in, so
// every text keeps its size. Call once, after the application object exists
// and before the first window.
void setUpFonts();

// A font of the layout's: face, character height in pixels, weight.
QFont pixelFont(const layout::Font &font);

}  // namespace ui
