#pragma once

#include <QByteArray>

#include <functional>

namespace ui {

// Whether the desktop session is a Wayland one, whichever plugin Qt runs on.
bool waylandSession(const std::function<QByteArray(const char *name)> &variable);

// The Qt platform plugin to ask for before the application object exists,
// or nothing for Qt's own choice.
//
// On GNOME's Wayland session that is X11, through Xwayland, as Qt 5 chose
// there: Qt 6.4's own Wayland plugin cannot place the window, draws a title
// bar unlike the desktop's, and in GNOME's default layout enlarges the full
// screen of a monitor at 200 % twice too much. Through Xwayland GNOME
// frames, places and scales the window as any other.
// On KDE Plasma's Wayland session Qt's own choice, its Wayland plugin, serves
// better: KWin enlarges an X11 window on a monitor at 200 % itself, and the
// game blurs, where on Wayland it is sharp, full screen or not; KWin frames
// and places it as any other. It cannot tell KWin which monitor it wants for
// a window, only for the full screen.
// Whoever names a plugin (QT_QPA_PLATFORM, -platform) gets that one, and a
// session without Xwayland (no DISPLAY) Qt's own.
QByteArray preferredPlatform(const std::function<QByteArray(const char *name)> &variable, int argc,
                             const char *const argv[]);

}  // namespace ui
