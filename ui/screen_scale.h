#pragma once

#include <QPointer>
#include <QScreen>
#include <QSizeF>
#include <QString>

namespace ui {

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

}  // namespace ui
