#pragma once

#include <QString>

QT_FORWARD_DECLARE_CLASS(QScreen)

namespace ui {

// The screen that holds the mouse pointer (where the teacher started the
// game), else the primary one; with a single screen, that one. Null where no
// program may know where the pointer is and there are several screens: on
// Wayland, through Xwayland too, whose X11 programs learn of the pointer only
// over their own windows. The desktop places the window then (GNOME on the
// pointer's monitor).
QScreen *screenUnderPointer();

// The screen that --screen N names: N counts from 1 in Qt's order of the
// screens, as describeScreens() lists them. Null for anything that names no
// screen (not a number, 0, past the last).
QScreen *screenNumbered(const QString &number);

// Every screen in Qt's order, numbered from 1 as --screen takes them, with
// its size and place: "1: 1366 x 768 at 0, 0 (eDP-1)".
QString describeScreens();

}  // namespace ui
