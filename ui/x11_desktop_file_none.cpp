#include "x11_desktop_file.h"

namespace ui {

// Where Qt has no X11 (Windows, the browser), there is no X11 window to name.
void nameDesktopFileOnX11() {}

}  // namespace ui
