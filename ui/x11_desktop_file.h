#pragma once

namespace ui {

// KDE Plasma finds an X11 window's menu entry, icon and name by the desktop
// file the window names (_KDE_NET_WM_DESKTOP_FILE), which Qt 6's X11 plugin
// leaves unset (KDE's own Qt 5 integration set it). On X11 the game's windows
// name it themselves, as QGuiApplication::desktopFileName() says; elsewhere
// this does nothing.
void nameDesktopFileOnX11();

}  // namespace ui
