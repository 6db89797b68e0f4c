#pragma once

#include <QPointer>
#include <QScreen>
#include <QSizeF>
#include <QString>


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

// The scale Qt draws a screen at. Filling a screen replaces it with the
// largest scale at which the design fits, and gives the old one back after.
class ScreenScale
{
public:
    // Makes Qt draw everything on this screen at the largest scale at which
    // content of the given logical size fits it, and never below 1: a small
    // screen shows the game as designed rather than shrunk. Whatever the
    // desktop or QT_SCALE_FACTOR set before is replaced, so the result is the
    // same on any setup. No window may stand on the screen meanwhile: Qt
    // takes a window's scale from its screen when it makes the native window.
    static ScreenScale fit(QScreen *screen, QSizeF content);

    // The scale the screen had before; the same rule for windows holds. Qt
    // keeps a named screen's factor under its name, past the screen itself:
    // a board unplugged meanwhile gets its own scale back when it returns.
    void restore() const;

private:
    ScreenScale(QScreen *screen, qreal before);

    QPointer<QScreen> m_screen;
    QString m_name;
    qreal m_before;  // Qt's own factor for the screen, QT_SCALE_FACTOR's share aside
};
